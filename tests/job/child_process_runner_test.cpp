// ChildProcessRunner with real child processes: what reaches the signals, what the
// child reads, and how it ends when stopped.
#include "core/encoding/child_process_runner.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace vexo;

class ChildProcessRunnerTest : public QObject
{
    Q_OBJECT
private slots:
    void reportsExitStatus_data();
    void reportsExitStatus();
    void splitsProgressLinesFromText();
    void passesTypedLinesToTheChild();
    void killsChildThatIgnoresTerminate();
    void reportsProgramThatCannotStart();

private:
    // Starts `sh -c script` and waits for its end.
    static bool runShell(ChildProcessRunner &job, const QString &script, QSignalSpy &finished);
};

// Starts /bin/sh -c with the script; the count check covers a finished signal that was already
// emitted before wait began, since wait then times out.
bool ChildProcessRunnerTest::runShell(ChildProcessRunner &job, const QString &script,
                                      QSignalSpy &finished)
{
    job.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    return finished.wait(20000) || finished.count() == 1;
}

// A child killed by a signal is reported as failure with exit code -1, apart from an ordinary
// non-zero exit such as 3.
void ChildProcessRunnerTest::reportsExitStatus_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("exit 0") << "exit 0" << true << 0;
    QTest::newRow("exit 3") << "exit 3" << false << 3;
    QTest::newRow("killed by a signal") << "kill -KILL $$" << false << -1;
}

void ChildProcessRunnerTest::reportsExitStatus()
{
    QFETCH(QString, script);
    QFETCH(bool, success);
    QFETCH(int, exitCode);
    ChildProcessRunner job;
    QSignalSpy finished(&job, &ProcessRunner::finished);
    QVERIFY(runShell(job, script, finished));
    QCOMPARE(finished.count(), 1);
    // finished carries success first and the exit code second.
    QCOMPARE(finished.at(0).at(0).toBool(), success);
    QCOMPARE(finished.at(0).at(1).toInt(), exitCode);
    QCOMPARE(job.succeeded(), success);
    QVERIFY(!job.isRunning());
}

void ChildProcessRunnerTest::splitsProgressLinesFromText()
{
    ChildProcessRunner job;
    QSignalSpy finished(&job, &ProcessRunner::finished);
    QStringList progress;
    QString text;
    connect(&job, &ProcessRunner::progressLine, this, [&](const QString &l) { progress << l; });
    connect(&job, &ProcessRunner::output, this, [&](const QString &t) { text += t; });
    // Progress lines end in CR LF as well as LF; the last text has no line end.
    QVERIFY(runShell(job,
                     QStringLiteral("printf 'hello\\nprogress percent=1.0 time=1 duration=100 "
                                    "speed=1\\r\\nprogress end\\nwarn' ; printf 'err\\n' >&2"),
                     finished));
    // Progress lines reach only progressLine, in order, with both CR and LF stripped.
    QCOMPARE(progress,
             (QStringList{QStringLiteral("progress percent=1.0 time=1 duration=100 speed=1"),
                          QStringLiteral("progress end")}));
    // Standard error reaches output as well, and the final "warn" is still delivered although no
    // line end follows it.
    QVERIFY(text.contains(QStringLiteral("hello\n")));
    QVERIFY(text.contains(QStringLiteral("err\n")));
    QVERIFY(text.contains(QStringLiteral("warn")));
    QVERIFY(!text.contains(QStringLiteral("progress")));
}

void ChildProcessRunnerTest::passesTypedLinesToTheChild()
{
    ChildProcessRunner job;
    QSignalSpy finished(&job, &ProcessRunner::finished);
    QString text;
    connect(&job, &ProcessRunner::output, this, [&](const QString &t) { text += t; });
    // The prompt goes to standard error without a line end, so output must pass on partial lines
    // for the wait below to succeed.
    job.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"), QStringLiteral("printf 'Overwrite? ' >&2; read answer; "
                                                    "echo \"got $answer\"")});
    QTRY_VERIFY_WITH_TIMEOUT(text.contains(QStringLiteral("Overwrite? ")), 10000);
    job.sendLine(QStringLiteral("y"));
    QVERIFY(finished.wait(10000));
    // The child echoes what read received, showing that the line sent reached its standard input.
    QVERIFY(text.contains(QStringLiteral("got y\n")));
    QVERIFY(job.succeeded());
}

void ChildProcessRunnerTest::killsChildThatIgnoresTerminate()
{
    ChildProcessRunner job;
    QSignalSpy finished(&job, &ProcessRunner::finished);
    QString text;
    connect(&job, &ProcessRunner::output, this, [&](const QString &t) { text += t; });
    // trap '' TERM makes the shell ignore SIGTERM; "ready" is printed after the trap is set, so
    // stop() cannot arrive before it.
    job.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"),
               QStringLiteral("trap '' TERM; echo ready; while :; do sleep 0.1; done")});
    QTRY_VERIFY_WITH_TIMEOUT(text.contains(QStringLiteral("ready")), 10000);
    job.stop();
    // Terminate is ignored; the kill after the grace period ends it.
    QVERIFY(finished.wait(ChildProcessRunner::kStopGraceMs + 10000));
    // A stop ends the job as failed even though the child was killed on purpose.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(!job.isRunning());
}

void ChildProcessRunnerTest::reportsProgramThatCannotStart()
{
    ChildProcessRunner job;
    QSignalSpy finished(&job, &ProcessRunner::finished);
    job.start(QStringLiteral("/nonexistent/vexo-tool"), {});
    // A start that cannot run the program may report finished before start returns, so the count
    // is checked before waiting.
    QVERIFY(finished.count() == 1 || finished.wait(10000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // The console words the reason in the user's language from these.
    QVERIFY(job.startFailed());
    QCOMPARE(job.program(), QStringLiteral("/nonexistent/vexo-tool"));
    QVERIFY(!job.startError().isEmpty());
}

// QTEST_GUILESS_MAIN gives a QCoreApplication, enough for the event loop that delivers the child's
// output and end.
QTEST_GUILESS_MAIN(ChildProcessRunnerTest)
#include "child_process_runner_test.moc"
