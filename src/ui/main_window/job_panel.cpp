/*
 * Runs the encoding of one file or of a batch and shows its progress and outcome in the main
 * window. startEncoding checks the names and starts the single EncodingJob; startBatch plans the
 * outputs, asks once about replacing files and starts a BatchRunner. Both go through setBusy,
 * which locks the name fields and the encode label, shows the progress track and starts a timer
 * that slides the progress block. Progress arrives as signals and is written to the label and the
 * window title. Outcomes arrive queued, clear the busy state, notify the desktop when another
 * window is active and end in a message box, unless closeDown has set m_closing.
 */
#include "ui/main_window/job_panel.h"

#include "core/batch/batch_plan.h"
#include "core/batch/batch_runner.h"
#include "core/encoding/encoding_job.h"
#include "core/encoding/job_rules.h"
#include "core/encoding/progress_text.h"
#include "core/encoding/result_text.h"
#include "core/lang/app_title.h"
#include "core/lang/line_breaks.h"
#include "core/lang/messages.h"
#include "core/settings/settings_model.h"
#include "ui/main_window/console_window.h"
#include "ui/main_window/desktop_notifier.h"
#include "ui/main_window/file_name_fields.h"
#include "ui/main_window/window_controls.h"
#include "ui/main_window/window_services.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <csignal>

namespace vexo {

namespace {

// At most `most` lines for a box, then "..." for the rest, so that it fits on
// the screen.
QString shownLines(const QStringList &lines, qsizetype most)
{
    // mid copes with a count beyond the list's size: with 3 lines and most 10 all 3 are kept and
    // no "..." is added; with 12 lines the first 10 are kept and "..." becomes the eleventh.
    QStringList shown = lines.mid(0, most);
    if (lines.size() > most)
        shown << QStringLiteral("...");
    return shown.join(QLatin1Char('\n'));
}

} // namespace

// The console is a child of the main window, while the job and the timer belong to this panel.
JobPanel::JobPanel(WindowControls &controls, SettingsModel &model, WindowServices &services,
                   FileNameFields &names, QObject *parent)
    : QObject(parent), m_model(model), m_services(services), m_names(names),
      m_console(new ConsoleWindow(services.window())),
      m_job(new EncodingJob(services.tempDir(), this)), m_progressTimer(new QTimer(this)),
      m_encodeButton(controls.control<ClickLabel>("Label4")),
      m_busyLabel(controls.control<QLabel>("Label5")),
      m_progressTrack(controls.control("PanelProgress")), m_progressBlock(controls.progressBlock()),
      m_progressLabel(controls.control<QLabel>("LabelProgress")),
      m_playIcon(controls.control<ClickLabel>("ImagePlay")),
      m_resultLine(controls.control<ClickLabel>("LabelFinal"))
{
    connect(m_encodeButton, &ClickLabel::clicked, this, &JobPanel::startEncoding);
    connect(m_playIcon, &ClickLabel::clicked, this, &JobPanel::playResult);
    connect(m_resultLine, &ClickLabel::clicked, this, &JobPanel::playResult);

    m_progressTimer->setObjectName(QStringLiteral("Timer1"));
    // Every 100 ms the block is stepped along while busy; its position shows activity, not how far
    // the job has got.
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &JobPanel::moveProgressBlock);
    connect(m_job, &EncodingJob::toolStarted, m_console, &ConsoleWindow::attach);
    connect(m_job, &EncodingJob::consoleText, m_console, &ConsoleWindow::append);
    // Closing the console ends the job as closing the window does: quietly.
    connect(m_console, &ConsoleWindow::closedWhileRunning, this, &JobPanel::stopRunning);
    connect(m_job, &EncodingJob::progress, this, &JobPanel::showEngineProgress);
    // Queued: the outcome, and the message box that waits on the user, come
    // from the event loop, never from inside the job or its tool.
    connect(m_job, &EncodingJob::finished, this, &JobPanel::showOutcome, Qt::QueuedConnection);
}

void JobPanel::startEncoding()
{
    // A click while a job or a batch runs is ignored.
    if (m_busy)
        return;
    // The old result goes before the check, so a failed check leaves no result line behind.
    clearResult();
    const QString input = m_names.inputName();
    const QString output = m_names.outputName();
    const Settings &s = m_model.settings();
    const JobCheck check = CheckJobInputs(input, output, s.CheckVideo, s.CheckAudio);
    if (check != JobCheck::Ok) {
        ShowPlainMessage(m_services.window(), JobCheckMessage(check, m_model.language()));
        // JobCheckFocus picks which field to focus for the failure found.
        m_names.focusField(JobCheckFocus(check));
        return;
    }

    // Busy until the job's outcome is shown: one job at a time.
    setBusy(true);
    m_job->start(MakeJobRequest(m_model.settings(), m_model.sharedValues(), input, output));
}

void JobPanel::startBatch(const QStringList &inputs, const QString &outputFolder)
{
    // An empty list returns before the old result is cleared.
    if (m_busy || inputs.isEmpty())
        return;
    clearResult();
    const Settings &s = m_model.settings();
    const Language language = m_model.language();
    // The check of a single job: a batch with neither video nor audio never runs.
    if (!s.CheckVideo && !s.CheckAudio) {
        ShowPlainMessage(m_services.window(), JobCheckMessage(JobCheck::NothingEnabled, language));
        return;
    }
    // An empty folder puts each output beside its input.
    const QList<BatchItem> items = outputFolder.isEmpty() ? PlanOutputsBesideInputs(inputs, s)
                                                          : PlanOutputs(inputs, s, outputFolder);
    // Outputs that clash stop the batch before anything runs, with the list of clashes shown in
    // one error box.
    if (const QStringList clashes = OutputCollisions(items, language); !clashes.isEmpty()) {
        ShowErrorMessage(m_services.window(), clashes.join(QLatin1Char('\n')));
        return;
    }
    // One question for every output that would replace a file; kept ones are skipped.
    const QStringList existing = ExistingOutputs(items);
    // No existing outputs means no question and overwrite false; otherwise one answer decides for
    // all of them, and at most 10 of their names are listed.
    const bool overwrite =
        !existing.isEmpty() &&
        AskToReplace(m_services.window(),
                     MessageText(MessageId::SeveralFilesReplace, language,
                                 {QString::number(existing.size()), shownLines(existing, 10)}));

    // The runner is a child of this panel, and the per-batch state below is reset so that nothing
    // is left over from an earlier batch.
    auto *batch = new BatchRunner({s, m_model.sharedValues(), language}, items, overwrite,
                                  m_services.tempDir(), this);
    batch->setJobCount(DefaultBatchJobs());
    batch->setSkipMessage(MessageId::BatchSkippedExists);
    m_batch = batch;
    m_batchRunning.clear();
    m_batchDone = 0;
    m_batchProblems.clear();
    m_batchText = {};
    // Numbers items from 1: index 0 of 5 items gives ItemLabel(1, 5, …). The runner pointer it
    // captures stays valid until showBatchOutcome deletes the runner.
    const auto label = [batch](qsizetype index) {
        return ItemLabel(int(index + 1), int(batch->items().size()), batch->items()[index].input);
    };
    connect(batch, &BatchRunner::toolStarted, this,
            [this, label](qsizetype index, const QString &commandLine) {
                m_console->append(label(index) + QStringLiteral("  ") + commandLine +
                                  QLatin1Char('\n'));
            });
    connect(batch, &BatchRunner::toolText, this,
            [this, label](qsizetype index, const QString &text) {
                // Tool text goes through m_batchText per item with its label, and whatever remains
                // for an item is appended by rest when that item is done.
                m_console->append(m_batchText.take(index, label(index), text));
            });
    connect(batch, &BatchRunner::itemStarted, this, [this](qsizetype index) {
        m_batchRunning.insert(index, {});
        showBatchProgress();
    });
    connect(batch, &BatchRunner::itemProgress, this,
            [this](qsizetype index, const EngineProgress &progress) {
                // Progress for an item not marked as started, and any end report, are dropped, so
                // a finished file does not come back into the running list.
                if (!m_batchRunning.contains(index) || progress.end)
                    return;
                m_batchRunning.insert(index, progress);
                showBatchProgress();
            });
    connect(batch, &BatchRunner::itemDone, this,
            [this, label](qsizetype index, const QString &text, bool problem) {
                m_console->append(m_batchText.rest(index, label(index)));
                m_batchRunning.remove(index);
                // Counts every finished item, with or without a problem, for the overall
                // percentage.
                ++m_batchDone;
                if (problem)
                    m_batchProblems.insert(index, label(index) + QStringLiteral("  ") + text);
                showBatchProgress();
            });
    // Queued, as a single job's outcome: the summary box waits on the user.
    connect(batch, &BatchRunner::finished, this, &JobPanel::showBatchOutcome, Qt::QueuedConnection);

    setBusy(true);
    m_console->beginBatch(AppTitle());
    showBatchProgress();
    batch->start();
}

void JobPanel::showBatchProgress()
{
    if (!m_batch)
        return;
    const int count = int(m_batch->items().size());
    QList<double> percents;
    // A running file with no percent yet counts as 0.
    for (const EngineProgress &progress : std::as_const(m_batchRunning))
        percents << progress.percent.value_or(0);
    // The line follows the earliest running file; the title counts the whole batch.
    if (!m_batchRunning.isEmpty()) {
        // firstKey is the lowest running index, since the map keeps its keys sorted.
        const qsizetype index = m_batchRunning.firstKey();
        m_progressLabel->setText(BatchProgressText(
            int(index + 1), count, m_batch->items()[index].input, m_batchRunning.first()));
    }
    m_services.window()->setWindowTitle(
        TitleWithProgress(AppTitle(), BatchPercent(m_batchDone, percents, count)));
}

void JobPanel::showBatchOutcome()
{
    // The runner is kept in a local before m_batch is reset; deleteLater keeps it alive until the
    // event loop runs, so its tally and items can still be read below.
    BatchRunner *batch = m_batch;
    if (!batch)
        return;
    m_console->endBatch();
    setBusy(false);
    batch->deleteLater();
    m_batch = nullptr;
    // While closing, no notification and no box are shown.
    if (m_closing)
        return;
    const Language language = m_model.language();
    const BatchTally tally = batch->tally();
    const int count = int(batch->items().size());
    if (!windowIsActive())
        DesktopNotifier::notify(
            AppTitle(), MessageText(MessageId::NotifyBatchDone, language,
                                    {QString::number(tally.converted), QString::number(count)}));
    QString text = SummaryLine(tally, batch->elapsedMs(), language).trimmed();
    if (!m_batchProblems.isEmpty()) {
        text += QStringLiteral("\n\n") + MessageText(MessageId::BatchWindowNotDone, language) +
                QLatin1Char('\n') + shownLines(m_batchProblems.values(), 20);
        ShowErrorMessage(m_services.window(), text);
    } else {
        // As after a single job: the console stays only to show what went wrong.
        m_console->close();
        ShowInformationMessage(m_services.window(), text);
    }
}

void JobPanel::stopRunning()
{
    // Stops the batch with SIGINT here, whereas closeDown sends SIGTERM.
    if (m_batch)
        m_batch->stop(SIGINT);
    else
        m_job->stop();
}

void JobPanel::showOutcome(const EncodingJobResult &result)
{
    // This box opens before setBusy(false), so the panel stays busy while it waits on the user.
    if (result.outcome == JobOutcome::ExtractionFailed && !m_closing)
        ShowErrorMessage(m_services.window(), result.message.text(m_model.language()));
    setBusy(false);
    // A stopped job or a failed extraction leaves no result line and no notification.
    if (m_closing || result.outcome == JobOutcome::Stopped ||
        result.outcome == JobOutcome::ExtractionFailed)
        return;

    const Language language = m_model.language();
    // A user working in another window hears of the end from the desktop.
    if (!windowIsActive()) {
        // Every outcome other than Failed counts as done here, since the other cases have already
        // returned.
        const bool done = result.outcome != JobOutcome::Failed;
        DesktopNotifier::notify(AppTitle(),
                                done ? MessageText(MessageId::NotifyJobDone, language,
                                                   {QFileInfo(result.outputFile).fileName()})
                                     : MessageText(MessageId::NotifyJobFailed, language,
                                                   {QFileInfo(m_names.inputName()).fileName()}));
    }
    if (result.outcome == JobOutcome::Failed) {
        QString text = JobErrorMessage(language);
        if (!result.message.isEmpty())
            text += QStringLiteral("\n\n") + result.message.text(language);
        ShowErrorMessage(m_services.window(), text);
        clearResult();
        return;
    }
    QString warnings;
    for (const UserText &warning : result.warnings)
        warnings += QLatin1Char('\n') + warning.text(language);
    // The result is taken from the job, not from the fields, so later edits do not change what
    // plays.
    m_resultFile = result.outputFile;
    m_playIcon->show();
    m_resultLine->setText(
        ShownLineBreaks(ResultLineText(result.outputFile, result.outputSize, language) + warnings));
    m_resultLine->adjustSize();
    ShowInformationMessage(m_services.window(), JobFinishedMessage(language) + warnings);
    emit resultChanged(m_resultFile);
}

bool JobPanel::windowIsActive() const
{
    // The console and the boxes this window opens count as the window.
    for (const QWidget *w = QApplication::activeWindow(); w; w = w->parentWidget())
        if (w == m_services.window())
            return true;
    return false;
}

void JobPanel::clearResult()
{
    // Emits an empty name so that whoever listens drops the old result.
    m_resultFile.clear();
    m_playIcon->hide();
    m_resultLine->clear();
    m_resultLine->adjustSize();
    emit resultChanged(m_resultFile);
}

const QString &JobPanel::commandOptions() const
{
    return m_job->commandOptions();
}

const QString &JobPanel::commandLine() const
{
    return m_job->commandLine();
}

void JobPanel::closeDown()
{
    m_closing = true;
    // The single job is stopped as well, even when a batch was running.
    if (m_batch)
        m_batch->stop(SIGTERM);
    m_job->stop();
    m_console->close();
}

void JobPanel::setBusy(bool busy)
{
    m_busy = busy;
    m_names.setEditable(!busy);
    m_encodeButton->setEnabled(!busy);
    m_busyLabel->setVisible(busy);
    m_busyLabel->raise();
    m_progressTrack->setVisible(busy);
    // The label is emptied on every change, and the title is reset below, dropping any percent it
    // showed.
    m_progressLabel->clear();
    m_progressLabel->setVisible(busy);
    if (busy)
        m_progressTimer->start();
    else
        m_progressTimer->stop();
    m_services.window()->setWindowTitle(AppTitle());
}

void JobPanel::showEngineProgress(const EngineProgress &progress)
{
    m_progressLabel->setText(ProgressLabelText(progress, m_model.language()));
    // An end report, or progress arriving after the busy state has ended, leaves the title alone
    // and only updates the label.
    if (m_busy && !progress.end)
        m_services.window()->setWindowTitle(TitleWithProgress(AppTitle(), progress.percent));
}

void JobPanel::moveProgressBlock()
{
    // NextProgressBlockLeft gives the next left edge from the current one; the height is left
    // unchanged.
    m_progressBlock->move(NextProgressBlockLeft(m_progressBlock->x()), m_progressBlock->y());
}

void JobPanel::playResult()
{
    // The file the result line names, even if the fields were edited since.
    if (!m_resultFile.isEmpty())
        m_services.openUrl(QUrl::fromLocalFile(m_resultFile));
}

} // namespace vexo
