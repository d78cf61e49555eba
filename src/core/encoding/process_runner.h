// One child process of a job as the job sees it: started without a shell, its
// output streamed as it comes, fed lines on its standard input, stopped on
// request. ChildProcessRunner runs a real process; tests put a stand-in in its place.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace vexo {

class ProcessRunner : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start(const QString &program, const QStringList &arguments) = 0;
    virtual bool isRunning() const = 0;
    // Sends one line (a newline is added) to the child's standard input.
    virtual void sendLine(const QString &line) = 0;
    // Ends the child; finished follows once it has ended.
    virtual void stop() = 0;

    // Set when the last start failed before the program ran, with the
    // system's reason, so the console can say why in the user's language.
    virtual bool startFailed() const { return false; }
    virtual QString startError() const { return {}; }
    virtual QString program() const { return {}; }

signals:
    // Text for the user: standard error as it arrives, standard output lines
    // that are not progress lines.
    void output(const QString &text);
    // A standard output line that starts with "progress ", without its line end.
    void progressLine(const QString &line);
    void finished(bool success, int exitCode);
};

} // namespace vexo
