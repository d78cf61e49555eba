// The encoding job behind "Encode Now !", from the extracted engine to the
// checked output: extract the engine, run it, extract and run the injector
// when it applies, check the output file, report the outcome. It runs on the
// event loop; whoever started it learns the outcome from finished.
#pragma once

#include "core/encoding/process_runner.h"
#include "core/lang/messages.h"
#include "core/settings/settings.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vexo/engine_progress.h>

namespace vexo {

class PrivateFolder;
class ToolFiles;

struct EncodingJobRequest
{
    QString input;
    QString output;
    Settings settings;
    QString padColorHex = QStringLiteral("000000");
    // Whether the panel rules left "MetaData" enabled (SharedValues), not a
    // function of the settings' texts.
    bool metaDataEnabled = true;
};

// The request for converting `input` into `output` with these settings and
// the shared values beside them: the one way the window and the batch ask.
EncodingJobRequest MakeJobRequest(const Settings &settings, const SharedValues &shared,
                                  const QString &input, const QString &output);

enum class JobOutcome
{
    Succeeded,
    // The engine failed, or left no output of at least 2 bytes.
    Failed, // message says why: the tool, how it ended, its first error line
    // A tool could not be written out; message says why.
    ExtractionFailed,
    // Stopped on request before the job ended.
    Stopped
};

struct EncodingJobResult
{
    JobOutcome outcome = JobOutcome::Failed;
    UserText message;
    QString outputFile;
    qint64 outputSize = 0;
    // Succeeded, but not quite as asked: a short output, metadata not added.
    QList<UserText> warnings;
};

class EncodingJob : public QObject
{
    Q_OBJECT
public:
    enum class Stage
    {
        Idle,
        ExtractingEngine,
        Engine,
        ExtractingInjector,
        Injector,
        CheckingOutput
    };
    Q_ENUM(Stage)

    using RunnerFactory = std::function<std::unique_ptr<ProcessRunner>()>;

    // Tools are written into tempDir, which must outlive the job.
    explicit EncodingJob(PrivateFolder &tempDir, QObject *parent = nullptr);
    ~EncodingJob() override;

    // Unset or null: each tool runs as a real ChildProcessRunner.
    void setRunnerFactory(RunnerFactory factory);
    // Jobs that run side by side share the tools written out; by default a job
    // has its own, written out once for all its runs.
    void setToolFiles(std::shared_ptr<ToolFiles> tools);

    // Ignored while a job runs. finished may come before start returns.
    void start(const EncodingJobRequest &request);
    // Stops the running tool, or the job at its next stage; it ends Stopped.
    void stop();
    bool isRunning() const { return m_stage != Stage::Idle; }
    Stage stage() const { return m_stage; }

    // The last job's options, and the command line of the tool started last.
    const QString &commandOptions() const { return m_commandOptions; }
    const QString &commandLine() const { return m_commandLine; }

signals:
    void started();
    void stageChanged(EncodingJob::Stage stage);
    // A tool has been started; the console shows it and talks to its runner.
    void toolStarted(ProcessRunner *runner, const QString &toolName, const QString &fileName,
                     const QString &commandLine);
    // The engine's progress lines, read.
    void progress(const vexo::EngineProgress &progress);
    // The running tool's text for the console.
    void consoleText(const QString &text);
    void finished(const EncodingJobResult &result);

private:
    // Moves to stage; false when a stop was asked for, and the job has ended.
    bool enterStage(Stage stage);
    // The tool's path in the temporary folder, or empty after ending the job.
    QString extract(const char *name);
    void runTool(const QString &program, const QStringList &arguments, const QString &toolName);
    void onToolFinished(bool success, int exitCode);
    void readToolText(const QString &text);
    // Keeps the first line of the running tool's text that tells what went wrong.
    void scanToolLines(const QString &text);
    void checkOutput();
    void finish(JobOutcome outcome, const UserText &message = {});

    std::shared_ptr<ToolFiles> m_tools;
    RunnerFactory m_runnerFactory;
    std::unique_ptr<ProcessRunner> m_runner;
    EncodingJobRequest m_request;
    Stage m_stage = Stage::Idle;
    bool m_stopRequested = false;
    QString m_commandOptions;
    QString m_commandLine;
    QString m_toolName;
    QString m_toolTextPending; // the running tool's text after its last line end
    QString m_toolErrorLine;   // the first line that tells what went wrong
    EngineProgress m_lastProgress;
    QList<UserText> m_warnings;
};

} // namespace vexo
