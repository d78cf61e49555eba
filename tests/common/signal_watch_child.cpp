// Test helper: watches the signals named on its command line (INT, TERM...) with the options
// named there, and says on standard output what it sees, one line each: "ready", then
// "woke first=SIGTERM" and the like. It ends when its standard input closes.
//   reset, guard, interrupt, end  the watch's options (end: last words, then the signal)
//   read      waits in a blocking read of standard input instead of a poll
//   fork      forks a child that does not exec, signals it and tells how it ended
//   release   ends the watch, then raises the first signal
//   nofiles   fills the descriptor table first
#include "common/signal_watch.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using vexo::SignalWatch;

namespace {

void say(const std::string &line)
{
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
}

std::string nameOf(int signal)
{
    const char *abbreviation = signal ? sigabbrev_np(signal) : nullptr;
    return abbreviation ? std::string("SIG") + abbreviation : "none";
}

void lastWords(int)
{
    const char text[] = "last words\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text, sizeof text - 1);
}

void fillDescriptorTable()
{
    const rlimit limit = {16, 16};
    setrlimit(RLIMIT_NOFILE, &limit);
    while (dup(STDERR_FILENO) >= 0) {
    }
}

int forkAndSignal(const SignalWatch &watch, int signal)
{
    const pid_t child = fork();
    if (child == 0) {
        poll(nullptr, 0, 3000);
        _exit(0);
    }
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    say(WIFSIGNALED(status) ? "child ended by " + nameOf(WTERMSIG(status))
                            : "child exited " + std::to_string(WEXITSTATUS(status)));
    pollfd wake = {watch.wakeFd(), POLLIN, 0};
    say(std::string(poll(&wake, 1, 0) > 0 ? "woke" : "quiet") +
        " first=" + nameOf(watch.firstSignal()));
    return 0;
}

int listen(SignalWatch &watch, bool blockingRead)
{
    for (;;) {
        char buffer[64];
        if (blockingRead) {
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                say("interrupted first=" + nameOf(watch.firstSignal()));
            else if (got <= 0)
                return 0;
            continue;
        }
        pollfd fds[2] = {{watch.wakeFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[0].revents & POLLIN) {
            watch.drain();
            say("woke first=" + nameOf(watch.firstSignal()));
        }
        if ((fds[1].revents & (POLLIN | POLLHUP)) && read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            return 0;
    }
}

} // namespace

int main(int argc, char **argv)
{
    SignalWatch::Options options;
    std::vector<int> watched;
    bool blockingRead = false, forkChild = false, release = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "reset")
            options.resetAfterFirst = true;
        else if (word == "guard")
            options.forkGuard = true;
        else if (word == "interrupt")
            options.interruptCalls = true;
        else if (word == "end")
            options.lastWords = lastWords;
        else if (word == "read")
            blockingRead = true;
        else if (word == "fork")
            forkChild = true;
        else if (word == "release")
            release = true;
        else if (word == "nofiles")
            fillDescriptorTable();
        else
            for (int signal = 1; signal < NSIG; ++signal)
                if (nameOf(signal) == "SIG" + word)
                    watched.push_back(signal);
    }
    if (watched.empty())
        return 2;

    std::optional<SignalWatch> watch(std::in_place);
    if (const auto failure = watch->start(watched, options)) {
        say("failed: " + failure->text());
        // Nothing may be left caught.
        raise(watched.front());
        return 3;
    }
    say("ready");
    if (forkChild)
        return forkAndSignal(*watch, watched.front());
    if (release) {
        watch.reset();
        raise(watched.front());
        return 3;
    }
    return listen(*watch, blockingRead);
}
