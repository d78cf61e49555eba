// Runs a planned batch file by file on the window's own encoding job, and
// tells how it goes file by file, for a console or a window to show.
#pragma once

#include "core/batch/batch_plan.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <vexo/engine_progress.h>

namespace vexo {

class EncodingJob;
class ProcessRunner;
class PrivateFolder;
struct EncodingJobResult;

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

    void start();
    // Stops the running conversion; the files after it are not done. A file
    // whose engine has finished is let finish: only its injector is left.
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
    // The file at `index` of items() is about to be converted.
    void itemStarted(qsizetype index);
    // How far the engine is with that file.
    void itemProgress(qsizetype index, const vexo::EngineProgress &progress);
    // What became of the file at `index`; `problem` when it was not converted.
    void itemDone(qsizetype index, const QString &text, bool problem);
    // A tool starts, with this command line.
    void toolStarted(const QString &commandLine);
    // The tools' own text as it comes.
    void toolText(const QString &text);
    // One of the engine's plain progress lines.
    void engineProgressLine(const QString &line);
    // Every file is dealt with; tally() is final.
    void finished(int exitCode);

private:
    void next();
    void onJobFinished(const EncodingJobResult &result);
    void report(const QString &text, bool problem);
    void finish(qsizetype firstNotStarted);

    BatchSettings m_settings;
    QList<BatchItem> m_items;
    bool m_overwrite;
    EncodingJob *m_job;
    qsizetype m_current = -1;
    QString m_lastToolLine;
    QString m_pendingToolText;
    BatchTally m_tally;
    int m_stopSignal = 0;
    std::function<int()> m_pendingStop;
    bool m_done = false;
    QElapsedTimer m_clock;
};

} // namespace vexo
