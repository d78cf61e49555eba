#include "core/batch/batch_runner.h"

#include "core/encoding/encoding_job.h"
#include "core/encoding/job_rules.h"
#include "core/encoding/result_text.h"
#include "core/lang/messages.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vexo {

BatchConsole::BatchConsole(std::FILE *out, std::FILE *err, bool terminal)
    : m_out(out), m_err(err), m_terminal(terminal)
{}

int BatchConsole::width() const
{
    winsize size{};
    if (ioctl(fileno(m_out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 0;
}

void BatchConsole::live(const QString &line)
{
    if (!m_terminal)
        return;
    std::fputs(("\r" + line + "\033[K").toLocal8Bit().constData(), m_out);
    std::fflush(m_out);
    m_liveShown = true;
}

void BatchConsole::clearLive()
{
    if (!m_liveShown)
        return;
    std::fputs("\r\033[K", m_out);
    std::fflush(m_out);
    m_liveShown = false;
}

void BatchConsole::line(const QString &text)
{
    clearLive();
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), m_out);
    std::fflush(m_out);
}

void BatchConsole::problem(const QString &text)
{
    clearLive();
    std::fflush(m_out);
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), m_err);
    std::fflush(m_err);
}

void BatchConsole::toolText(const QString &text)
{
    clearLive();
    std::fputs(text.toLocal8Bit().constData(), m_err);
    std::fflush(m_err);
}

BatchRunner::BatchRunner(const LaunchCommand &command, const BatchSettings &settings,
                         const QList<BatchItem> &items, BatchConsole &console, TempDir &tempDir,
                         QObject *parent)
    : QObject(parent), m_command(command), m_settings(settings), m_items(items), m_console(console),
      m_job(new EncodingJob(tempDir, this))
{
    connect(m_job, &EncodingJob::finished, this, &BatchRunner::onJobFinished);
    connect(m_job, &EncodingJob::consoleText, this, [this](const QString &text) {
        // The last line the tools wrote says why a file failed.
        m_pendingToolText += text;
        const QStringList lines =
            m_pendingToolText.split(QRegularExpression(QStringLiteral("[\r\n]")));
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (!lines[i].trimmed().isEmpty())
                m_lastToolLine = lines[i].trimmed();
        }
        m_pendingToolText = lines.last();
        if (m_command.verbosity == Verbosity::Verbose)
            m_console.toolText(text);
    });
    connect(m_job, &EncodingJob::toolStarted, this,
            [this](ProcessRunner *runner, const QString &toolName, const QString &,
                   const QString &commandLine) {
                if (m_command.verbosity == Verbosity::Verbose)
                    m_console.line(commandLine);
                if (toolName != QLatin1String("ffmpeg"))
                    return;
                // The engine asks before replacing a file that appeared since the
                // check; the answer is the batch's choice, given in advance.
                const QString answer =
                    m_command.overwrite ? QStringLiteral("y") : QStringLiteral("n");
                QTimer::singleShot(0, runner, [runner, answer] { runner->sendLine(answer); });
                connect(runner, &ProcessRunner::progressLine, this, [this](const QString &line) {
                    if (m_command.verbosity == Verbosity::Quiet || m_console.isTerminal())
                        return;
                    m_console.line(line);
                });
            });
    connect(m_job, &EncodingJob::progress, this, [this](const vexo::EngineProgress &progress) {
        if (m_command.verbosity == Verbosity::Quiet || progress.end)
            return;
        m_console.live(LiveLine(int(m_current + 1), int(m_items.size()), m_items[m_current].input,
                                progress, m_settings.french, m_console.width()));
    });
}

BatchRunner::~BatchRunner() = default;

void BatchRunner::setRunnerFactory(std::function<std::unique_ptr<ProcessRunner>()> factory)
{
    m_job->setRunnerFactory(std::move(factory));
}

void BatchRunner::start()
{
    m_clock.start();
    next();
}

void BatchRunner::stop(int signal)
{
    if (m_stopSignal || m_done)
        return;
    m_stopSignal = signal;
    const EncodingJob::Stage stage = m_job->stage();
    if (stage == EncodingJob::Stage::ExtractingEngine || stage == EncodingJob::Stage::Engine)
        m_job->stop();
}

void BatchRunner::report(const QString &text, bool problem)
{
    const QString line =
        ItemLabel(int(m_current + 1), int(m_items.size()), m_items[m_current].input) +
        QStringLiteral("  ") + text;
    if (problem)
        m_console.problem(line);
    else if (m_command.verbosity != Verbosity::Quiet)
        m_console.line(line);
}

void BatchRunner::next()
{
    const bool french = m_settings.french;
    for (;;) {
        ++m_current;
        if (m_current >= m_items.size() || m_stopSignal) {
            finish(m_current);
            return;
        }
        const BatchItem &item = m_items[m_current];
        const QFileInfo input(item.input);
        if (!input.exists() || input.isDir()) {
            const MessageId why =
                input.isDir() ? MessageId::BatchIsFolder : MessageId::BatchNoSuchFile;
            report(MessageText(MessageId::BatchFailed, french).arg(MessageText(why, french)), true);
            ++m_tally.failed;
            continue;
        }
        if (!m_command.overwrite && QFileInfo::exists(item.output)) {
            report(MessageText(MessageId::BatchSkipped, french).arg(item.output), true);
            ++m_tally.skipped;
            continue;
        }
        break;
    }
    const BatchItem &item = m_items[m_current];
    if (m_command.verbosity != Verbosity::Quiet) {
        const QString label = ItemLabel(int(m_current + 1), int(m_items.size()), item.input);
        if (m_console.isTerminal())
            m_console.live(label);
        else
            m_console.line(label);
    }
    m_lastToolLine.clear();
    m_pendingToolText.clear();
    m_job->start(MakeJobRequest(m_settings.settings, m_settings.shared, item.input, item.output));
}

void BatchRunner::onJobFinished(const EncodingJobResult &result)
{
    const bool french = m_settings.french;
    JobOutcome outcome = result.outcome;
    if (outcome == JobOutcome::Failed && !m_stopSignal && m_pendingStop) {
        if (const int signal = m_pendingStop()) {
            m_stopSignal = signal;
            outcome = JobOutcome::Stopped;
        }
    }
    switch (outcome) {
    case JobOutcome::Succeeded:
        ++m_tally.converted;
        report(MessageText(MessageId::BatchConverted, french)
                   .arg(result.outputFile, FormatFileSize(result.outputSize)),
               false);
        break;
    case JobOutcome::Failed: {
        if (!m_pendingToolText.trimmed().isEmpty())
            m_lastToolLine = m_pendingToolText.trimmed();
        const QString why = m_lastToolLine.isEmpty() ? JobErrorMessage(french) : m_lastToolLine;
        report(MessageText(MessageId::BatchFailed, french).arg(why), true);
        ++m_tally.failed;
        break;
    }
    case JobOutcome::ExtractionFailed:
        report(MessageText(MessageId::BatchFailed, french).arg(result.message.text(french)), true);
        ++m_tally.failed;
        break;
    case JobOutcome::Stopped:
        report(MessageText(MessageId::BatchStopped, french), true);
        ++m_tally.notDone;
        break;
    }
    // Queued: the job is still inside its own signal.
    QTimer::singleShot(0, this, &BatchRunner::next);
}

void BatchRunner::finish(qsizetype firstNotStarted)
{
    if (m_done)
        return;
    m_done = true;
    const bool french = m_settings.french;
    // Files never started because of a stop are named, so the user knows what is left.
    for (m_current = firstNotStarted; m_current < m_items.size(); ++m_current) {
        report(MessageText(MessageId::BatchNotDone, french), true);
        ++m_tally.notDone;
    }
    if (m_command.verbosity != Verbosity::Quiet)
        m_console.line(SummaryLine(m_tally, m_clock.elapsed(), french));
    emit finished(BatchExitCode(m_tally, m_stopSignal));
}

} // namespace vexo
