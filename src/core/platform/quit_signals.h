// SIGTERM, SIGHUP and SIGINT (shutdown, logout, kill, Ctrl+C) turned into an
// ordinary event of the message loop, so that they end the program the way
// closing its window does: the running job stopped, the temporary folder
// removed.
#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;

namespace vexo {

class QuitSignals : public QObject
{
    Q_OBJECT
public:
    // Catches the three signals from now on; one instance at a time.
    explicit QuitSignals(QObject *parent = nullptr);
    // Gives the signals back their default action.
    ~QuitSignals() override;

    static constexpr int kSignals[3] = {SIGTERM, SIGHUP, SIGINT};

signals:
    // From the message loop, once per signal. A second signal of the same
    // kind ends the program at once, for a user who insists.
    void received(int signal);

private:
    void readPending();

    int m_fds[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace vexo
