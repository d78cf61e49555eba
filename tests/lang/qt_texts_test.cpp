// Qt's own texts and ours in the real dialogs and menus, as the user meets
// them: English at start, French after the switch, English again after the
// switch back. Needs Qt's French catalogue (qt6-translations-l10n).
#include "core/lang/qt_catalogue.h"
#include "support/window_test_support.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/click_label.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace vexo;

namespace {

QString plain(QString text)
{
    return text.remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
}

// Runs `step` on every tick until it says it is done or the time is up,
// while the code under test waits in a dialog or a menu.
class Poller
{
public:
    explicit Poller(std::function<bool()> step)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, step] {
            if (step() || ++m_ticks > 500)
                m_timer.stop();
        });
        m_timer.start(20);
    }
    bool timedOut() const { return m_ticks > 500; }

private:
    QTimer m_timer;
    int m_ticks = 0;
};

QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->isVisible())
            texts << plain(b->text());
    }
    return texts;
}

struct Expected
{
    QString paste;       // the edit fields' context menu
    QString cancel;      // a standard dialog button
    QString basicColors; // the colour dialog's palette heading
    QString padTitle;    // our colour dialog's title
    QString none;        // our "None" button
    QString fileName;    // the file dialog's name heading
    QString notFound;    // the Open dialog's refusal of a missing file
    QString consoleHint; // the console's input field
};

const Expected kEnglish{"Paste", "Cancel",     "Basic colors",    "Pad colour",
                        "None",  "File name:", "File not found.", "Type an answer and press Enter"};
const Expected kFrench{"Coller",
                       "Annuler",
                       "Couleurs de base",
                       "Couleur des bandes",
                       "Aucune",
                       "Nom de fichier :",
                       "Fichier introuvable.",
                       "Tapez une réponse puis appuyez sur Entrée"};

} // namespace

class QtTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void followTheLanguageSwitchBothWays();

private:
    void checkTexts(MainWindow *window, const Expected &expected);
};

void QtTextsTest::initTestCase()
{
    const QString catalogue = QtCatalogueFolder() + QStringLiteral("/qtbase_fr.qm");
    if (!QFile::exists(catalogue))
        QSKIP(qPrintable(QStringLiteral("Qt's French catalogue %1 is not installed (Debian "
                                        "package qt6-translations-l10n); Qt's texts stay English")
                             .arg(catalogue)));
}

void QtTextsTest::followTheLanguageSwitchBothWays()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    checkTexts(&window, kEnglish);
    if (QTest::currentTestFailed())
        return;
    window.findChild<QAction *>(QStringLiteral("Francais1"))->trigger();
    checkTexts(&window, kFrench);
    if (QTest::currentTestFailed())
        return;
    window.findChild<QAction *>(QStringLiteral("English1"))->trigger();
    checkTexts(&window, kEnglish);
}

void QtTextsTest::checkTexts(MainWindow *window, const Expected &expected)
{
    // The input field's context menu, opened as a right click opens it.
    auto *edit1 = clientControl<QLineEdit>(window, "Edit1");
    QStringList menuTexts;
    {
        Poller poller([&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            for (QAction *a : menu->actions())
                menuTexts << plain(a->text());
            menu->close();
            return true;
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit1->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit1, &event);
        // The field pops its menu up without waiting on it.
        QTRY_VERIFY_WITH_TIMEOUT(!menuTexts.isEmpty() || poller.timedOut(), 10000);
    }
    QVERIFY2(menuTexts.contains(expected.paste), qPrintable(menuTexts.join(QLatin1Char('|'))));

    // The pad colour dialog: our title and button, Qt's palette and buttons.
    QString title;
    QStringList colourButtons;
    QString palette;
    {
        Poller poller([&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            title = dialog->windowTitle();
            colourButtons = buttonTexts(dialog);
            for (QLabel *label : dialog->findChild<QColorDialog *>()->findChildren<QLabel *>())
                palette += plain(label->text()) + QLatin1Char('|');
            dialog->reject();
            return true;
        });
        QTest::mouseClick(clientControl<ClickLabel>(window, "PanelColor"), Qt::LeftButton);
        QVERIFY(!poller.timedOut());
    }
    QCOMPARE(title, expected.padTitle);
    QVERIFY2(colourButtons.contains(expected.none) && colourButtons.contains(expected.cancel),
             qPrintable(colourButtons.join(QLatin1Char('|'))));
    QVERIFY2(palette.contains(expected.basicColors), qPrintable(palette));

    // The Open dialog, refusing a name that does not exist.
    QString fileNameHeading;
    QStringList fileButtons;
    QString refusal;
    {
        bool typed = false;
        Poller poller([&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                refusal = box->text();
                box->accept();
                return false;
            }
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                return false;
            if (typed) {
                dialog->reject();
                return true;
            }
            fileNameHeading =
                plain(dialog->findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text());
            fileButtons = buttonTexts(dialog);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QTest::keyClicks(name, QStringLiteral("absent-video-3141.flv"));
            typed = true;
            // Outside this tick: the refusal waits in a box of its own.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
            return false;
        });
        QTest::mouseClick(clientControl<QWidget>(window, "Button1"), Qt::LeftButton);
        QVERIFY(!poller.timedOut());
    }
    // Newer French catalogues put a no-break space before the colon.
    QCOMPARE(QString(fileNameHeading).replace(QChar(0x00A0), QLatin1Char(' ')), expected.fileName);
    QVERIFY2(fileButtons.contains(expected.cancel), qPrintable(fileButtons.join(QLatin1Char('|'))));
    QVERIFY2(refusal.contains(expected.notFound), qPrintable(refusal));

    auto *consoleInput = window->findChild<QLineEdit *>(QStringLiteral("ConsoleInput"));
    QVERIFY(consoleInput);
    QCOMPARE(consoleInput->placeholderText(), expected.consoleHint);
}

QTEST_MAIN(QtTextsTest)
#include "qt_texts_test.moc"
