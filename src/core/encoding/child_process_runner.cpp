/*
 * Wraps one QProcess. Stdout is cut into whole lines: lines starting with "progress " go out as
 * progressLine and all others as output. Stderr is passed on unsplit. The finished signal comes
 * from onFinished after the remaining output is flushed, or from onError when the program could
 * not start. stop terminates the process and arms a single-shot timer that kills it after
 * kStopGraceMs. The destructor does the same, but waits synchronously.
 */
#include "core/encoding/child_process_runner.h"

#include "core/platform/child_lifetime.h"

namespace vexo {

ChildProcessRunner::ChildProcessRunner(QObject *parent) : ProcessRunner(parent)
{
    m_killTimer.setSingleShot(true);
    m_killTimer.setInterval(kStopGraceMs);
    connect(&m_killTimer, &QTimer::timeout, this, [this] {
        if (isRunning())
            m_process.kill();
    });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ChildProcessRunner::onStdout);
    connect(&m_process, &QProcess::readyReadStandardError, this, &ChildProcessRunner::onStderr);
    connect(&m_process, &QProcess::finished, this, &ChildProcessRunner::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &ChildProcessRunner::onError);
    EndWithParent(m_process);
}

ChildProcessRunner::~ChildProcessRunner()
{
    // Terminate first so that the tool can remove what it was writing.
    if (isRunning()) {
        m_process.terminate();
        // The destructor can block for up to twice kStopGraceMs, that is 2000 ms for terminate
        // plus 2000 ms for kill.
        if (!m_process.waitForFinished(kStopGraceMs)) {
            m_process.kill();
            m_process.waitForFinished(kStopGraceMs);
        }
    }
}

void ChildProcessRunner::start(const QString &program, const QStringList &arguments)
{
    // All state from an earlier run is cleared, so succeeded and startError describe only this
    // run.
    m_startFailed = m_crashed = m_done = false;
    m_exitCode = -1;
    m_startError.clear();
    m_stdoutPending.clear();
    // ReadWrite keeps standard input open, so sendLine can feed the tool.
    m_process.start(program, arguments, QIODevice::ReadWrite);
}

bool ChildProcessRunner::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

void ChildProcessRunner::sendLine(const QString &line)
{
    // Each line gets a newline added. Once the process has ended, the line is dropped.
    if (isRunning())
        m_process.write((line + QLatin1Char('\n')).toLocal8Bit());
}

void ChildProcessRunner::stop()
{
    if (!isRunning())
        return;
    m_process.terminate();
    m_killTimer.start();
}

bool ChildProcessRunner::succeeded() const
{
    // Success needs a finished run that started, did not crash and exited with code 0.
    return m_done && !m_startFailed && !m_crashed && m_exitCode == 0;
}

void ChildProcessRunner::onStdout()
{
    m_stdoutPending += m_process.readAllStandardOutput();
    flushStdout(false);
}

// Example: pending "progress a=1\r\nfram" emits progressLine "progress a=1" and keeps "fram" until
// a later newline arrives, or until all is true.
void ChildProcessRunner::flushStdout(bool all)
{
    static const QByteArray progressPrefix = QByteArrayLiteral("progress ");
    qsizetype start = 0;
    for (;;) {
        const qsizetype nl = m_stdoutPending.indexOf('\n', start);
        if (nl < 0)
            break;
        QByteArray line = m_stdoutPending.mid(start, nl - start);
        if (line.endsWith('\r'))
            line.chop(1);
        // Progress lines are decoded as UTF-8, and other text in the local 8-bit encoding.
        if (line.startsWith(progressPrefix))
            emit progressLine(QString::fromUtf8(line));
        else
            emit output(QString::fromLocal8Bit(line) + QLatin1Char('\n'));
        start = nl + 1;
    }
    m_stdoutPending.remove(0, start);
    if (all && !m_stdoutPending.isEmpty()) {
        emit output(QString::fromLocal8Bit(m_stdoutPending));
        m_stdoutPending.clear();
    }
}

void ChildProcessRunner::onStderr()
{
    // Unbuffered: questions such as the overwrite prompt end without a newline.
    emit output(QString::fromLocal8Bit(m_process.readAllStandardError()));
}

void ChildProcessRunner::onFinished(int exitCode, QProcess::ExitStatus status)
{
    m_killTimer.stop();
    // Output not yet read is collected first, so flushStdout(true) can emit the last unterminated
    // stdout text before finished.
    onStdout();
    onStderr();
    flushStdout(true);
    m_crashed = status == QProcess::CrashExit;
    // A crash reports exit code -1, which ToolFailure words as killed.
    m_exitCode = m_crashed ? -1 : exitCode;
    m_done = true;
    emit finished(succeeded(), m_exitCode);
}

void ChildProcessRunner::onError(QProcess::ProcessError error)
{
    // Only a failed start ends the run here, because QProcess then emits no finished. Other errors
    // are left to onFinished.
    if (error != QProcess::FailedToStart)
        return;
    m_startFailed = true;
    m_done = true;
    m_startError = m_process.errorString();
    emit finished(false, -1);
}

} // namespace vexo
