// The main window under a dark colour scheme (Fusion, dark window and field
// backgrounds, light text), rendered offscreen: every caption and field text
// is drawn in a colour that reads at 4.5:1 on what is really behind it.
#include "core/look/contrast.h"
#include "support/window_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>

using namespace vexo;

namespace {

Rgb rgbOf(QColor c)
{
    return {c.red(), c.green(), c.blue()};
}

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

// The colour a widget's own text is drawn in.
QColor textColour(const QWidget *w)
{
    const QPalette::ColorRole role =
        qobject_cast<const QLineEdit *>(w) ? QPalette::Text : QPalette::WindowText;
    return w->palette().color(QPalette::Active, role);
}

// Shows or hides the widget's text and nothing else.
void setTextShown(QWidget *w, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *box = qobject_cast<QCheckBox *>(w))
        box->setText(text);
}

} // namespace

class ContrastTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void measuresTheGuidelinesRatio_data();
    void measuresTheGuidelinesRatio();
    void everyTextReadsOnItsBackground_data();
    void everyTextReadsOnItsBackground();
};

void ContrastTest::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
}

void ContrastTest::measuresTheGuidelinesRatio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
    QTest::newRow("pure red on white") << QColor(255, 0, 0) << QColor(Qt::white) << 3.998;
    QTest::newRow("grey 118 on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.542;
}

void ContrastTest::measuresTheGuidelinesRatio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY(qAbs(ContrastRatio(rgbOf(a), rgbOf(b)) - ratio) < 0.01);
    QVERIFY(qAbs(ContrastRatio(rgbOf(b), rgbOf(a)) - ratio) < 0.01);
    const Rgb text = TextColourFor(rgbOf(b));
    QVERIFY(ContrastRatio(text, rgbOf(b)) >= kTextContrast || ratio < 1.01);
}

void ContrastTest::everyTextReadsOnItsBackground_data()
{
    QTest::addColumn<bool>("extraRows");
    QTest::newRow("at start") << false;
    QTest::newRow("extra option rows open") << true;
}

void ContrastTest::everyTextReadsOnItsBackground()
{
    QFETCH(bool, extraRows);
    TestWindow ui;
    QVERIFY(ui.show());
    clientControl<QLineEdit>(ui.window, "Edit1")->setText(QStringLiteral("/videos/clip.avi"));
    if (extraRows) {
        clientControl<QCheckBox>(ui.window, "CheckBoxAdd")->click();
        clientControl<QCheckBox>(ui.window, "CheckBoxEdit")->click();
    }
    QWidget *client = ui.window->centralWidget();
    QStringList faults;
    for (QWidget *w : client->findChildren<QWidget *>()) {
        QString text = w->property("text").toString();
        const bool captioned = qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w) ||
                               qobject_cast<QLineEdit *>(w);
        if (!captioned || !w->isVisible() || text.trimmed().isEmpty())
            continue;
        // What lies behind the text: the window drawn without it, where it stands.
        const QRect area(w->mapTo(client, QPoint(0, 0)), w->size());
        setTextShown(w, QString());
        const QImage behind = client->grab(area).toImage();
        setTextShown(w, text);
        // Borders and a check box's mark are not behind the text: the
        // inner part, right of the mark.
        int left = 3;
        if (auto *box = qobject_cast<QCheckBox *>(w))
            left = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) + 4;
        const QColor ink = textColour(w);
        QList<double> ratios;
        for (int y = 3; y < behind.height() - 3; ++y)
            for (int x = left; x < behind.width() - 3; ++x)
                ratios << ContrastRatio(rgbOf(ink), rgbOf(behind.pixelColor(x, y)));
        if (ratios.isEmpty())
            continue;
        std::sort(ratios.begin(), ratios.end());
        // The tenth percentile: a stray line of a picture behind may be worse.
        const double ratio = ratios[ratios.size() / 10];
        if (ratio < kTextContrast)
            faults
                << QStringLiteral("%1 (%2): %3").arg(w->objectName(), text).arg(ratio, 0, 'f', 2);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
