// The encoding job object on its own: the real tools are extracted into a real
// temporary folder, but a stand-in runner plays each tool, so every outcome and
// every stopping point can be reached on purpose.
#include "core/encoding/encoding_job.h"
#include "core/encoding/job_rules.h"
#include "core/temp/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

using namespace vexo;

namespace {

// What one stand-in tool does when started.
struct ToolScript
{
    // success and exitCode are what finished carries when the tool ends by itself.
    bool success = true;
    int exitCode = 0;
    // Bytes written to the job's output file before the tool ends.
    std::optional<qint64> writeBytes;
    // Lines starting with "progress " go to progressLine as they are; the others go to output with
    // a newline added.
    QStringList stdoutLines;
    // Runs until stopped instead of ending by itself.
    bool waitForStop = false;
};

// One record per start, in start order; stopped is set when stop() is called on that run.
struct ToolRun
{
    QString toolName; // the program's file name
    QStringList arguments;
    bool stopped = false;
};

// Plays the ffmpeg or tagstamp script chosen by the program's file name, and ends from the event
// loop, so finished is never emitted inside start().
class StandInRunner : public ProcessRunner
{
public:
    // The scripts are copied when the runner is made, while runs is a reference, so the test's
    // vector must outlive every runner.
    StandInRunner(const ToolScript &ffmpeg, const ToolScript &tagstamp, QString output,
                  std::vector<ToolRun> &runs)
        : m_ffmpeg(ffmpeg), m_tagstamp(tagstamp), m_output(std::move(output)), m_runs(runs)
    {}

    void start(const QString &program, const QStringList &arguments) override
    {
        // The slot this start fills, so stop() marks the right record.
        m_index = m_runs.size();
        m_runs.push_back({QFileInfo(program).fileName(), arguments, false});
        // A program named "tagstamp" gets the injector's script; any other name gets the engine's.
        m_script = m_runs.back().toolName == QLatin1String("tagstamp") ? m_tagstamp : m_ffmpeg;
        m_running = true;
        if (!m_script.waitForStop)
            QTimer::singleShot(0, this, [this] { end(m_script.success, m_script.exitCode); });
    }
    bool isRunning() const override { return m_running; }
    void sendLine(const QString &) override {}
    // The run is marked stopped even when the tool has already ended, but a failed end with -1 is
    // scheduled only while it still runs.
    void stop() override
    {
        m_runs[m_index].stopped = true;
        if (m_running)
            QTimer::singleShot(0, this, [this] { end(false, -1); });
    }

private:
    // Ends at most once: the m_running check drops a second end, such as a stop after the
    // scheduled end. The output file is written before finished, and m_running is cleared first so
    // isRunning is false inside the handlers.
    void end(bool success, int exitCode)
    {
        if (!m_running)
            return;
        if (m_script.writeBytes) {
            QFile file(m_output);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(*m_script.writeBytes, 'x'));
        }
        for (const QString &line : m_script.stdoutLines) {
            if (line.startsWith(QLatin1String("progress ")))
                emit progressLine(line);
            else
                emit output(line + QLatin1Char('\n'));
        }
        m_running = false;
        emit finished(success, exitCode);
    }

    ToolScript m_ffmpeg;
    ToolScript m_tagstamp;
    // The script picked at start, used by end().
    ToolScript m_script;
    QString m_output;
    std::vector<ToolRun> &m_runs;
    size_t m_index = 0;
    bool m_running = false;
};

} // namespace

class EncodingJobObjectTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void endsWithEachOutcome_data();
    void endsWithEachOutcome();
    void runsInjectorOnlyWhenMetaDataIsEnabledAndTicked_data();
    void runsInjectorOnlyWhenMetaDataIsEnabledAndTicked();
    void stopsAtEachStage_data();
    void stopsAtEachStage();
    void reportsFailedExtraction();
    void passesCommandAndReportsProgressAndText();
    void ignoresStartWhileRunning();

private:
    EncodingJobRequest request() const;
    // Runs one job to its end; the result, or nothing when it never ended or
    // ended more than once.
    std::optional<EncodingJobResult> run(const EncodingJobRequest &request);

    // The base folder, made anew by init for every test and removed by cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PrivateFolder> m_tempDir;
    std::unique_ptr<EncodingJob> m_job;
    ToolScript m_ffmpeg;
    ToolScript m_tagstamp;
    std::vector<ToolRun> m_runs;
    int m_finishedCount = 0;
};

void EncodingJobObjectTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The private folder lives in "tmp" under the base, and that folder is made before the job
    // uses it.
    m_tempDir = std::make_unique<PrivateFolder>(m_dir->filePath(QStringLiteral("tmp")));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("tmp"))));
    m_job = std::make_unique<EncodingJob>(*m_tempDir);
    m_ffmpeg = {};
    m_ffmpeg.writeBytes = 100;
    m_tagstamp = {};
    m_runs.clear();
    m_finishedCount = 0;
    const QString output = request().output;
    // The runner writes to the request's output path, the file the job then checks; all runners
    // share m_runs.
    m_job->setRunnerFactory([this, output] {
        return std::make_unique<StandInRunner>(m_ffmpeg, m_tagstamp, output, m_runs);
    });
    // Counts every finished signal; run() accepts a result only when the count is exactly 1.
    connect(m_job.get(), &EncodingJob::finished, this, [this] { ++m_finishedCount; });
}

void EncodingJobObjectTest::cleanup()
{
    // The job goes before its private folder is emptied with remove(), and the base folder last.
    m_job.reset();
    m_tempDir->remove();
    m_tempDir.reset();
    m_dir.reset();
}

EncodingJobRequest EncodingJobObjectTest::request() const
{
    EncodingJobRequest r;
    // Neither path exists beforehand; only the runner writes the output file.
    r.input = m_dir->filePath(QStringLiteral("in put.avi"));
    r.output = m_dir->filePath(QStringLiteral("out put.flv"));
    return r;
}

std::optional<EncodingJobResult> EncodingJobObjectTest::run(const EncodingJobRequest &request)
{
    std::optional<EncodingJobResult> result;
    auto connection = connect(m_job.get(), &EncodingJob::finished, this,
                              [&result](const EncodingJobResult &r) { result = r; });
    m_job->start(request);
    // The connection is dropped after the wait, so no later signal writes into this function's
    // local result.
    const bool ended = QTest::qWaitFor([&result] { return result.has_value(); }, 10000);
    disconnect(connection);
    // Ended once, with nothing left running.
    if (!ended || m_job->isRunning() || m_finishedCount != 1)
        return std::nullopt;
    return result;
}

void EncodingJobObjectTest::endsWithEachOutcome_data()
{
    QTest::addColumn<bool>("engineSucceeds");
    QTest::addColumn<qint64>("bytesWritten"); // -1: no output file
    QTest::addColumn<bool>("injectorSucceeds");
    QTest::addColumn<int>("outcome");
    const int ok = int(JobOutcome::Succeeded);
    const int failed = int(JobOutcome::Failed);
    // The output must hold at least 2 bytes: 2 succeeds, 1 or 0 fails, as does a missing file or a
    // failed engine that left a full file.
    QTest::newRow("engine ok, 100 bytes") << true << qint64(100) << true << ok;
    QTest::newRow("engine ok, 2 bytes") << true << qint64(2) << true << ok;
    QTest::newRow("engine ok, 1 byte") << true << qint64(1) << true << failed;
    QTest::newRow("engine ok, empty file") << true << qint64(0) << true << failed;
    QTest::newRow("engine ok, no file") << true << qint64(-1) << true << failed;
    QTest::newRow("engine failed, file left") << false << qint64(100) << true << failed;
    // The video stays, and the user is told that its metadata is missing.
    QTest::newRow("injector failed") << true << qint64(100) << false << ok;
}

void EncodingJobObjectTest::endsWithEachOutcome()
{
    QFETCH(bool, engineSucceeds);
    QFETCH(qint64, bytesWritten);
    QFETCH(bool, injectorSucceeds);
    QFETCH(int, outcome);
    m_ffmpeg.success = engineSucceeds;
    m_ffmpeg.exitCode = engineSucceeds ? 0 : 1;
    // -1 becomes no byte count, so the runner writes no output file at all.
    m_ffmpeg.writeBytes = bytesWritten < 0 ? std::nullopt : std::optional<qint64>(bytesWritten);
    m_tagstamp.success = injectorSucceeds;
    m_tagstamp.exitCode = injectorSucceeds ? 0 : 1;

    const auto result = run(request());
    QVERIFY(result);
    QCOMPARE(int(result->outcome), outcome);
    QCOMPARE(result->outputFile, request().output);
    // The size is the file's real size, never a stand-in figure.
    QCOMPARE(result->outputSize, outcome == int(JobOutcome::Succeeded) ? bytesWritten : 0);
    // The injector runs after any engine success, even when the size check then fails, so there
    // are 2 runs then and 1 after an engine failure.
    QCOMPARE(m_runs.size(), size_t(engineSucceeds ? 2 : 1));
    // A failed injector leaves one warning, MetaDataNotAdded, with no arguments.
    const QList<UserText> noMetaData{{MessageId::JobMetaDataNotAdded, {}}};
    QCOMPARE(result->warnings, injectorSucceeds ? QList<UserText>() : noMetaData);
    if (!engineSucceeds)
        QCOMPARE(result->message, (UserText{MessageId::JobToolFailed, {"ffmpeg", "1"}}));
}

void EncodingJobObjectTest::runsInjectorOnlyWhenMetaDataIsEnabledAndTicked_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("injectorRuns");
    // The injector runs only when output is video, MetaData is enabled and it is ticked; any one
    // missing keeps it from running.
    QTest::newRow("enabled, ticked") << true << true << true << true;
    QTest::newRow("enabled, not ticked") << true << true << false << false;
    QTest::newRow("disabled, ticked") << true << false << true << false;
    QTest::newRow("disabled, not ticked") << true << false << false << false;
    // Audio output is never an FLV file, whatever MetaData shows.
    QTest::newRow("audio only, enabled, ticked") << false << true << true << false;
}

void EncodingJobObjectTest::runsInjectorOnlyWhenMetaDataIsEnabledAndTicked()
{
    QFETCH(bool, video);
    QFETCH(bool, enabled);
    QFETCH(bool, ticked);
    QFETCH(bool, injectorRuns);
    // The pure rule InjectorRuns is checked first, with the FLV format, then the job is checked
    // against it.
    QCOMPARE(InjectorRuns(video, QStringLiteral("FLV"), enabled, ticked), injectorRuns);

    EncodingJobRequest r = request();
    r.settings.CheckVideo = video;
    r.metaDataEnabled = enabled;
    r.settings.CheckBoxMD = ticked;
    const auto result = run(r);
    QVERIFY(result);
    QCOMPARE(result->outcome, JobOutcome::Succeeded);
    QCOMPARE(m_runs.size(), size_t(injectorRuns ? 2 : 1));
    QCOMPARE(m_runs[0].toolName, QStringLiteral("ffmpeg"));
    // tagstamp is extracted into the private folder only when it is going to run.
    QCOMPARE(
        QFileInfo::exists(QDir(m_tempDir->path().value()).filePath(QStringLiteral("tagstamp"))),
        injectorRuns);
    if (injectorRuns) {
        QCOMPARE(m_runs[1].toolName, QStringLiteral("tagstamp"));
        // After the injector runs, commandLine holds the injector's command, no longer the
        // engine's.
        QCOMPARE(m_runs[1].arguments, InjectorArguments(r.output));
        QCOMPARE(
            m_job->commandLine(),
            InjectorCommandLine(
                QDir(m_tempDir->path().value()).filePath(QStringLiteral("tagstamp")), r.output));
    }
}

void EncodingJobObjectTest::stopsAtEachStage_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("toolsStarted");
    // Stopping while a tool is being extracted prevents that tool from starting: 0 runs at the
    // engine's extraction, 1 at the injector's, and 2 once the output is being checked.
    QTest::newRow("extracting the engine") << int(EncodingJob::Stage::ExtractingEngine) << 0;
    QTest::newRow("engine running") << int(EncodingJob::Stage::Engine) << 1;
    QTest::newRow("extracting the injector") << int(EncodingJob::Stage::ExtractingInjector) << 1;
    QTest::newRow("injector running") << int(EncodingJob::Stage::Injector) << 2;
    QTest::newRow("checking the output") << int(EncodingJob::Stage::CheckingOutput) << 2;
}

void EncodingJobObjectTest::stopsAtEachStage()
{
    QFETCH(int, stage);
    QFETCH(int, toolsStarted);
    const auto running = EncodingJob::Stage(stage);
    // A tool stopped while it runs must be made to end: it waits for the stop.
    m_ffmpeg.waitForStop = running == EncodingJob::Stage::Engine;
    m_tagstamp.waitForStop = running == EncodingJob::Stage::Injector;
    const bool toolStage =
        running == EncodingJob::Stage::Engine || running == EncodingJob::Stage::Injector;
    connect(m_job.get(), &EncodingJob::stageChanged, this, [&](EncodingJob::Stage s) {
        if (s != running)
            return;
        // At a tool stage, stop waits until the stageChanged handler has returned and the tool has
        // started; other stages are stopped inside the signal.
        if (toolStage) // stop once the tool is under way, from the event loop
            QTimer::singleShot(0, m_job.get(), &EncodingJob::stop);
        else
            m_job->stop();
    });

    const auto result = run(request());
    QVERIFY(result);
    QCOMPARE(result->outcome, JobOutcome::Stopped);
    QCOMPARE(int(m_runs.size()), toolsStarted);
    // The run under way when the stop came is the one marked stopped.
    if (toolStage)
        QVERIFY(m_runs.back().stopped);
    // Nothing is left running, and a stopped job can be started again.
    m_ffmpeg.waitForStop = m_tagstamp.waitForStop = false;
    // Removes every connection from the job to this test, including the stage handler and the
    // counter, before the counter is connected again for the second run.
    m_job->disconnect(this);
    m_finishedCount = 0;
    connect(m_job.get(), &EncodingJob::finished, this, [this] { ++m_finishedCount; });
    m_runs.clear();
    const auto again = run(request());
    QVERIFY(again);
    QCOMPARE(again->outcome, JobOutcome::Succeeded);
}

void EncodingJobObjectTest::reportsFailedExtraction()
{
    // The temporary folder cannot be made under a plain file.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    // A plain file stands where the private folder's parent should be, so no folder can be made
    // below it.
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    PrivateFolder unusable(blocker + QStringLiteral("/below"));
    EncodingJob job(unusable);
    job.setRunnerFactory([this] {
        return std::make_unique<StandInRunner>(m_ffmpeg, m_tagstamp, QString(), m_runs);
    });
    std::optional<EncodingJobResult> result;
    connect(&job, &EncodingJob::finished, this,
            [&result](const EncodingJobResult &r) { result = r; });
    job.start(request());
    // finished may arrive later from the event loop, so QTRY waits for it.
    QTRY_VERIFY(result.has_value());
    // The job ends with ExtractionFailed and a message, without starting any tool or staying
    // running.
    QCOMPARE(result->outcome, JobOutcome::ExtractionFailed);
    QVERIFY(!result->message.isEmpty());
    QVERIFY(m_runs.empty());
    QVERIFY(!job.isRunning());
}

void EncodingJobObjectTest::passesCommandAndReportsProgressAndText()
{
    m_ffmpeg.stdoutLines = {QStringLiteral("Output #0, flv"),
                            QStringLiteral("progress percent=42.0 time=4.2 duration=10 speed=2"),
                            QStringLiteral("progress end")};
    EncodingJobRequest r = request();
    // The edited options "-b 500" become " -b 500" with a leading space; metadata is unticked, so
    // only the engine runs.
    r.settings.CheckBoxEdit = true;
    r.settings.EditLine = QStringLiteral("-b 500");
    r.settings.CheckBoxMD = false;

    QStringList tools;
    QStringList commandLines;
    QString text;
    std::vector<vexo::EngineProgress> progress;
    connect(m_job.get(), &EncodingJob::toolStarted, this,
            [&](ProcessRunner *runner, const QString &tool, const QString &file,
                const QString &commandLine) {
                QVERIFY(runner);
                QCOMPARE(file, r.output);
                tools << tool;
                commandLines << commandLine;
            });
    connect(m_job.get(), &EncodingJob::consoleText, this, [&](const QString &t) { text += t; });
    connect(m_job.get(), &EncodingJob::progress, this,
            [&](const vexo::EngineProgress &p) { progress.push_back(p); });

    const auto result = run(r);
    QVERIFY(result);
    QCOMPARE(result->outcome, JobOutcome::Succeeded);
    const QString engine = QDir(m_tempDir->path().value()).filePath(QStringLiteral("ffmpeg"));
    // The engine is extracted into the private folder and made executable before it is started.
    QVERIFY(QFileInfo(engine).isExecutable());
    QCOMPARE(m_job->commandOptions(), QStringLiteral(" -b 500"));
    QCOMPARE(m_job->commandLine(), EngineCommandLine(engine, r.input, " -b 500", r.output));
    QCOMPARE(m_runs.size(), size_t(1));
    QCOMPARE(m_runs[0].arguments, EngineArguments(r.input, QStringLiteral(" -b 500"), r.output));
    QCOMPARE(tools, QStringList{QStringLiteral("ffmpeg")});
    QCOMPARE(commandLines, QStringList{m_job->commandLine()});
    // Only the line that is not progress reaches consoleText, with the newline the runner adds.
    QCOMPARE(text, QStringLiteral("Output #0, flv\n"));
    // Two progress reports: 42.0 percent from the first progress line, then the end marker from
    // "progress end".
    QCOMPARE(progress.size(), size_t(2));
    QCOMPARE(progress[0].percent, std::optional<double>(42.0));
    QVERIFY(progress[1].end);
}

void EncodingJobObjectTest::ignoresStartWhileRunning()
{
    m_ffmpeg.waitForStop = true;
    int starts = 0;
    // The engine runs until stopped, so the second start arrives while the job is still running.
    connect(m_job.get(), &EncodingJob::started, this, [&starts] { ++starts; });
    m_job->start(request());
    // The runner may start after start() returns, so the test waits for its record.
    QTRY_COMPARE(m_runs.size(), size_t(1));
    m_job->start(request());
    // The second start is ignored: started fires once and no second tool run is recorded.
    QCOMPARE(starts, 1);
    QCOMPARE(m_runs.size(), size_t(1));
    m_job->stop();
    QTRY_VERIFY(!m_job->isRunning());
    // The stop ends the single run with exactly one finished signal.
    QCOMPARE(m_finishedCount, 1);
}

QTEST_GUILESS_MAIN(EncodingJobObjectTest)
#include "encoding_job_object_test.moc"
