// The real colour dialog, answered by the test: a colour, "None" or cancel.
#include "ui/widgets/dialog_chooser.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class DialogChooserTest : public QObject
{
    Q_OBJECT
private slots:
    void answersTheColourDialog_data();
    void answersTheColourDialog();
};

void DialogChooserTest::answersTheColourDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ok keeps the colour") << "OK" << true << true;
    QTest::newRow("none") << "None" << true << false;
    QTest::newRow("cancel") << "Cancel" << false << false;
}

void DialogChooserTest::answersTheColourDialog()
{
    QFETCH(QString, button);
    QFETCH(bool, answered);
    QFETCH(bool, valid);
    // Polls until the dialog is up, then presses the button.
    QTimer poll;
    QString pressed;
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == button) {
                    pressed = button;
                    b->click();
                    return;
                }
            }
            dialog->reject();
        }
    });
    poll.start(20);
    QtDialogChooser chooser;
    const std::optional<QColor> got = chooser.chooseColour(nullptr, QColor(255, 128, 0));
    QCOMPARE(pressed, button);
    QCOMPARE(got.has_value(), answered);
    if (answered) {
        QCOMPARE(got->isValid(), valid);
        if (valid)
            QCOMPARE(got->rgb(), QColor(255, 128, 0).rgb());
    }
}

QTEST_MAIN(DialogChooserTest)
#include "dialog_chooser_test.moc"
