// The encoding job behind "Encode Now !": checks, the tools in the console, the result.
#include "core/encoding/encoding_job.h"
#include "core/encoding/job_rules.h"
#include "core/encoding/progress_text.h"
#include "core/encoding/result_text.h"
#include "core/lang/app_title.h"
#include "core/lang/line_breaks.h"
#include "ui/main_window/console_window.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using namespace vexo;

// Starts a job from the two fields. The m_busy guard matters because runJob spins an event loop,
// so this handler could be entered again while a job runs.
void TForm1::Label4Click()
{
    if (m_busy)
        return;
    // The old result is cleared first, so a failed check leaves no stale result line.
    ClearResult();
    const QString input = Edit1->text();
    const QString output = Edit2->text();
    const JobCheck check =
        CheckJobInputs(input, output, CheckVideo->isChecked(), CheckAudio->isChecked());
    // The message is shown, then focus goes to the field that the failed check names.
    if (check != JobCheck::Ok) {
        ShowPlainMessage(this, JobCheckMessage(check, language()));
        (JobCheckFocus(check) == JobFocus::Edit1 ? Edit1 : Edit2)->setFocus();
        return;
    }

    // The busy state lasts until the injector has ended: one job at a time.
    setBusy(true);
    const EncodingJobResult result = runJob(input, output);
    // Only an extraction failure is reported here; a Failed job is reported after the busy state
    // ends.
    if (result.outcome == JobOutcome::ExtractionFailed && !m_closing)
        showJobMessage(true, result.message.text(language()));
    setBusy(false);
    // A close, a stop or an extraction failure ends here, and the result stays cleared.
    if (m_closing || result.outcome == JobOutcome::Stopped ||
        result.outcome == JobOutcome::ExtractionFailed)
        return;

    if (result.outcome == JobOutcome::Failed) {
        showJobMessage(true, JobErrorMessage(language()));
        ClearResult();
        return;
    }
    // Kept so that ImagePlayClick opens this file even after the fields are edited.
    m_resultFile = result.outputFile;
    ImagePlay->show();
    LabelFinal->setText(
        ShownLineBreaks(ResultLineText(result.outputFile, result.outputSize, language())));
    LabelFinal->adjustSize();
    showJobMessage(false, JobFinishedMessage(language()));
    ForPlayer1->setEnabled(true);
    ForPlayer2->setEnabled(true);
}

EncodingJobResult TForm1::runJob(const QString &input, const QString &output)
{
    EncodingJobRequest request;
    request.input = input;
    request.output = output;
    request.settings = settings();
    request.padColorHex = sharedValues().PadColorHex;
    // Takes whether the box is enabled, not whether it is checked.
    request.metaDataEnabled = CheckBoxMD->isEnabled();

    EncodingJobResult result;
    bool done = false;
    QEventLoop loop;
    const QMetaObject::Connection connection =
        connect(m_job, &EncodingJob::finished, &loop, [&](const EncodingJobResult &r) {
            result = r;
            done = true;
            loop.quit();
        });
    m_job->start(request);
    // finished may already have come during start(); done then skips exec, which would otherwise
    // never be quit.
    if (!done)
        loop.exec();
    // Disconnected so that a later finished cannot write into this function's locals once it has
    // returned.
    disconnect(connection);
    return result;
}

const QString &TForm1::CommandOptions() const
{
    return m_job->commandOptions();
}

const QString &TForm1::CommandLine() const
{
    return m_job->commandLine();
}

void TForm1::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Button1),
                       static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(Label4)})
        w->setEnabled(!busy);
    Label5->setVisible(busy);
    // Raised so that the busy label shows above any sibling that overlaps it.
    Label5->raise();
    PanelProgress->setVisible(busy);
    // Cleared so that a new job never shows the previous job's last progress text.
    LabelProgress->clear();
    LabelProgress->setVisible(busy);
    if (busy)
        Timer1->start();
    else
        Timer1->stop();
}

void TForm1::showEngineProgress(const vexo::EngineProgress &progress)
{
    LabelProgress->setText(ProgressLabelText(progress, language()));
}

void TForm1::showJobMessage(bool error, const QString &text)
{
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, AppTitle(),
                    ShownLineBreaks(text), QMessageBox::Ok, this);
    // File names and tool messages are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TForm1::Timer1Timer()
{
    // Each tick moves Panel1 to the left edge given by NextProgressBlockLeft, keeping its height.
    Panel1->move(NextProgressBlockLeft(Panel1->x()), Panel1->y());
}

void TForm1::ImagePlayClick()
{
    // The file the result line names, even if the fields were edited since.
    if (!m_resultFile.isEmpty())
        openUrl(QUrl::fromLocalFile(m_resultFile));
}
