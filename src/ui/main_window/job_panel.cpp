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

void MainWindow::startEncoding()
{
    if (m_busy)
        return;
    clearResult();
    const QString input = m_inputEdit->text();
    const QString output = m_outputEdit->text();
    const JobCheck check =
        CheckJobInputs(input, output, m_videoSwitch->isChecked(), m_audioSwitch->isChecked());
    if (check != JobCheck::Ok) {
        ShowPlainMessage(this, JobCheckMessage(check, language()));
        (JobCheckFocus(check) == JobFocus::Edit1 ? m_inputEdit : m_outputEdit)->setFocus();
        return;
    }

    // The busy state lasts until the injector has ended: one job at a time.
    setBusy(true);
    const EncodingJobResult result = runJob(input, output);
    if (result.outcome == JobOutcome::ExtractionFailed && !m_closing)
        showJobMessage(true, result.message.text(language()));
    setBusy(false);
    if (m_closing || result.outcome == JobOutcome::Stopped ||
        result.outcome == JobOutcome::ExtractionFailed)
        return;

    if (result.outcome == JobOutcome::Failed) {
        showJobMessage(true, JobErrorMessage(language()));
        clearResult();
        return;
    }
    m_resultFile = result.outputFile;
    m_playIcon->show();
    m_resultLine->setText(
        ShownLineBreaks(ResultLineText(result.outputFile, result.outputSize, language())));
    m_resultLine->adjustSize();
    showJobMessage(false, JobFinishedMessage(language()));
    m_pageForPlayer1Item->setEnabled(true);
    m_pageForPlayer2Item->setEnabled(true);
}

EncodingJobResult MainWindow::runJob(const QString &input, const QString &output)
{
    EncodingJobRequest request;
    request.input = input;
    request.output = output;
    request.settings = settings();
    request.padColorHex = sharedValues().PadColorHex;
    request.metaDataEnabled = m_metaDataBox->isEnabled();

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
    if (!done)
        loop.exec();
    disconnect(connection);
    return result;
}

const QString &MainWindow::commandOptions() const
{
    return m_job->commandOptions();
}

const QString &MainWindow::commandLine() const
{
    return m_job->commandLine();
}

void MainWindow::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget *w :
         {static_cast<QWidget *>(m_inputEdit), static_cast<QWidget *>(m_browseInputButton),
          static_cast<QWidget *>(m_outputEdit), static_cast<QWidget *>(m_browseOutputButton),
          static_cast<QWidget *>(m_encodeButton)})
        w->setEnabled(!busy);
    m_busyLabel->setVisible(busy);
    m_busyLabel->raise();
    m_progressTrack->setVisible(busy);
    m_progressLabel->clear();
    m_progressLabel->setVisible(busy);
    if (busy)
        m_progressTimer->start();
    else
        m_progressTimer->stop();
}

void MainWindow::showEngineProgress(const vexo::EngineProgress &progress)
{
    m_progressLabel->setText(ProgressLabelText(progress, language()));
}

void MainWindow::showJobMessage(bool error, const QString &text)
{
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, AppTitle(),
                    ShownLineBreaks(text), QMessageBox::Ok, this);
    // File names and tool messages are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MainWindow::moveProgressBlock()
{
    m_progressBlock->move(NextProgressBlockLeft(m_progressBlock->x()), m_progressBlock->y());
}

void MainWindow::playResult()
{
    // The file the result line names, even if the fields were edited since.
    if (!m_resultFile.isEmpty())
        openUrl(QUrl::fromLocalFile(m_resultFile));
}
