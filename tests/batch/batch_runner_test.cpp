// Moments of a batch that real tools cannot be timed to reach: a stop while
// the injector finishes a conversion and a stop that the engine heard before
// the batch did, played by stand-in tools; and an output that appears after
// the batch found its name free, met by the real tools.
#include "cli/batch_console.h"
#include "core/batch/batch_runner.h"
#include "core/encoding/child_process_runner.h"
#include "core/encoding/process_runner.h"
#include "core/temp/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>

using namespace vexo;

namespace {

// State shared by reference between a test and every StandIn the factory makes. It records which
// tools started and stopped, and its callbacks let a test act at the moment a tool starts. Tests
// reset it by assigning a fresh Script.
struct Script
{
    bool engineSucceeds = true;
    int injectorMs = 300;
    QHash<QString, int> engineMs; // by output file name; 0 when not named
    std::function<void()> onInjectorStart;
    std::function<void(const QString &)> onEngineStart; // with the engine's path
    QStringList started;
    QStringList stopped;
    QList<ino_t> engineFiles; // the inode of each engine started
};

// Plays either tool, chosen by the file name of the program it is given: "ffmpeg" acts as the
// engine and any other name as the injector. Every end goes through a QTimer, so finished is
// emitted from the event loop and never from inside start or stop.
class StandIn : public ProcessRunner
{
public:
    explicit StandIn(Script &script) : m_script(script) {}

    void start(const QString &program, const QStringList &arguments) override
    {
        // Only the file name is compared, so an engine written out to a temporary folder still
        // matches "ffmpeg".
        m_name = QFileInfo(program).fileName();
        m_script.started << m_name;
        struct stat info;
        // The inode lets a test tell whether several engines ran one written-out file or fresh
        // copies. A failed stat records nothing.
        if (m_name == QLatin1String("ffmpeg") &&
            ::stat(QFile::encodeName(program).constData(), &info) == 0)
            m_script.engineFiles << info.st_ino;
        // This runs before the output is written and before the end is scheduled, so a callback
        // that removes the engine file acts while that engine is running.
        if (m_name == QLatin1String("ffmpeg") && m_script.onEngineStart)
            m_script.onEngineStart(program);
        m_running = true;
        if (m_name == QLatin1String("ffmpeg")) {
            // The output path is the last argument. On success it gets placeholder bytes; on
            // failure no file is written.
            if (m_script.engineSucceeds) {
                QFile out(arguments.last());
                if (out.open(QIODevice::WriteOnly))
                    out.write("FLV converted");
            }
            // The delay is looked up by output file name. For example, "a.flv" maps to 400 ms in
            // reportsInTheOrderGiven, and every other name ends on the next turn.
            QTimer::singleShot(m_script.engineMs.value(QFileInfo(arguments.last()).fileName()),
                               this, [this] { end(m_script.engineSucceeds); });
            return;
        }
        // Queued at 0 ms, so the callback fires before the injector's own end timer (300 ms by
        // default). A stop issued there lands while the injector still counts as running.
        if (m_script.onInjectorStart)
            QTimer::singleShot(0, this, m_script.onInjectorStart);
        QTimer::singleShot(m_script.injectorMs, this, [this] { end(true); });
    }
    bool isRunning() const override { return m_running; }
    void sendLine(const QString &) override {}
    // The failure is emitted on a later turn, so the caller's stop returns before finished
    // arrives.
    void stop() override
    {
        m_script.stopped << m_name;
        QTimer::singleShot(0, this, [this] { end(false); });
    }

private:
    void end(bool success)
    {
        // Whichever of the scripted timer and a stop comes second finds m_running false and
        // returns, so finished is emitted once per start. The exit code is 0 on success and 1
        // otherwise.
        if (!m_running)
            return;
        m_running = false;
        emit finished(success, success ? 0 : 1);
    }

    Script &m_script;
    QString m_name;
    bool m_running = false;
};

QString readAll(std::FILE *file)
{
    // Flushing and rewinding reads the whole tmpfile from its start, whatever the console left as
    // position, so it can be read more than once.
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[1024];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, qsizetype(got));
    return QString::fromLocal8Bit(bytes);
}

bool makeClip(const QString &path)
{
    // Uses the real ffmpeg to make a one-second 64x48 test clip with sine audio. It returns true
    // only on exit code 0.
    return QProcess::execute("ffmpeg",
                             {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi",
                              "-i", "testsrc2=size=64x48:rate=10:duration=1", "-f", "lavfi", "-i",
                              "sine=duration=1", "-c:v", "mpeg4", "-c:a", "pcm_s16le", path}) == 0;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields empty bytes, so a missing output compares as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class BatchRunnerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void letsAFinishedConversionEndItsInjector_data();
    void letsAFinishedConversionEndItsInjector();
    void takesAFailureAtAStopAsTheStop_data();
    void takesAFailureAtAStopAsTheStop();
    void writesTheToolsOutOncePerRun();
    void reportsInTheOrderGiven();
    void answersTheEnginesOverwriteQuestion_data();
    void answersTheEnginesOverwriteQuestion();

private:
    int run(BatchRunner &runner);
    BatchRunner *makeRunner(int jobs = 1);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PrivateFolder> m_tempDir;
    std::unique_ptr<BatchConsole> m_console;
    // Tmpfiles that the console writes to. They are closed in cleanup after the console is gone.
    std::FILE *m_out = nullptr;
    std::FILE *m_err = nullptr;
    QList<BatchItem> m_items;
    Script m_script;
};

// Each test starts with two empty inputs, a.avi and b.avi, and their outputs a.flv and b.flv in
// the same temporary folder. The runner's private folder is the "tmp" subfolder, which must exist
// before PrivateFolder is built.
void BatchRunnerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_dir->filePath("tmp")));
    m_tempDir = std::make_unique<PrivateFolder>(m_dir->filePath("tmp"));
    m_out = std::tmpfile();
    m_err = std::tmpfile();
    m_console = std::make_unique<BatchConsole>(m_out, m_err, false);
    m_items.clear();
    for (const char *name : {"a", "b"}) {
        const QString input = m_dir->filePath(QString(name) + ".avi");
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        m_items.append({input, m_dir->filePath(QString(name) + ".flv")});
    }
    m_script = Script();
}

void BatchRunnerTest::cleanup()
{
    // The console is destroyed first, so it no longer holds the streams when they are closed.
    m_console.reset();
    std::fclose(m_out);
    std::fclose(m_err);
}

BatchRunner *BatchRunnerTest::makeRunner(int jobs)
{
    // Overwrite is off. The caller owns the returned runner, and the console follows it before
    // start.
    auto *runner = new BatchRunner(BatchSettings(), m_items, false, *m_tempDir);
    runner->setJobCount(jobs);
    m_console->follow(*runner, Verbosity::Normal);
    // Each tool run gets a new StandIn bound to the same m_script.
    runner->setRunnerFactory([this] { return std::make_unique<StandIn>(m_script); });
    return runner;
}

int BatchRunnerTest::run(BatchRunner &runner)
{
    // -1 marks "not finished". On a 60 s timeout it is returned unchanged, which fails every
    // exit-code comparison here (0, 1, 130).
    int exitCode = -1;
    connect(&runner, &BatchRunner::finished, this, [&exitCode](int code) { exitCode = code; });
    runner.start();
    if (!QTest::qWaitFor([&] { return exitCode >= 0; }, 60000))
        return -1;
    return exitCode;
}

void BatchRunnerTest::letsAFinishedConversionEndItsInjector_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<QString>("problems");
    // One at a time, the second file has not started; two at once, both engines are done.
    QTest::newRow("one at a time")
        << 1 << QStringList{"ffmpeg", "tagstamp"} << "[2/2] b.avi  not done\n";
    QTest::newRow("two at once") << 2 << QStringList{"ffmpeg", "ffmpeg", "tagstamp", "tagstamp"}
                                 << "";
}

void BatchRunnerTest::letsAFinishedConversionEndItsInjector()
{
    QFETCH(int, jobs);
    QFETCH(QStringList, started);
    QFETCH(QString, problems);
    std::unique_ptr<BatchRunner> runner(makeRunner(jobs));
    // The stop fires only once the injector starts, that is, after a's engine has already
    // succeeded.
    m_script.onInjectorStart = [&] { runner->stop(SIGINT); };
    QCOMPARE(run(*runner), 130);
    QCOMPARE(m_script.started, started);
    // Nothing is stopped: the injector is left to end by itself, and a is still reported as
    // converted.
    QCOMPARE(m_script.stopped, QStringList());
    QVERIFY(readAll(m_out).contains("[1/2] a.avi  converted: " + m_items[0].output));
    QCOMPARE(readAll(m_err), problems);
    // b.flv exists only when b's engine ran alongside a's, which happens with two jobs.
    QCOMPARE(QFile::exists(m_items[1].output), jobs > 1);
}

void BatchRunnerTest::takesAFailureAtAStopAsTheStop_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QString>("problems");
    QTest::newRow("one at a time")
        << 1 << "[1/2] a.avi  stopped, not converted\n[2/2] b.avi  not done\n";
    // The stop reaches the other running file too.
    QTest::newRow("two at once")
        << 2 << "[1/2] a.avi  stopped, not converted\n[2/2] b.avi  stopped, not converted\n";
}

void BatchRunnerTest::takesAFailureAtAStopAsTheStop()
{
    QFETCH(int, jobs);
    QFETCH(QString, problems);
    std::unique_ptr<BatchRunner> runner(makeRunner(jobs));
    // The engine fails while the runner's pending-stop check already reports SIGINT. The failure
    // is expected to count as a stop, so Failed stays 0 and both files count as not done.
    m_script.engineSucceeds = false;
    // The engine saw Ctrl-C and ended; the batch's own notice is still on its way.
    runner->setPendingStop([] { return int(SIGINT); });
    QCOMPARE(run(*runner), 130);
    QCOMPARE(readAll(m_err), problems);
    QVERIFY(readAll(m_out).contains("Converted: 0   Skipped: 0   Failed: 0   Not done: 2"));
}

void BatchRunnerTest::writesTheToolsOutOncePerRun()
{
    const QString input = m_dir->filePath("c.avi");
    QVERIFY(QFile::copy(m_items[0].input, input));
    m_items.append({input, m_dir->filePath("c.flv")});
    std::unique_ptr<BatchRunner> runner(makeRunner(2));
    QCOMPARE(run(*runner), 0);
    // Three items on two jobs: three engine starts, each running from the same inode.
    QCOMPARE(m_script.started.count("ffmpeg"), 3);
    // One file for the three engines.
    QCOMPARE(m_script.engineFiles.size(), 3);
    QCOMPARE(m_script.engineFiles[1], m_script.engineFiles[0]);
    QCOMPARE(m_script.engineFiles[2], m_script.engineFiles[0]);

    // A tool that has gone from the folder is written out again for the next file.
    for (const BatchItem &item : m_items)
        QVERIFY(QFile::remove(item.output));
    m_script = Script();
    // Each engine removes its own file as it starts. Three recorded inodes show that stat found a
    // file at every start, so the runner wrote it out again each time.
    m_script.onEngineStart = [](const QString &engine) { QFile::remove(engine); };
    std::unique_ptr<BatchRunner> again(makeRunner(1));
    QCOMPARE(run(*again), 0);
    QCOMPARE(m_script.engineFiles.size(), 3);
}

void BatchRunnerTest::reportsInTheOrderGiven()
{
    const QString input = m_dir->filePath("c.avi");
    QVERIFY(QFile::copy(m_items[0].input, input));
    m_items.append({input, m_dir->filePath("c.flv")});
    // Injectors end at once, and only a's engine is slowed. With two jobs, a and b start first; b
    // ends and c starts; c ends, and a ends last, giving done as 1, 2, 0.
    m_script.injectorMs = 0;
    // The first file takes longest: the two after it end first.
    m_script.engineMs.insert("a.flv", 400);
    std::unique_ptr<BatchRunner> runner(makeRunner(2));
    QList<qsizetype> started, done;
    connect(runner.get(), &BatchRunner::itemStarted, this,
            [&](qsizetype index) { started << index; });
    connect(runner.get(), &BatchRunner::itemDone, this, [&](qsizetype index) { done << index; });
    QCOMPARE(run(*runner), 0);
    QCOMPARE(started, QList<qsizetype>({0, 1, 2}));
    // The engine tells each end as it comes; the console keeps the order given.
    QCOMPARE(done, QList<qsizetype>({1, 2, 0}));
    const QString out = readAll(m_out);
    const qsizetype a = out.indexOf("[1/3] a.avi  converted");
    const qsizetype b = out.indexOf("[2/3] b.avi  converted");
    const qsizetype c = out.indexOf("[3/3] c.avi  converted");
    QVERIFY2(a >= 0 && a < b && b < c, qPrintable(out));
    // The summary must come after the last item line.
    QVERIFY(out.indexOf("Converted: 3   Skipped: 0   Failed: 0") > c);
}

void BatchRunnerTest::answersTheEnginesOverwriteQuestion_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("kept without --overwrite") << false << 1;
    QTest::newRow("replaced with --overwrite") << true << 0;
}

void BatchRunnerTest::answersTheEnginesOverwriteQuestion()
{
    QFETCH(bool, overwrite);
    QFETCH(int, exitCode);
    // Only a remains, and makeClip gives it a real input for the real tools.
    m_items.removeLast();
    QVERIFY(makeClip(m_items[0].input));
    const QString output = m_items[0].output;
    BatchRunner runner(BatchSettings(), m_items, overwrite, *m_tempDir);
    m_console->follow(runner, Verbosity::Normal);
    // The file appears just before the real engine starts, so the engine asks the question.
    runner.setRunnerFactory([output] {
        // The factory runs just before each tool starts. The exists check writes the user's file
        // only once, before the engine, and not again before the injector.
        QFile file(output);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("the user's own file");
        return std::make_unique<ChildProcessRunner>();
    });
    const int code = run(runner);
    if (overwrite)
        QVERIFY(contents(output).startsWith("FLV"));
    else
        QCOMPARE(contents(output), QByteArray("the user's own file"));
    QCOMPARE(code, exitCode);
}

QTEST_GUILESS_MAIN(BatchRunnerTest)
#include "batch_runner_test.moc"
