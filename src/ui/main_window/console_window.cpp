/*
 * Runs a tool's console: a read-only output pane fed through append, and a line edit whose Enter
 * passes the typed line to the attached job's standard input. attach binds one ProcessRunner and
 * drops the previous job's connections, while beginBatch detaches any job and marks a batch
 * running until endBatch. A successful finish closes the window; any other finish leaves it open
 * with the reason appended. Closing while a batch or job runs emits closedWhileRunning so the
 * owner can stop the work.
 */
#include "ui/main_window/console_window.h"

#include "core/encoding/process_runner.h"
#include "core/lang/messages.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vexo {

ConsoleWindow::ConsoleWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool), m_output(new QPlainTextEdit(this)), m_input(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Console"));
    m_output->setObjectName(QStringLiteral("ConsoleOutput"));
    m_input->setObjectName(QStringLiteral("ConsoleInput"));
    m_output->setReadOnly(true);
    // Keeps at most 5000 blocks, dropping the oldest, so a long tool run cannot grow the pane
    // without limit.
    m_output->setMaximumBlockCount(5000);
    // m_language still holds kSourceLanguage here; setLanguage refreshes the hint later.
    m_input->setPlaceholderText(MessageText(MessageId::ConsoleInputHint, m_language));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_output);
    layout->addWidget(m_input);
    resize(640, 320);
    connect(m_input, &QLineEdit::returnPressed, this, &ConsoleWindow::onInputReturn);
}

// Made when the console is first shown, not with the window: loading the
// fixed font and a style of its own would lengthen every start.
void ConsoleWindow::applyLook()
{
    // The guard lets every attach and beginBatch call this while the font and style are set only
    // once.
    if (m_lookApplied)
        return;
    m_lookApplied = true;
    m_output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_output->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: black; color: #d0d0d0; }"));
}

void ConsoleWindow::attach(ProcessRunner *job, const QString &toolName, const QString &fileName,
                           const QString &commandLine)
{
    applyLook();
    // Cuts every signal from the previous job, so a late finished from it cannot close or annotate
    // the new job's console.
    if (m_job)
        disconnect(m_job, nullptr, this, nullptr);
    m_job = job;
    m_output->clear();
    m_input->clear();
    setWindowTitle(toolName + QStringLiteral(" - ") + QFileInfo(fileName).fileName());
    // The command line is shown first, ended by a newline so the tool's output starts on its own
    // line.
    append(commandLine + QLatin1Char('\n'));
    connect(job, &ProcessRunner::finished, this, &ConsoleWindow::onJobFinished);
    show();
    raise();
    m_input->setFocus();
}

void ConsoleWindow::beginBatch(const QString &title)
{
    applyLook();
    if (m_job)
        disconnect(m_job, nullptr, this, nullptr);
    m_job = nullptr;
    m_batchRunning = true;
    m_output->clear();
    m_input->clear();
    setWindowTitle(title);
    show();
    raise();
}

void ConsoleWindow::setLanguage(Language language)
{
    m_language = language;
    m_input->setPlaceholderText(MessageText(MessageId::ConsoleInputHint, language));
}

QString ConsoleWindow::text() const
{
    return m_output->toPlainText();
}

void ConsoleWindow::append(const QString &text)
{
    // Carriage returns are removed before insertion. The cursor is moved to the end first, so text
    // lands at the bottom even if the user clicked elsewhere in the pane.
    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    m_output->moveCursor(QTextCursor::End);
    m_output->insertPlainText(clean);
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

void ConsoleWindow::onInputReturn()
{
    // The line is echoed into the output; with no job attached, as in a batch or after the job
    // object is gone, it is only echoed.
    const QString line = m_input->text();
    m_input->clear();
    append(line + QLatin1Char('\n'));
    if (m_job)
        m_job->sendLine(line);
}

void ConsoleWindow::onJobFinished(bool success, int exitCode)
{
    // Success closes the console; failures are distinguished as a failed start, a negative exit
    // code (stopped) or a plain exit code.
    if (success) {
        close();
        return;
    }
    // Stay open so the user can read why.
    if (m_job && m_job->startFailed())
        append(MessageText(MessageId::ConsoleCouldNotStart, m_language,
                           {m_job->program(), m_job->startError()}));
    else if (exitCode < 0)
        append(MessageText(MessageId::ConsoleStopped, m_language));
    else
        append(MessageText(MessageId::ConsoleExited, m_language, {QString::number(exitCode)}));
}

void ConsoleWindow::closeEvent(QCloseEvent *event)
{
    // The close is always accepted; the signal only asks the owner to stop what still runs.
    if (m_batchRunning || (m_job && m_job->isRunning()))
        emit closedWhileRunning();
    event->accept();
}

} // namespace vexo
