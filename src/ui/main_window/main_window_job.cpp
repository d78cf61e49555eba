// The encoding job behind "Encode Now !": checks, the tools in the console, the result.
#include "core/encoding/child_job.h"
#include "core/encoding/job_rules.h"
#include "core/encoding/option_string.h"
#include "core/encoding/progress_text.h"
#include "core/encoding/result_text.h"
#include "core/platform/app_title.h"
#include "core/platform/embedded_items.h"
#include "ui/main_window/console_window.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <type_traits>

void TForm1::Label4Click()
{
    if (m_busy)
        return;
    ClearResult();
    const QString input = Edit1->text();
    const QString output = Edit2->text();
    const JobCheck check =
        CheckJobInputs(input, output, CheckVideo->isChecked(), CheckAudio->isChecked());
    if (check != JobCheck::Ok) {
        ShowPlainMessage(this, JobCheckMessage(check, French));
        (JobCheckFocus(check) == JobFocus::Edit1 ? Edit1 : Edit2)->setFocus();
        return;
    }

    // The busy state lasts until the injector has ended: one job at a time.
    setBusy(true);
    const JobOutcome outcome = runJob(input, output, settings());
    setBusy(false);
    if (m_closing || outcome == JobOutcome::Stopped)
        return;

    // The name given to the engine is checked, whatever the fields say now.
    const QFileInfo result(output);
    if (outcome == JobOutcome::Failed || !JobSucceeded(true, result.isFile(), result.size())) {
        showJobMessage(true, JobErrorMessage(French));
        ClearResult();
        return;
    }
    m_resultFile = output;
    ImagePlay->show();
    LabelFinal->setText(ResultLineText(output, result.size(), French));
    LabelFinal->adjustSize();
    showJobMessage(false, JobFinishedMessage(French));
    ForPlayer1->setEnabled(true);
    ForPlayer2->setEnabled(true);
}

TForm1::JobOutcome TForm1::runJob(const QString &input, const QString &output,
                                  const Settings &settings)
{
    const auto extract = [this](const char *name) -> std::optional<QString> {
        QString error;
        const QString folder = m_tempDir.path(&error);
        const ExtractResult r =
            folder.isEmpty()
                ? ExtractResult{false, {}, error}
                : ExtractEmbeddedItem(QStringLiteral("EXEFILE"), QString::fromLatin1(name), folder);
        if (!r.ok) {
            showJobMessage(true, r.error);
            return std::nullopt;
        }
        return r.path;
    };

    const std::optional<QString> engine = extract("ffmpeg");
    if (!engine)
        return JobOutcome::Stopped;
    m_commandOptions = JobCommandOptions(BuildOptions(settings, m_shared.PadColorHex),
                                         settings.CheckBoxEdit, settings.EditLine);
    m_commandLine = EngineCommandLine(*engine, input, m_commandOptions, output);
    const bool engineOk = RunAndWait(*engine, EngineArguments(input, m_commandOptions, output),
                                     QStringLiteral("ffmpeg"), output);
    if (m_closing)
        return JobOutcome::Stopped;
    if (!engineOk)
        return JobOutcome::Failed;

    if (CheckBoxMD->isEnabled() && CheckBoxMD->isChecked()) {
        const std::optional<QString> injector = extract("tagstamp");
        if (!injector)
            return JobOutcome::Stopped;
        m_commandLine = InjectorCommandLine(*injector, output);
        const bool injectorOk =
            RunAndWait(*injector, InjectorArguments(output), QStringLiteral("tagstamp"), output);
        if (m_closing)
            return JobOutcome::Stopped;
        // An FLV video without its metadata is not what was asked for: the
        // failure is reported, though the injector leaves the file as it was.
        // With video off it also runs, over audio it refuses: no fault.
        if (!injectorOk && settings.CheckVideo)
            return JobOutcome::Failed;
    }
    return JobOutcome::Succeeded;
}

void TForm1::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Button1),
                       static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(Label4)})
        w->setEnabled(!busy);
    Label5->setVisible(busy);
    Label5->raise();
    PanelProgress->setVisible(busy);
    LabelProgress->clear();
    LabelProgress->setVisible(busy);
    if (busy)
        Timer1->start();
    else
        Timer1->stop();
}

bool TForm1::RunAndWait(const QString &program, const QStringList &arguments,
                        const QString &toolName, const QString &fileName)
{
    ChildJob job;
    bool done = false;
    QEventLoop loop;
    connect(&job, &ChildJob::finished, &loop, [&done, &loop] {
        done = true;
        loop.quit();
    });
    connect(&job, &ChildJob::progressLine, this, &TForm1::showEngineProgress);
    m_console->attach(&job, toolName, fileName, m_commandLine);
    m_runningJob = &job;
    job.start(program, arguments);
    if (!done)
        loop.exec();
    m_runningJob = nullptr;
    return job.succeeded();
}

void TForm1::showEngineProgress(const QString &line)
{
    if (const auto progress = vexo::parseEngineProgressLine(line.toStdString()))
        LabelProgress->setText(ProgressLabelText(*progress, French));
}

void TForm1::showJobMessage(bool error, const QString &text)
{
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, AppTitle(), text,
                    QMessageBox::Ok, this);
    // File names and tool messages are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TForm1::Timer1Timer()
{
    Panel1->move(NextProgressBlockLeft(Panel1->x()), Panel1->y());
}

void TForm1::ImagePlayClick()
{
    // The file the result line names, even if the fields were edited since.
    if (!m_resultFile.isEmpty())
        openUrl(QUrl::fromLocalFile(m_resultFile));
}
