// The real program under SIGTERM, SIGHUP and SIGINT: it ends cleanly as when
// its window is closed, and on start it removes what a killed run left in the
// temporary folder; a second signal ends a program whose clean stop hangs.
// Also: the About box's sound output leaves the signals alone.
#include "audio/music_player.h"
#include "core/items/embedded_items.h"
#include "core/temp/stale_folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexo;

namespace {

// The signals `pid` catches, from /proc: its handlers are in place.
bool catches(qint64 pid, std::initializer_list<int> signals_)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:"))
            continue;
        const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
        for (int s : signals_) {
            if (!(mask & (quint64(1) << (s - 1))))
                return false;
        }
        return true;
    }
    return false;
}

qint64 endedProcessId()
{
    QProcess p;
    qint64 pid = 0;
    QObject::connect(&p, &QProcess::started, [&] { pid = p.processId(); });
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    return pid;
}

} // namespace

class ProgramSignalsTest : public QObject
{
    Q_OBJECT
private slots:
    void endsCleanlyOnSignal_data();
    void endsCleanlyOnSignal();
    void secondSignalEndsAHungProgram_data();
    void secondSignalEndsAHungProgram();
    void soundOutputLeavesSignalsAlone();
};

void ProgramSignalsTest::endsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void ProgramSignalsTest::endsCleanlyOnSignal()
{
    QFETCH(int, signal);
    QTemporaryDir tmp;
    // What a run killed outright leaves: its folder with the tools in it.
    const QString stale = tmp.filePath(TempFolderPrefix(endedProcessId()) + "Qw3rty");
    QVERIFY(QDir().mkdir(stale));
    QVERIFY(QFile::setPermissions(stale, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner));
    for (const char *name : {"ffmpeg", "tagstamp"}) {
        QFile f(QDir(stale).filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }

    QTemporaryDir runtime; // else Qt makes one inside TMPDIR
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VEXO_EXE), {});
    QVERIFY(program.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!catches(program.processId(), {SIGTERM, SIGHUP, SIGINT}) && clock.elapsed() < 20000 &&
           program.state() == QProcess::Running)
        QTest::qWait(20);
    QVERIFY2(catches(program.processId(), {SIGTERM, SIGHUP, SIGINT}),
             "the program does not catch the three signals");

    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY2(program.waitForFinished(5000), "still running 5 s after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void ProgramSignalsTest::secondSignalEndsAHungProgram_data()
{
    endsCleanlyOnSignal_data();
}

void ProgramSignalsTest::secondSignalEndsAHungProgram()
{
    QFETCH(int, signal);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUIT_SIGNAL_CHILD), {});
    auto said = [&program](const char *line) {
        while (!program.canReadLine() && program.waitForReadyRead(10000)) {
        }
        return program.readLine().trimmed() == line;
    };
    QVERIFY(said("ready"));
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(said("caught"));
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    const bool ended = program.waitForFinished(5000);
    if (!ended)
        program.kill();
    QVERIFY2(ended, "still running 5 s after the second signal");
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QCOMPARE(program.exitCode(), signal);
}

void ProgramSignalsTest::soundOutputLeavesSignalsAlone()
{
    for (int s : {SIGTERM, SIGINT})
        ::signal(s, SIG_DFL);
    const std::optional<QByteArray> song =
        ReadEmbeddedItem(QStringLiteral("XM"), QStringLiteral("COMP1"));
    QVERIFY(song);
    SetMusicModulePath(QStringLiteral(VEXO_MUSIC_MODULE));
    const std::unique_ptr<MusicPlayer> loaded = LoadMusicPlayer();
    QVERIFY(loaded);
    MusicPlayer &player = *loaded;
    player.loadSong(*song);
    player.playSong();
    QTest::qWait(100);
    // SDL would put handlers of its own here that only queue an event
    // nobody reads, and SIGTERM would no longer end the program.
    for (int s : {SIGTERM, SIGINT}) {
        struct sigaction now;
        QCOMPARE(::sigaction(s, nullptr, &now), 0);
        QVERIFY2(now.sa_handler == SIG_DFL, strsignal(s));
    }
    player.freeSong();
}

QTEST_GUILESS_MAIN(ProgramSignalsTest)
#include "program_signals_test.moc"
