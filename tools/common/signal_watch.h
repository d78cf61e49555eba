// Stop signals (Ctrl-C, kill, logout) turned into something a program waits for: the first
// one that came is kept, and a byte on a pipe wakes a poll loop or an event loop. Each program
// chooses how the handler behaves beyond that. One watch at a time per process.
#pragma once

#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace vexo {

class SignalWatch
{
public:
    struct Options
    {
        // The first signal of a kind gives that kind its default action back, so that a second
        // one ends the process at once for a user who will not wait for a clean stop.
        bool resetAfterFirst = false;
        // A child forked but not yet started takes the signal as if it had no handler, instead
        // of waking the parent's loop (after vfork it would even write to the parent's memory).
        bool forkGuard = false;
        // A blocking call under way fails with EINTR instead of going on, for a program that
        // waits in read() and must hear of the signal there.
        bool interruptCalls = false;
        // Set: the handler runs this (async-signal-safe calls only), then the process ends with
        // the signal's default action; for work that cannot stop at a point of its choosing.
        void (*lastWords)(int signal) = nullptr;
    };

    // The call that failed and its errno.
    struct Failure
    {
        std::string call;
        int error = 0;
        std::string text() const;
    };

    SignalWatch() = default;
    // The signals get back the actions they had before start().
    ~SignalWatch();
    SignalWatch(const SignalWatch &) = delete;
    SignalWatch &operator=(const SignalWatch &) = delete;

    // Catches the `watched` signals from now on. On failure every signal keeps the action it had.
    [[nodiscard]] std::optional<Failure> start(const std::vector<int> &watched,
                                               const Options &options);

    // Readable once a signal has come, until drain().
    int wakeFd() const { return m_pipe[0]; }
    void drain();
    // The first signal that came since start(), or 0.
    int firstSignal() const;

private:
    void release();

    struct Kept
    {
        int signal;
        struct sigaction previous;
    };
    std::vector<Kept> m_kept;
    int m_pipe[2] = {-1, -1};
};

} // namespace vexo
