#include "core/batch/batch_runner.h"

#include "core/encoding/encoding_job.h"
#include "core/encoding/job_rules.h"
#include "core/encoding/result_text.h"
#include "core/lang/messages.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace vexo {

int BatchExitCode(const BatchTally &tally, int stopSignal)
{
    if (stopSignal > 0)
        return 128 + stopSignal;
    return tally.skipped > 0 || tally.failed > 0 || tally.notDone > 0 ? 1 : 0;
}

BatchRunner::BatchRunner(const BatchSettings &settings, const QList<BatchItem> &items,
                         bool overwrite, PrivateFolder &tempDir, QObject *parent)
    : QObject(parent), m_settings(settings), m_items(items), m_overwrite(overwrite),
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
        emit toolText(text);
    });
    connect(m_job, &EncodingJob::toolStarted, this,
            [this](ProcessRunner *runner, const QString &toolName, const QString &,
                   const QString &commandLine) {
                emit toolStarted(commandLine);
                if (toolName != QLatin1String("ffmpeg"))
                    return;
                // The engine asks before replacing a file that appeared since the
                // check; the answer is the batch's choice, given in advance.
                const QString answer = m_overwrite ? QStringLiteral("y") : QStringLiteral("n");
                QTimer::singleShot(0, runner, [runner, answer] { runner->sendLine(answer); });
                connect(runner, &ProcessRunner::progressLine, this,
                        &BatchRunner::engineProgressLine);
            });
    connect(m_job, &EncodingJob::progress, this, [this](const vexo::EngineProgress &progress) {
        emit itemProgress(m_current, progress);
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
    emit itemDone(m_current, text, problem);
}

void BatchRunner::next()
{
    const Language language = m_settings.language;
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
            report(MessageText(MessageId::BatchFailed, language).arg(MessageText(why, language)),
                   true);
            ++m_tally.failed;
            continue;
        }
        if (!m_overwrite && QFileInfo::exists(item.output)) {
            report(MessageText(MessageId::BatchSkipped, language).arg(item.output), true);
            ++m_tally.skipped;
            continue;
        }
        break;
    }
    const BatchItem &item = m_items[m_current];
    emit itemStarted(m_current);
    m_lastToolLine.clear();
    m_pendingToolText.clear();
    m_job->start(MakeJobRequest(m_settings.settings, m_settings.shared, item.input, item.output));
}

void BatchRunner::onJobFinished(const EncodingJobResult &result)
{
    const Language language = m_settings.language;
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
        report(MessageText(MessageId::BatchConverted, language)
                   .arg(result.outputFile, FormatFileSize(result.outputSize)),
               false);
        break;
    case JobOutcome::Failed: {
        if (!m_pendingToolText.trimmed().isEmpty())
            m_lastToolLine = m_pendingToolText.trimmed();
        const QString why = m_lastToolLine.isEmpty() ? JobErrorMessage(language) : m_lastToolLine;
        report(MessageText(MessageId::BatchFailed, language).arg(why), true);
        ++m_tally.failed;
        break;
    }
    case JobOutcome::ExtractionFailed:
        report(MessageText(MessageId::BatchFailed, language).arg(result.message.text(language)),
               true);
        ++m_tally.failed;
        break;
    case JobOutcome::Stopped:
        report(MessageText(MessageId::BatchStopped, language), true);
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
    const Language language = m_settings.language;
    // Files never started because of a stop are named, so the user knows what is left.
    for (m_current = firstNotStarted; m_current < m_items.size(); ++m_current) {
        report(MessageText(MessageId::BatchNotDone, language), true);
        ++m_tally.notDone;
    }
    emit finished(BatchExitCode(m_tally, m_stopSignal));
}

} // namespace vexo
