/*
 * Moves a job through its stages in order: extract the engine, run it, extract and run the
 * injector if it applies, then check the output. Each next step is taken from the previous tool's
 * finished signal, so the chain runs on the event loop. Every stage change goes through
 * enterStage, where a stop asked between tools is honoured. Success is emitted from checkOutput
 * and every other ending from finish, and both reset the stage to Idle so the job can start again.
 * Processes come from the factory or are ChildProcessRunners, and tool files come from a ToolFiles
 * that may be shared.
 */
#include "core/encoding/encoding_job.h"

#include "core/encoding/child_process_runner.h"
#include "core/encoding/job_rules.h"
#include "core/encoding/option_string.h"
#include "core/encoding/tool_files.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vexo {

EncodingJobRequest MakeJobRequest(const Settings &settings, const SharedValues &shared,
                                  const QString &input, const QString &output)
{
    EncodingJobRequest request;
    request.input = input;
    request.output = output;
    request.settings = settings;
    request.padColorHex = shared.PadColorHex;
    request.metaDataEnabled = shared.MetaDataEnabled;
    return request;
}

EncodingJob::EncodingJob(PrivateFolder &tempDir, QObject *parent)
    : QObject(parent), m_tools(std::make_shared<ToolFiles>(tempDir))
{}

// The job disconnects from the runner so that signals the runner sends while it shuts down never
// reach this half-destroyed job.
EncodingJob::~EncodingJob()
{
    // A runner still running is ended by its own destructor.
    if (m_runner)
        m_runner->disconnect(this);
}

void EncodingJob::setRunnerFactory(RunnerFactory factory)
{
    m_runnerFactory = std::move(factory);
}

void EncodingJob::setToolFiles(std::shared_ptr<ToolFiles> tools)
{
    // A null pointer is ignored, and the job keeps the tools it already had.
    if (tools)
        m_tools = std::move(tools);
}

void EncodingJob::start(const EncodingJobRequest &request)
{
    if (isRunning())
        return;
    m_request = request;
    m_stopRequested = false;
    m_lastProgress = {};
    m_warnings.clear();
    // The stage leaves Idle before started is emitted, so isRunning is already true in slots
    // connected to started.
    m_stage = Stage::ExtractingEngine;
    emit started();

    // This catches a stop asked from a slot of started or stageChanged, before any tool runs.
    if (!enterStage(Stage::ExtractingEngine))
        return;
    const QString engine = extract("ffmpeg");
    // An empty path means extract has already ended the job.
    if (engine.isEmpty())
        return;
    // With CheckBoxEdit set, the user's edited line replaces the options built from the settings.
    m_commandOptions = JobCommandOptions(BuildOptions(request.settings, request.padColorHex),
                                         request.settings.CheckBoxEdit, request.settings.EditLine);
    m_commandLine = EngineCommandLine(engine, request.input, m_commandOptions, request.output);
    if (!enterStage(Stage::Engine))
        return;
    runTool(engine, EngineArguments(request.input, m_commandOptions, request.output),
            QStringLiteral("ffmpeg"));
}

void EncodingJob::stop()
{
    if (!isRunning())
        return;
    // If no tool is running, the flag is acted on at the next enterStage or onToolFinished.
    m_stopRequested = true;
    if (m_runner && m_runner->isRunning())
        m_runner->stop();
}

bool EncodingJob::enterStage(Stage stage)
{
    m_stage = stage;
    emit stageChanged(stage);
    if (m_stopRequested) {
        finish(JobOutcome::Stopped);
        return false;
    }
    return true;
}

QString EncodingJob::extract(const char *name)
{
    const Result<QString> written = m_tools->path(QString::fromLatin1(name));
    if (!written) {
        finish(JobOutcome::ExtractionFailed, written.error());
        return {};
    }
    return written.value();
}

void EncodingJob::runTool(const QString &program, const QStringList &arguments,
                          const QString &toolName)
{
    // The runner of the tool before may be the sender of the signal that got us here.
    if (m_runner)
        m_runner.release()->deleteLater();
    // A factory that returns null also falls back to a real ChildProcessRunner.
    m_runner = m_runnerFactory ? m_runnerFactory() : nullptr;
    if (!m_runner)
        m_runner = std::make_unique<ChildProcessRunner>();
    ProcessRunner *runner = m_runner.get();
    m_toolName = toolName;
    m_toolTextPending.clear();
    m_toolErrorLine.clear();
    connect(runner, &ProcessRunner::output, this, &EncodingJob::readToolText);
    connect(runner, &ProcessRunner::progressLine, this, [this](const QString &line) {
        if (const auto p = vexo::parseEngineProgressLine(line.toStdString())) {
            // The end record is passed on but not stored, so m_lastProgress keeps the last timing
            // that the shortened-output check compares.
            if (!p->end)
                m_lastProgress = *p;
            emit progress(*p);
        }
    });
    connect(runner, &ProcessRunner::finished, this, &EncodingJob::onToolFinished);
    emit toolStarted(runner, toolName, m_request.output, m_commandLine);
    runner->start(program, arguments);
}

void EncodingJob::readToolText(const QString &text)
{
    emit consoleText(text);
    scanToolLines(text);
}

void EncodingJob::scanToolLines(const QString &text)
{
    m_toolTextPending += text;
    // Progress statistics end in a carriage return; they are lines too.
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    // Example: pending "abc\nerror: x\rpar" splits into "abc", "error: x" and "par". The first two
    // are scanned and "par" is kept as pending text.
    const QStringList lines = m_toolTextPending.split(lineEnd);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        // Only the first matching line is kept, since later errors usually follow from it.
        if (m_toolErrorLine.isEmpty() && IsToolErrorLine(line))
            m_toolErrorLine = line;
    }
    m_toolTextPending = lines.last();
}

void EncodingJob::onToolFinished(bool success, int exitCode)
{
    // A stop asked for wins over whatever the tool reported.
    if (m_stopRequested) {
        finish(JobOutcome::Stopped);
        return;
    }
    if (!success) {
        // The injector leaves the file as the engine wrote it: the video is
        // there and plays, only its metadata is missing.
        if (m_stage == Stage::Injector) {
            m_warnings.append({MessageId::JobMetaDataNotAdded, {}});
            checkOutput();
        } else if (m_stage == Stage::Engine) {
            // The text after the last line end is a line as well.
            scanToolLines(QStringLiteral("\n"));
            finish(JobOutcome::Failed, ToolFailure(m_toolName, exitCode, m_toolErrorLine));
        }
        return;
    }
    if (m_stage == Stage::Injector) {
        checkOutput();
        return;
    }
    // A finish that arrives in any other stage is ignored.
    if (m_stage != Stage::Engine)
        return;
    // If the injector does not apply, the engine's output is checked right away.
    if (!InjectorRuns(m_request.settings.CheckVideo, m_request.settings.ComboBoxVT,
                      m_request.metaDataEnabled, m_request.settings.CheckBoxMD)) {
        checkOutput();
        return;
    }
    if (!enterStage(Stage::ExtractingInjector))
        return;
    const QString injector = extract("tagstamp");
    if (injector.isEmpty())
        return;
    m_commandLine = InjectorCommandLine(injector, m_request.output);
    if (!enterStage(Stage::Injector))
        return;
    runTool(injector, InjectorArguments(m_request.output), QStringLiteral("tagstamp"));
}

void EncodingJob::checkOutput()
{
    if (!enterStage(Stage::CheckingOutput))
        return;
    // The name given to the engine is checked, whatever the window shows now.
    const QFileInfo result(m_request.output);
    // The output must exist and hold at least 2 bytes. The engine's success is passed as true
    // because it was already checked.
    if (!JobSucceeded(true, result.isFile(), result.size())) {
        finish(JobOutcome::Failed);
        return;
    }
    EncodingJobResult done;
    done.outcome = JobOutcome::Succeeded;
    done.outputFile = m_request.output;
    done.outputSize = result.size();
    done.warnings = m_warnings;
    // The shortened-output warning is put first, before the metadata warning.
    if (const auto shortened = ShortenedOutputWarning(m_lastProgress.time, m_lastProgress.duration))
        done.warnings.prepend(*shortened);
    // The job is set Idle before finished is emitted, so a slot can start the next job at once.
    m_stage = Stage::Idle;
    emit finished(done);
}

void EncodingJob::finish(JobOutcome outcome, const UserText &message)
{
    m_stage = Stage::Idle;
    EncodingJobResult result;
    result.outcome = outcome;
    result.message = message;
    result.outputFile = m_request.output;
    emit finished(result);
}

} // namespace vexo
