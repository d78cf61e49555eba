// One child process of a job (the engine or the injector): started without a
// shell, its output streamed as it comes, its standard input fed line by line,
// stopped by terminate and then kill after a grace period.
#pragma once

#include "core/encoding/process_runner.h"

#include <QProcess>
#include <QStringList>
#include <QTimer>

namespace vexo {

class ChildProcessRunner : public ProcessRunner
{
    Q_OBJECT
public:
    explicit ChildProcessRunner(QObject *parent = nullptr);
    ~ChildProcessRunner() override;

    void start(const QString &program, const QStringList &arguments) override;
    bool isRunning() const override;
    void sendLine(const QString &line) override;
    // Terminate now, kill if still running after the grace period.
    void stop() override;

    bool startFailed() const override { return m_startFailed; }
    QString startError() const override { return m_startError; }
    QString program() const override { return m_process.program(); }
    bool succeeded() const;
    int exitCode() const { return m_exitCode; }

    static constexpr int kStopGraceMs = 2000;

private:
    void onStdout();
    void onStderr();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);
    void flushStdout(bool all);

    QProcess m_process;
    QTimer m_killTimer;
    QByteArray m_stdoutPending;
    bool m_startFailed = false;
    QString m_startError;
    bool m_crashed = false;
    bool m_done = false;
    int m_exitCode = -1;
};

} // namespace vexo
