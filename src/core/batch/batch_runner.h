// Runs a planned batch file by file on the window's own encoding job, and
// tells the user how it goes: a line redrawn in place on a terminal, the
// engine's plain progress lines elsewhere, one line per file, a summary.
#pragma once

#include "cli/batch_report.h"
#include "cli/launch_command.h"
#include "core/batch/batch_plan.h"

#include <QElapsedTimer>
#include <QObject>
#include <cstdio>
#include <functional>
#include <memory>

namespace vexo {

class EncodingJob;
class ProcessRunner;
class PrivateFolder;
struct EncodingJobResult;

// Where the batch writes: standard output for the report, standard error for
// problems and the tools' own text.
class BatchConsole
{
public:
    // `terminal`: standard output is one, so the file's line is redrawn in place.
    BatchConsole(std::FILE *out, std::FILE *err, bool terminal);

    bool isTerminal() const { return m_terminal; }
    // The columns of the terminal; 0 when unknown.
    int width() const;
    // Replaces the line in place (terminal only).
    void live(const QString &line);
    void line(const QString &text);
    void problem(const QString &text);
    // The tools' text as it comes.
    void toolText(const QString &text);

private:
    void clearLive();

    std::FILE *m_out;
    std::FILE *m_err;
    bool m_terminal;
    bool m_liveShown = false;
};

class BatchRunner : public QObject
{
    Q_OBJECT
public:
    BatchRunner(const LaunchCommand &command, const BatchSettings &settings,
                const QList<BatchItem> &items, BatchConsole &console, PrivateFolder &tempDir,
                QObject *parent = nullptr);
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

signals:
    void finished(int exitCode);

private:
    void next();
    void onJobFinished(const EncodingJobResult &result);
    void report(const QString &text, bool problem);
    void finish(qsizetype firstNotStarted);

    LaunchCommand m_command;
    BatchSettings m_settings;
    QList<BatchItem> m_items;
    BatchConsole &m_console;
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
