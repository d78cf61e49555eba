// The encoding job behind "Encode Now !": the checks before it, the busy
// state, the console of its tools, the progress block and line, and the
// result line that plays the new file. Several files chosen at once run as a
// batch through the same busy state, console and progress line.
#pragma once

#include "core/batch/batch_report.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vexo/engine_progress.h>

class QLabel;
class QTimer;
class QWidget;

namespace vexo {

class BatchRunner;
class ClickLabel;
class ConsoleWindow;
class EncodingJob;
class FileNameFields;
class SettingsModel;
class WindowControls;
class WindowServices;
struct EncodingJobResult;
struct EngineProgress;

class JobPanel : public QObject
{
    Q_OBJECT
public:
    JobPanel(WindowControls &controls, SettingsModel &model, WindowServices &services,
             FileNameFields &names, QObject *parent = nullptr);

    // Starts a job with the names and settings shown, as "Encode Now !" does.
    void startEncoding();
    // Converts every one of `inputs` with the settings shown, several at once,
    // each output beside its input or, when `outputFolder` is given, in it.
    void startBatch(const QStringList &inputs, const QString &outputFolder);
    // A job or a batch runs.
    bool isBusy() const { return m_busy; }
    // Hides the last job's result.
    void clearResult();
    // The file the result line names; empty without one.
    const QString &resultFile() const { return m_resultFile; }
    // The last job's options and the command line of the child run last.
    const QString &commandOptions() const;
    const QString &commandLine() const;
    ConsoleWindow &console() { return *m_console; }
    // The window closes: a running job stops without a word, its console closes.
    void closeDown();

signals:
    // A job succeeded (`file` is its output) or the result was cleared (empty).
    void resultChanged(const QString &file);

private:
    // The job has finished: the window is idle again and tells how it went.
    void showOutcome(const EncodingJobResult &result);
    // The batch has finished: the summary, naming the files not converted.
    void showBatchOutcome();
    // Stops the job or the batch that runs, as closing the console asks.
    void stopRunning();
    // The progress line and title from the batch's running files.
    void showBatchProgress();
    void setBusy(bool busy);
    // This window or one of its own is the desktop's active window.
    bool windowIsActive() const;
    void showEngineProgress(const EngineProgress &progress);
    void moveProgressBlock();
    void playResult();

    SettingsModel &m_model;
    WindowServices &m_services;
    FileNameFields &m_names;
    ConsoleWindow *m_console;
    EncodingJob *m_job;
    QTimer *m_progressTimer;
    bool m_busy = false;
    bool m_closing = false;
    QString m_resultFile;

    // The batch that runs, the engine progress of its running files by their
    // place, how many files are dealt with, and the lines of those not converted.
    QPointer<BatchRunner> m_batch;
    QMap<qsizetype, EngineProgress> m_batchRunning;
    int m_batchDone = 0;
    QMap<qsizetype, QString> m_batchProblems;
    LabelledToolText m_batchText;

    ClickLabel *m_encodeButton;
    QLabel *m_busyLabel;
    QWidget *m_progressTrack;
    QWidget *m_progressBlock;
    QLabel *m_progressLabel;
    ClickLabel *m_playIcon;
    ClickLabel *m_resultLine;
};

} // namespace vexo
