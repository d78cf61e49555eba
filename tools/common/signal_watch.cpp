/*
 * Routes each watched signal to one handler that records the first signal number and writes a byte
 * to a nonblocking pipe, or, when lastWords is set, runs it and ends the process with the default
 * action. start() fills the process-wide atomics the handler reads before it installs any handler.
 * release() runs from the destructor and from a failed start(); it restores the earlier actions
 * before it clears the atomics and closes the pipe.
 */
#include "common/signal_watch.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vexo {

namespace {

// What the handler reads: lock-free atomics are safe in a handler.
std::atomic<bool> g_watching{false};
std::atomic<int> g_wakeFd{-1};
std::atomic<pid_t> g_owner{0};
std::atomic<bool> g_forkGuard{false};
// 0 until a signal comes; the handler's compare-and-swap from 0 keeps only the first one.
std::atomic<int> g_first{0};
std::atomic<void (*)(int)> g_lastWords{nullptr};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free &&
              std::atomic<void (*)(int)>::is_always_lock_free);

// The signal stays blocked until the handler returns, and then does what it would have done
// without one.
void endAsUnhandled(int signal)
{
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(signal, &defaults, nullptr);
    raise(signal);
}

void onSignal(int signal)
{
    // Kept and restored because write() may change errno under the code the signal interrupted.
    const int savedErrno = errno;
    // With forkGuard, a pid other than the one start() saw means a forked child, which gets the
    // default action instead of the pipe.
    if (g_forkGuard.load() && getpid() != g_owner.load()) {
        endAsUnhandled(signal);
    } else {
        int none = 0;
        g_first.compare_exchange_strong(none, signal);
        if (const auto lastWords = g_lastWords.load()) {
            lastWords(signal);
            endAsUnhandled(signal);
        } else {
            const char byte = 0;
            // A full pipe drops the byte, which loses nothing since its read end is readable
            // already.
            [[maybe_unused]] const ssize_t written = write(g_wakeFd.load(), &byte, 1);
        }
    }
    errno = savedErrno;
}

std::string signalName(int signal)
{
    // The name comes without SIG, or as null for an unknown number, which then shows as digits.
    const char *abbreviation = sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : std::to_string(signal);
}

} // namespace

std::string SignalWatch::Failure::text() const
{
    return call + ": " + std::strerror(error);
}

SignalWatch::~SignalWatch()
{
    release();
}

std::optional<SignalWatch::Failure> SignalWatch::start(const std::vector<int> &watched,
                                                       const Options &options)
{
    // The first test refuses a second start() on this object, the exchange a watch held by any
    // object in the process.
    if (m_pipe[0] >= 0 || g_watching.exchange(true))
        return Failure{"a second signal watch", EBUSY};
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = errno;
        m_pipe[0] = m_pipe[1] = -1;
        g_watching = false;
        return Failure{"pipe2", error};
    }
    // Set before the first sigaction, so a signal that comes at once finds the pipe and the
    // options.
    g_first = 0;
    g_wakeFd = m_pipe[1];
    g_owner = getpid();
    g_forkGuard = options.forkGuard;
    g_lastWords = options.lastWords;

    struct sigaction action = {};
    action.sa_handler = onSignal;
    // One handler at a time: two different signals at once do not interleave.
    sigemptyset(&action.sa_mask);
    for (int signal : watched)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags =
        (options.interruptCalls ? 0 : SA_RESTART) | (options.resetAfterFirst ? SA_RESETHAND : 0);
    for (int signal : watched) {
        Kept kept = {signal, {}};
        if (sigaction(signal, &action, &kept.previous) != 0) {
            const int error = errno;
            release();
            return Failure{"sigaction(" + signalName(signal) + ")", error};
        }
        m_kept.push_back(kept);
    }
    return std::nullopt;
}

void SignalWatch::release()
{
    if (m_pipe[0] < 0)
        return;
    // In reverse, so a signal listed twice ends with its action from before start(), not with the
    // handler the second sigaction saved.
    for (auto kept = m_kept.rbegin(); kept != m_kept.rend(); ++kept)
        sigaction(kept->signal, &kept->previous, nullptr);
    m_kept.clear();
    // Cleared before closing, so a handler that loads it afterwards writes to -1, not to a reused
    // descriptor number.
    g_wakeFd = -1;
    g_lastWords = nullptr;
    close(m_pipe[0]);
    close(m_pipe[1]);
    m_pipe[0] = m_pipe[1] = -1;
    g_watching = false;
}

void SignalWatch::drain()
{
    char bytes[64];
    // Reads until the nonblocking pipe is empty or closed, retrying only an interrupted read.
    while (m_pipe[0] >= 0) {
        const ssize_t got = read(m_pipe[0], bytes, sizeof bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
    }
}

int SignalWatch::firstSignal() const
{
    return g_first.load();
}

} // namespace vexo
