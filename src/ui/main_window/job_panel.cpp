#include "ui/main_window/job_panel.h"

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

namespace vexo {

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
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &JobPanel::moveProgressBlock);
    connect(m_job, &EncodingJob::toolStarted, m_console, &ConsoleWindow::attach);
    connect(m_job, &EncodingJob::consoleText, m_console, &ConsoleWindow::append);
    // Closing the console ends the job as closing the window does: quietly.
    connect(m_console, &ConsoleWindow::closedWhileRunning, m_job, &EncodingJob::stop);
    connect(m_job, &EncodingJob::progress, this, &JobPanel::showEngineProgress);
    // Queued: the outcome, and the message box that waits on the user, come
    // from the event loop, never from inside the job or its tool.
    connect(m_job, &EncodingJob::finished, this, &JobPanel::showOutcome, Qt::QueuedConnection);
}

void JobPanel::startEncoding()
{
    if (m_busy)
        return;
    clearResult();
    const QString input = m_names.inputName();
    const QString output = m_names.outputName();
    const Settings &s = m_model.settings();
    const JobCheck check = CheckJobInputs(input, output, s.CheckVideo, s.CheckAudio);
    if (check != JobCheck::Ok) {
        ShowPlainMessage(m_services.window(), JobCheckMessage(check, m_model.language()));
        m_names.focusField(JobCheckFocus(check));
        return;
    }

    // Busy until the job's outcome is shown: one job at a time.
    setBusy(true);
    m_job->start(MakeJobRequest(m_model.settings(), m_model.sharedValues(), input, output));
}

void JobPanel::showOutcome(const EncodingJobResult &result)
{
    if (result.outcome == JobOutcome::ExtractionFailed && !m_closing)
        ShowErrorMessage(m_services.window(), result.message.text(m_model.language()));
    setBusy(false);
    if (m_closing || result.outcome == JobOutcome::Stopped ||
        result.outcome == JobOutcome::ExtractionFailed)
        return;

    const Language language = m_model.language();
    // A user working in another window hears of the end from the desktop.
    if (!windowIsActive()) {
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
    if (m_busy && !progress.end)
        m_services.window()->setWindowTitle(TitleWithProgress(AppTitle(), progress.percent));
}

void JobPanel::moveProgressBlock()
{
    m_progressBlock->move(NextProgressBlockLeft(m_progressBlock->x()), m_progressBlock->y());
}

void JobPanel::playResult()
{
    // The file the result line names, even if the fields were edited since.
    if (!m_resultFile.isEmpty())
        m_services.openUrl(QUrl::fromLocalFile(m_resultFile));
}

} // namespace vexo
