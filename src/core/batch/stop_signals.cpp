/*
 * Turns SIGINT and SIGTERM into a Qt signal. The handler stores the signal number and writes it as
 * one byte into a socket pair. A QSocketNotifier on the read end wakes the event loop, which emits
 * stopRequested for each byte. The state is global because a signal handler cannot reach an
 * object, which is why only one instance may exist at a time.
 */
#include "core/batch/stop_signals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vexo {

namespace {

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_lastCaught = 0;
struct sigaction g_previous[2];
constexpr int kCaught[2] = {SIGINT, SIGTERM};

void onSignal(int signal)
{
    // The write may change errno, so it is restored for the code the signal interrupted.
    const int saved = errno;
    g_lastCaught = signal;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    // If this fails, no handler is installed and both signals keep their previous behaviour.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::onReadable);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupted start again instead of failing.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        sigaction(kCaught[i], &action, &g_previous[i]);
}

StopSignals::~StopSignals()
{
    if (g_pipe[0] < 0)
        return;
    for (int i = 0; i < 2; ++i)
        sigaction(kCaught[i], &g_previous[i], nullptr);
    delete m_notifier;
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

int StopSignals::lastCaught()
{
    return g_lastCaught;
}

void StopSignals::onReadable()
{
    unsigned char byte = 0;
    // The read end is non-blocking, so this drains every queued byte and then stops. Two quick
    // signals give two stopRequested emissions.
    while (read(g_pipe[0], &byte, 1) == 1)
        emit stopRequested(byte);
}

} // namespace vexo
