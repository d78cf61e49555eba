// The console of a running tool: shows its output live, passes a typed line to
// its standard input (the overwrite question is answered here), and stops the
// tool when closed while it runs. For a batch it shows every file's tools.
#pragma once

#include "core/lang/language.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace vexo {

class ProcessRunner;

class ConsoleWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ConsoleWindow(QWidget *parent = nullptr);

    // Shows the console for job, titled after the tool and the file it writes;
    // the job's text arrives through append.
    void attach(ProcessRunner *job, const QString &toolName, const QString &fileName,
                const QString &commandLine);
    void append(const QString &text);
    // Shows the console for a batch: the tools of every file write to it, and
    // closing it while `batchRunning` stops the batch.
    void beginBatch(const QString &title);
    void endBatch() { m_batchRunning = false; }

    QString text() const;

    // The language of the console's own texts.
    void setLanguage(vexo::Language language);

signals:
    // Closed while its tool runs: whoever runs the job stops it.
    void closedWhileRunning();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void applyLook();
    void onInputReturn();
    void onJobFinished(bool success, int exitCode);

    QPlainTextEdit *m_output;
    QLineEdit *m_input;
    QPointer<ProcessRunner> m_job;
    vexo::Language m_language = vexo::kSourceLanguage;
    bool m_batchRunning = false;
    bool m_lookApplied = false;
};

} // namespace vexo
