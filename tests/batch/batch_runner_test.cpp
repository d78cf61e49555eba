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
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>

using namespace vexo;

namespace {

struct Script
{
    bool engineSucceeds = true;
    int injectorMs = 300;
    std::function<void()> onInjectorStart;
    QStringList started;
    QStringList stopped;
};

class StandIn : public ProcessRunner
{
public:
    explicit StandIn(Script &script) : m_script(script) {}

    void start(const QString &program, const QStringList &arguments) override
    {
        m_name = QFileInfo(program).fileName();
        m_script.started << m_name;
        m_running = true;
        if (m_name == QLatin1String("ffmpeg")) {
            if (m_script.engineSucceeds) {
                QFile out(arguments.last());
                if (out.open(QIODevice::WriteOnly))
                    out.write("FLV converted");
            }
            QTimer::singleShot(0, this, [this] { end(m_script.engineSucceeds); });
            return;
        }
        if (m_script.onInjectorStart)
            QTimer::singleShot(0, this, m_script.onInjectorStart);
        QTimer::singleShot(m_script.injectorMs, this, [this] { end(true); });
    }
    bool isRunning() const override { return m_running; }
    void sendLine(const QString &) override {}
    void stop() override
    {
        m_script.stopped << m_name;
        QTimer::singleShot(0, this, [this] { end(false); });
    }

private:
    void end(bool success)
    {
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
    return QProcess::execute("ffmpeg",
                             {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi",
                              "-i", "testsrc2=size=64x48:rate=10:duration=1", "-f", "lavfi", "-i",
                              "sine=duration=1", "-c:v", "mpeg4", "-c:a", "pcm_s16le", path}) == 0;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class BatchRunnerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void letsAFinishedConversionEndItsInjector();
    void takesAFailureAtAStopAsTheStop();
    void answersTheEnginesOverwriteQuestion_data();
    void answersTheEnginesOverwriteQuestion();

private:
    int run(BatchRunner &runner);
    BatchRunner *makeRunner();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PrivateFolder> m_tempDir;
    std::unique_ptr<BatchConsole> m_console;
    std::FILE *m_out = nullptr;
    std::FILE *m_err = nullptr;
    QList<BatchItem> m_items;
    Script m_script;
};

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
    m_console.reset();
    std::fclose(m_out);
    std::fclose(m_err);
}

BatchRunner *BatchRunnerTest::makeRunner()
{
    auto *runner = new BatchRunner(BatchSettings(), m_items, false, *m_tempDir);
    m_console->follow(*runner, Verbosity::Normal);
    runner->setRunnerFactory([this] { return std::make_unique<StandIn>(m_script); });
    return runner;
}

int BatchRunnerTest::run(BatchRunner &runner)
{
    int exitCode = -1;
    connect(&runner, &BatchRunner::finished, this, [&exitCode](int code) { exitCode = code; });
    runner.start();
    if (!QTest::qWaitFor([&] { return exitCode >= 0; }, 60000))
        return -1;
    return exitCode;
}

void BatchRunnerTest::letsAFinishedConversionEndItsInjector()
{
    std::unique_ptr<BatchRunner> runner(makeRunner());
    m_script.onInjectorStart = [&] { runner->stop(SIGINT); };
    QCOMPARE(run(*runner), 130);
    QCOMPARE(m_script.started, QStringList({"ffmpeg", "tagstamp"}));
    QCOMPARE(m_script.stopped, QStringList());
    QVERIFY(readAll(m_out).contains("[1/2] a.avi  converted: " + m_items[0].output));
    QCOMPARE(readAll(m_err), QString("[2/2] b.avi  not done\n"));
    QVERIFY(!QFile::exists(m_items[1].output));
}

void BatchRunnerTest::takesAFailureAtAStopAsTheStop()
{
    std::unique_ptr<BatchRunner> runner(makeRunner());
    m_script.engineSucceeds = false;
    // The engine saw Ctrl-C and ended; the batch's own notice is still on its way.
    runner->setPendingStop([] { return int(SIGINT); });
    QCOMPARE(run(*runner), 130);
    QCOMPARE(readAll(m_err),
             QString("[1/2] a.avi  stopped, not converted\n[2/2] b.avi  not done\n"));
    QVERIFY(readAll(m_out).contains("Converted: 0   Skipped: 0   Failed: 0   Not done: 2"));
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
    m_items.removeLast();
    QVERIFY(makeClip(m_items[0].input));
    const QString output = m_items[0].output;
    BatchRunner runner(BatchSettings(), m_items, overwrite, *m_tempDir);
    m_console->follow(runner, Verbosity::Normal);
    // The file appears just before the real engine starts, so the engine asks the question.
    runner.setRunnerFactory([output] {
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
