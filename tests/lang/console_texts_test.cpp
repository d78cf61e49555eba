// The console's own texts in the language in force, with real children: one
// that fails and one that cannot be started.
#include "core/encoding/child_process_runner.h"
#include "ui/main_window/console_window.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace vexo;

// Qt Test case for the console's texts in each language, using real child processes.
class ConsoleTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void tellsWhyTheToolEnded_data();
    void tellsWhyTheToolEnded();
};

// "false" exits with status 1. The missing path cannot be started, and its text ends at the colon
// because the system error follows. The French ending puts a blank before the colon.
void ConsoleTextsTest::tellsWhyTheToolEnded_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("ending");
    const QString missing = QStringLiteral("/nonexistent/vexo-tool");
    QTest::newRow("failed, English") << Language::English << "false"
                                     << "Type an answer and press Enter"
                                     << "\n[exited with status 1]\n";
    QTest::newRow("failed, French") << Language::French << "false"
                                    << "Tapez une r\u00e9ponse puis appuyez sur Entr\u00e9e"
                                    << "\n[termin\u00e9 avec le code 1]\n";
    QTest::newRow("not started, English")
        << Language::English << missing << "Type an answer and press Enter"
        << "Could not start " + missing + ": ";
    QTest::newRow("not started, French")
        << Language::French << missing << "Tapez une r\u00e9ponse puis appuyez sur Entr\u00e9e"
        << "Impossible de lancer " + missing + " : ";
}

void ConsoleTextsTest::tellsWhyTheToolEnded()
{
    QFETCH(Language, language);
    QFETCH(QString, program);
    QFETCH(QString, hint);
    QFETCH(QString, ending);

    // The language is set before attaching, so both the placeholder hint and the ending text come
    // in that language.
    ConsoleWindow console;
    console.setLanguage(language);
    QCOMPARE(console.findChild<QLineEdit *>(QStringLiteral("ConsoleInput"))->placeholderText(),
             hint);
    ChildProcessRunner job;
    QSignalSpy finished(&job, &ChildProcessRunner::finished);
    console.attach(&job, QStringLiteral("tool"), QStringLiteral("/v/out.flv"),
                   QStringLiteral("command"));
    job.start(program, {});
    // Waits up to ten seconds for exactly one finished signal, whether the child ran and failed or
    // never started.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    // The console stays open to show why, below what the tool wrote.
    QVERIFY(console.isVisible());
    // The console text is printed when it lacks the expected ending, so a mismatch shows what was
    // written.
    QVERIFY2(console.text().contains(ending), qPrintable(console.text()));
}

QTEST_MAIN(ConsoleTextsTest)
#include "console_texts_test.moc"
