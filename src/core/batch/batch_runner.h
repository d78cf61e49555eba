// Runs a planned batch, several files at once when asked, one encoding job
// per running file, and tells how it goes file by file, for a console or a
// window to show.
#pragma once

#include "core/batch/batch_plan.h"
#include "core/lang/messages.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>
#include <vexo/engine_progress.h>

namespace vexo {

class EncodingJob;
class ProcessRunner;
class PrivateFolder;
class ToolFiles;
struct EncodingJobResult;

// At most this many files at once: more only shares the same cores thinner.
inline constexpr int kMaxBatchJobs = 32;

// How many files at once fill this machine: one per core the program may use.
// A single encoder of a batch's size leaves part of a second core idle, so
// two files on two cores finish sooner; a third only adds switching.
int DefaultBatchJobs();

struct BatchTally
{
    int converted = 0;
    int skipped = 0;
    int failed = 0;
    int notDone = 0; // the file stopped and the ones after it

    bool operator==(const BatchTally &) const = default;
};

// 0 when every file converted, 1 when any failed or was skipped, and
// 128 + the signal when a signal stopped the batch.
int BatchExitCode(const BatchTally &tally, int stopSignal);

class BatchRunner : public QObject
{
    Q_OBJECT
public:
    // `overwrite`: an output that exists is replaced; else its file is skipped.
    BatchRunner(const BatchSettings &settings, const QList<BatchItem> &items, bool overwrite,
                PrivateFolder &tempDir, QObject *parent = nullptr);
    ~BatchRunner() override;

    // Tests play the tools with stand-ins; unset, the real tools run.
    void setRunnerFactory(std::function<std::unique_ptr<ProcessRunner>()> factory);

    // The text of a file skipped because its output exists (%1: the output);
    // the command line's names the option that replaces it.
    void setSkipMessage(MessageId message) { m_skipMessage = message; }

    // How many files run at once (1 to kMaxBatchJobs; 1 unless set). Before start().
    void setJobCount(int jobs);
    int jobCount() const { return m_jobCount; }

    void start();
    // Stops every running conversion; the files not started are not done. A
    // file whose engine has finished is let finish: only its injector is left.
    void stop(int signal);
    // A stop already under way that stop() has not heard of yet: Ctrl-C
    // reaches the engine too, which may end before the batch hears of it.
    void setPendingStop(std::function<int()> pendingStop)
    {
        m_pendingStop = std::move(pendingStop);
    }

    const BatchSettings &settings() const { return m_settings; }
    const QList<BatchItem> &items() const { return m_items; }
    const BatchTally &tally() const { return m_tally; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }

signals:
    // The file at `index` of items() is about to be converted. Files start in
    // the order given, but with several at once they end in any order.
    void itemStarted(qsizetype index);
    // How far the engine is with that file.
    void itemProgress(qsizetype index, const vexo::EngineProgress &progress);
    // What became of the file at `index`; `problem` when it was not converted.
    // Comes as soon as known, so not in the order given when several run.
    void itemDone(qsizetype index, const QString &text, bool problem);
    // A tool starts for the file at `index`, with this command line.
    void toolStarted(qsizetype index, const QString &commandLine);
    // The tools' own text as it comes, for the file at `index`.
    void toolText(qsizetype index, const QString &text);
    // One of the engine's plain progress lines, for the file at `index`.
    void engineProgressLine(qsizetype index, const QString &line);
    // Every file is dealt with; tally() is final.
    void finished(int exitCode);

private:
    // One running file and its job.
    struct Slot
    {
        EncodingJob *job = nullptr;
        qsizetype index = -1; // -1: free
    };

    Slot &makeSlot();
    // Starts files until the job count is reached, and ends the batch when all is done.
    void fill();
    // The next file to convert, after reporting the ones that cannot be; -1 when none.
    qsizetype takeNextItem();
    void onJobFinished(Slot &slot, const EncodingJobResult &result);
    void finish();

    BatchSettings m_settings;
    QList<BatchItem> m_items;
    bool m_overwrite;
    MessageId m_skipMessage = MessageId::BatchSkipped;
    PrivateFolder &m_tempDir;
    std::shared_ptr<ToolFiles> m_tools;
    std::function<std::unique_ptr<ProcessRunner>()> m_runnerFactory;
    int m_jobCount = 1;
    std::vector<std::unique_ptr<Slot>> m_slots;
    qsizetype m_nextItem = 0;
    int m_running = 0;
    BatchTally m_tally;
    int m_stopSignal = 0;
    std::function<int()> m_pendingStop;
    bool m_done = false;
    QElapsedTimer m_clock;
};

} // namespace vexo
