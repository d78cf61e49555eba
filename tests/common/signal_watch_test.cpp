// The signal watch in a real process under real signals, one row per way a program uses it.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>

namespace {

// The state field follows ") " after the command name. That name may itself hold spaces or
// parentheses, so the last ')' is searched for. True only for state S; an unreadable file gives
// false.
bool asleep(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "S";
}

} // namespace

class SignalWatchTest : public QObject
{
    Q_OBJECT
private slots:
    void reactsAsChosen_data();
    void reactsAsChosen();
};

// arguments go to the helper, sent are signals delivered one at a time, and lines is all the
// helper must print after "ready". endSignal is the signal expected to end it, or 0 for a normal
// exit with exitCode.
void SignalWatchTest::reactsAsChosen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("endSignal"); // 0: it exits by itself
    QTest::addColumn<int>("exitCode");

    // SIGTERM arrives first, and the later SIGINT and SIGTERM each still wake the helper without
    // changing the first.
    QTest::newRow("the first is kept, each one wakes")
        << QStringList{"INT", "TERM"} << QList<int>{SIGTERM, SIGINT, SIGTERM}
        << QStringList{"woke first=SIGTERM", "woke first=SIGTERM", "woke first=SIGTERM"} << 0 << 0;
    // With reset, the second SIGINT ends the helper by that signal, so only one line is printed.
    QTest::newRow("reset: a second of a kind ends it")
        << QStringList{"reset", "INT", "TERM"} << QList<int>{SIGINT, SIGINT}
        << QStringList{"woke first=SIGINT"} << int(SIGINT) << 0;
    QTest::newRow("reset: another kind still wakes")
        << QStringList{"reset", "INT", "TERM"} << QList<int>{SIGINT, SIGTERM}
        << QStringList{"woke first=SIGINT", "woke first=SIGINT"} << 0 << 0;
    QTest::newRow("interrupt: a blocking read hears it")
        << QStringList{"interrupt", "read", "HUP"} << QList<int>{SIGHUP}
        << QStringList{"interrupted first=SIGHUP"} << 0 << 0;
    QTest::newRow("last words, then the signal's end")
        << QStringList{"end", "TERM", "QUIT"} << QList<int>{SIGTERM} << QStringList{"last words"}
        << int(SIGTERM) << 0;
    QTest::newRow("guard: a forked child ends as if unwatched")
        << QStringList{"guard", "fork", "TERM"} << QList<int>{}
        << QStringList{"child ended by SIGTERM", "quiet first=none"} << 0 << 0;
    QTest::newRow("released: the earlier action is back")
        << QStringList{"release", "TERM"} << QList<int>{} << QStringList{} << int(SIGTERM) << 0;
    // SIGKILL cannot be caught, so start fails. The helper then raises its first watched signal,
    // SIGINT, which must end it as if it had never been caught.
    QTest::newRow("a signal that cannot be caught")
        << QStringList{"INT", "KILL"} << QList<int>{}
        << QStringList{"failed: sigaction(SIGKILL): Invalid argument"} << int(SIGINT) << 0;
    // nofiles caps the table at 16 descriptors and fills it, so start fails on the pipe.
    QTest::newRow("no descriptor left for the pipe")
        << QStringList{"nofiles", "INT"} << QList<int>{}
        << QStringList{"failed: pipe2: Too many open files"} << int(SIGINT) << 0;
}

// Reads "ready", sends each signal while the helper waits, then closes its standard input, which
// ends the helper's listening, and compares every line and the way it ended.
void SignalWatchTest::reactsAsChosen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, sent);
    QFETCH(QStringList, lines);
    QFETCH(int, endSignal);
    QFETCH(int, exitCode);

    QProcess helper;
    // SIGNAL_WATCH_CHILD is a string macro naming the helper program to run.
    helper.start(QStringLiteral(SIGNAL_WATCH_CHILD), arguments);
    QVERIFY(helper.waitForStarted());
    QStringList seen;
    // One more line, or the end.
    auto nextLine = [&] {
        const QDeadlineTimer deadline(5000);
        while (!helper.canReadLine() && helper.state() == QProcess::Running &&
               !deadline.hasExpired())
            helper.waitForReadyRead(100);
        if (helper.canReadLine())
            seen << QString::fromUtf8(helper.readLine()).trimmed();
    };
    nextLine();
    // Without "ready" nothing is sent, and whatever was printed is compared as it is.
    if (seen == QStringList{"ready"}) {
        seen.clear();
        for (int signal : sent) {
            // Sent once the helper sleeps in its wait, not on its way there.
            QVERIFY(QTest::qWaitFor([&] { return asleep(helper.processId()); }, 5000));
            QCOMPARE(::kill(pid_t(helper.processId()), signal), 0);
            nextLine();
        }
        helper.closeWriteChannel();
    }
    // Allows 10 s for the helper to end; a helper still running is killed so it does not outlive
    // the test.
    if (helper.state() != QProcess::NotRunning && !helper.waitForFinished(10000)) {
        helper.kill();
        helper.waitForFinished();
        QFAIL(qPrintable("still running; it said: " + seen.join(" | ")));
    }
    // Lines that arrived after the last nextLine call, such as "last words".
    for (const QByteArray &line : helper.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            seen << QString::fromUtf8(line);
    QCOMPARE(seen, lines);
    // For a crash exit, QProcess reports the ending signal's number as the exit code.
    if (endSignal) {
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        QCOMPARE(helper.exitCode(), endSignal);
    } else {
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), exitCode);
    }
}

QTEST_GUILESS_MAIN(SignalWatchTest)
#include "signal_watch_test.moc"
