// The console of a running tool: shows its output live, passes a typed line to
// its standard input (the overwrite question is answered here), and stops the
// tool when closed while it runs.
#pragma once

#include <QPointer>
#include <QWidget>

class ChildJob;
class QLineEdit;
class QPlainTextEdit;

class ConsoleWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ConsoleWindow(QWidget *parent = nullptr);

    // Shows the console for job, titled after the tool and the file it writes.
    void attach(ChildJob *job, const QString &toolName, const QString &fileName,
                const QString &commandLine);

    QString text() const;

    // The language of the console's own texts.
    void setFrench(bool french);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void append(const QString &text);
    void onInputReturn();
    void onJobFinished(bool success, int exitCode);

    QPlainTextEdit *m_output;
    QLineEdit *m_input;
    QPointer<ChildJob> m_job;
    bool m_french = false;
};
