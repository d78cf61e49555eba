/*
 * Runs a planned batch on a pool of encoding jobs, up to the job count at once, and tallies each
 * file's outcome. start fills the pool, and each finished job queues fill again. fill reuses free
 * slots, fails or skips unusable inputs without running them, and calls finish once nothing runs
 * and either every item is taken or a stop has come. stop halts running engines and keeps fill
 * from starting more. finish counts the untouched rest as not done and reports the exit code.
 */
#include "core/batch/batch_runner.h"

#include "core/encoding/encoding_job.h"
#include "core/encoding/job_rules.h"
#include "core/encoding/result_text.h"
#include "core/encoding/tool_files.h"
#include "core/lang/messages.h"

#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <sched.h>

namespace vexo {

int BatchExitCode(const BatchTally &tally, int stopSignal)
{
    // A stop by signal gives 128 + signal, so SIGINT's 2 gives 130. Otherwise any file not
    // converted makes the code 1.
    if (stopSignal > 0)
        return 128 + stopSignal;
    return tally.skipped > 0 || tally.failed > 0 || tally.notDone > 0 ? 1 : 0;
}

int DefaultBatchJobs()
{
    // The cores this process may run on (taskset, a container's CPU set), not all the machine's.
    int cores = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cores = CPU_COUNT(&set);
    // If the affinity call fails or gives nothing, Qt's thread estimate is used. Either way the
    // result lies from 1 to kMaxBatchJobs.
    if (cores <= 0)
        cores = QThread::idealThreadCount();
    return qBound(1, cores, kMaxBatchJobs);
}

// A single ToolFiles in the private folder is shared by every job the runner makes.
BatchRunner::BatchRunner(const BatchSettings &settings, const QList<BatchItem> &items,
                         bool overwrite, PrivateFolder &tempDir, QObject *parent)
    : QObject(parent), m_settings(settings), m_items(items), m_overwrite(overwrite),
      m_tempDir(tempDir), m_tools(std::make_shared<ToolFiles>(tempDir))
{}

BatchRunner::~BatchRunner()
{
    // The jobs' connections name their slots, which go before the children do.
    for (const auto &slot : m_slots)
        delete slot->job;
}

void BatchRunner::setRunnerFactory(std::function<std::unique_ptr<ProcessRunner>()> factory)
{
    m_runnerFactory = std::move(factory);
    // Slots made later pick up the factory in makeSlot.
    for (const auto &slot : m_slots)
        slot->job->setRunnerFactory(m_runnerFactory);
}

void BatchRunner::setJobCount(int jobs)
{
    m_jobCount = qBound(1, jobs, kMaxBatchJobs);
}

BatchRunner::Slot &BatchRunner::makeSlot()
{
    // Each Slot lives on the heap, so its address stays fixed when m_slots grows, as the reference
    // captures below need.
    m_slots.push_back(std::make_unique<Slot>());
    Slot &slot = *m_slots.back();
    slot.job = new EncodingJob(m_tempDir, this);
    slot.job->setToolFiles(m_tools);
    slot.job->setRunnerFactory(m_runnerFactory);
    // The lambdas read slot.index when the signal arrives, because a slot is reused for later
    // items.
    connect(slot.job, &EncodingJob::finished, this,
            [this, &slot](const EncodingJobResult &result) { onJobFinished(slot, result); });
    connect(slot.job, &EncodingJob::consoleText, this,
            [this, &slot](const QString &text) { emit toolText(slot.index, text); });
    connect(slot.job, &EncodingJob::toolStarted, this,
            [this, &slot](ProcessRunner *runner, const QString &toolName, const QString &,
                          const QString &commandLine) {
                // The index is copied now, so this engine's progress lines stay tied to this item
                // even after the slot moves on.
                const qsizetype index = slot.index;
                emit toolStarted(index, commandLine);
                if (toolName != QLatin1String("ffmpeg"))
                    return;
                // The engine asks before replacing a file that appeared since the
                // check; the answer is the batch's choice, given in advance.
                const QString answer = m_overwrite ? QStringLiteral("y") : QStringLiteral("n");
                // The answer goes out from a zero timer on the runner, once control is back in the
                // event loop, not from inside this signal.
                QTimer::singleShot(0, runner, [runner, answer] { runner->sendLine(answer); });
                connect(
                    runner, &ProcessRunner::progressLine, this,
                    [this, index](const QString &line) { emit engineProgressLine(index, line); });
            });
    connect(slot.job, &EncodingJob::progress, this,
            [this, &slot](const vexo::EngineProgress &progress) {
                emit itemProgress(slot.index, progress);
            });
    return slot;
}

void BatchRunner::start()
{
    m_clock.start();
    fill();
}

void BatchRunner::stop(int signal)
{
    // A second stop, or one after the batch has ended, changes nothing, so the first signal is the
    // one reported.
    if (m_stopSignal || m_done)
        return;
    m_stopSignal = signal;
    for (const auto &slot : m_slots) {
        // Only jobs that are extracting or running the engine are told to stop. fill starts
        // nothing new while m_stopSignal is set.
        const EncodingJob::Stage stage = slot->job->stage();
        if (stage == EncodingJob::Stage::ExtractingEngine || stage == EncodingJob::Stage::Engine)
            slot->job->stop();
    }
    // With nothing running, no job's end will come to close the batch.
    if (m_running == 0)
        QTimer::singleShot(0, this, &BatchRunner::fill);
}

qsizetype BatchRunner::takeNextItem()
{
    const Language language = m_settings.language;
    // Walks forward past inputs that cannot run, reporting each at once, and returns -1 when none
    // is left. m_nextItem never goes back, so each item is reported once.
    while (m_nextItem < m_items.size()) {
        const qsizetype index = m_nextItem++;
        const BatchItem &item = m_items[index];
        const QFileInfo input(item.input);
        if (!input.exists() || input.isDir()) {
            const MessageId why =
                input.isDir() ? MessageId::BatchIsFolder : MessageId::BatchNoSuchFile;
            ++m_tally.failed;
            emit itemDone(
                index,
                MessageText(MessageId::BatchFailed, language).arg(MessageText(why, language)),
                true);
            continue;
        }
        // Without overwrite, an existing output is skipped, not failed. The input is checked
        // first, so a missing input counts as failed even if its output exists.
        if (!m_overwrite && QFileInfo::exists(item.output)) {
            ++m_tally.skipped;
            emit itemDone(index, MessageText(m_skipMessage, language).arg(item.output), true);
            continue;
        }
        return index;
    }
    return -1;
}

void BatchRunner::fill()
{
    while (!m_done && !m_stopSignal && m_running < m_jobCount) {
        const qsizetype index = takeNextItem();
        if (index < 0)
            break;
        // A free slot has index -1. A new slot is made only when none is free.
        Slot *slot = nullptr;
        for (const auto &candidate : m_slots) {
            if (candidate->index < 0) {
                slot = candidate.get();
                break;
            }
        }
        if (!slot)
            slot = &makeSlot();
        slot->index = index;
        ++m_running;
        emit itemStarted(index);
        const BatchItem &item = m_items[index];
        slot->job->start(
            MakeJobRequest(m_settings.settings, m_settings.shared, item.input, item.output));
    }
    // The batch ends only when nothing is running, either after a stop or once every item has been
    // taken.
    if (m_running == 0 && (m_stopSignal || m_nextItem >= m_items.size()))
        finish();
}

void BatchRunner::onJobFinished(Slot &slot, const EncodingJobResult &result)
{
    const Language language = m_settings.language;
    const qsizetype index = slot.index;
    JobOutcome outcome = result.outcome;
    // m_pendingStop, when set, gives a nonzero signal if an interrupt has arrived. It is asked
    // only while the batch is not already stopping and only when this job did not itself end
    // stopped. A failure then counts as not done.
    if (outcome != JobOutcome::Stopped && !m_stopSignal && m_pendingStop) {
        // Ctrl-C reached this file's tools first; the others are stopped here too. A file
        // the engine finished stays converted, with what the stop cut short told.
        if (const int signal = m_pendingStop()) {
            stop(signal);
            if (outcome == JobOutcome::Failed)
                outcome = JobOutcome::Stopped;
        }
    }
    QString text;
    switch (outcome) {
    case JobOutcome::Succeeded:
        ++m_tally.converted;
        text = MessageText(MessageId::BatchConverted, language)
                   .arg(result.outputFile, FormatFileSize(result.outputSize));
        for (const UserText &warning : result.warnings)
            text += QStringLiteral("; ") + warning.text(language);
        break;
    case JobOutcome::Failed: {
        // The tool that failed, how it ended and its first error line.
        const QString why =
            result.message.isEmpty() ? JobErrorMessage(language) : result.message.text(language);
        text = MessageText(MessageId::BatchFailed, language).arg(why);
        ++m_tally.failed;
        break;
    }
    case JobOutcome::ExtractionFailed:
        text = MessageText(MessageId::BatchFailed, language).arg(result.message.text(language));
        ++m_tally.failed;
        break;
    case JobOutcome::Stopped:
        text = MessageText(MessageId::BatchStopped, language);
        ++m_tally.notDone;
        break;
    }
    // The slot is freed before fill runs, so it can take the next item.
    slot.index = -1;
    --m_running;
    // The flag marks every outcome except a conversion.
    emit itemDone(index, text, outcome != JobOutcome::Succeeded);
    // Queued: the job is still inside its own signal.
    QTimer::singleShot(0, this, &BatchRunner::fill);
}

void BatchRunner::finish()
{
    // fill can reach this more than once; only the first call counts the rest and emits finished.
    if (m_done)
        return;
    m_done = true;
    const Language language = m_settings.language;
    // Files never started because of a stop are named, so the user knows what is left.
    for (; m_nextItem < m_items.size(); ++m_nextItem) {
        ++m_tally.notDone;
        emit itemDone(m_nextItem, MessageText(MessageId::BatchNotDone, language), true);
    }
    // After a SIGINT stop the code is 130, whatever the tally.
    emit finished(BatchExitCode(m_tally, m_stopSignal));
}

} // namespace vexo
