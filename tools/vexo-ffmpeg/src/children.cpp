// Children are started with fork and exec rather than posix_spawn because each must ask for
// PR_SET_PDEATHSIG between the two: a front killed outright (SIGKILL, or the window gone)
// must not leave an ffmpeg writing on for minutes, nor an ffprobe blocked on a FIFO for ever.
#include "children.h"

#include "common/signal_watch.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace vexo {

namespace {

SignalWatch g_stopSignals;

// ffmpeg ends within moments of a signal; one that hangs is not waited for long.
constexpr std::chrono::milliseconds kGraceAfterSignal{1500};

// What a child's descriptors become; -1 stands for /dev/null.
struct ChildDescriptors
{
    int input = -1;
    int output = -1;
    int error = -1;
    int extra = -1;   // the pipe that onOutput reads when it is not standard output,
    int extraAt = -1; // ... and its number in the child
    const int *shared = nullptr;
    std::size_t sharedCount = 0;
    int report = -1;
};

// Only async-signal-safe calls from fork to exec.
[[noreturn]] void becomeChild(pid_t parent, const ChildDescriptors &fds, char **argv, char **envp)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the request took effect: then nobody waits for us.
    if (getppid() != parent)
        _exit(127);
    // A group of its own: a console's Ctrl-C reaches the child only through the front, once.
    setpgid(0, 0);
    // The stop signals' handler stands aside in a child; an ignored signal stays ignored
    // through exec unless given back its default here.
    struct sigaction defaults;
    std::memset(&defaults, 0, sizeof defaults);
    defaults.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullFd < 0)
        _exit(127);
    // Each one is first copied above every number it may be put at, so that putting one in
    // place cannot close another still to be placed; the copies close at exec.
    const int above = fds.extraAt >= 3 ? fds.extraAt + 1 : 3;
    const auto lift = [&](int fd) { return fcntl(fd < 0 ? nullFd : fd, F_DUPFD_CLOEXEC, above); };
    const int report = lift(fds.report);
    const int in = lift(fds.input), out = lift(fds.output), err = lift(fds.error);
    const int extra = fds.extraAt >= 0 ? lift(fds.extra) : 0;
    if (report < 0 || in < 0 || out < 0 || err < 0 || extra < 0)
        _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (fds.extraAt >= 0)
        dup2(extra, fds.extraAt);
    for (std::size_t i = 0; i < fds.sharedCount; ++i)
        if (fds.shared[i] > STDERR_FILENO)
            fcntl(fds.shared[i], F_SETFD, 0);
    execve(argv[0], argv, envp);
    const int error = errno;
    [[maybe_unused]] auto written = write(report, &error, sizeof error);
    _exit(127);
}

} // namespace

std::optional<std::string> installStopSignals()
{
    // Not restarted: a wait for the user's answer must hear of the signal. Guarded: a child
    // between fork and exec ends as if it had no handler.
    if (const auto failure = g_stopSignals.start({SIGINT, SIGTERM, SIGHUP},
                                                 {.forkGuard = true, .interruptCalls = true}))
        return failure->text();
    // A closed console must not kill the front mid-way.
    std::signal(SIGPIPE, SIG_IGN);
    return std::nullopt;
}

int stopSignal()
{
    return g_stopSignals.firstSignal();
}

bool waitForStop(std::chrono::milliseconds limit)
{
    if (stopSignal())
        return true;
    pollfd wake = {g_stopSignals.wakeFd(), POLLIN, 0};
    if (poll(&wake, 1, static_cast<int>(limit.count())) > 0)
        g_stopSignals.drain();
    return stopSignal() != 0;
}

int freeDescriptor()
{
    int fd = STDERR_FILENO + 1;
    while (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
        ++fd;
    return fd;
}

ChildOutcome runChild(const ChildSpec &request)
{
    ChildOutcome outcome;
    if (stopSignal())
        return outcome; // stopped before it began
    std::vector<std::string> words = request.words;
    std::vector<char *> argv;
    for (auto &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    for (const auto &extra : request.extraEnvironment)
        environment.push_back(extra);
    std::vector<char *> envp;
    for (auto &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int out[2] = {-1, -1}, err[2] = {-1, -1};
    if ((request.onOutput && pipe2(out, O_CLOEXEC) != 0) ||
        (request.onError && pipe2(err, O_CLOEXEC) != 0)) {
        outcome.startError = errno;
        for (int fd : {out[0], out[1], err[0], err[1]})
            if (fd >= 0)
                close(fd);
        return outcome;
    }
    // Closed by a successful exec; else it carries the reason the program did not start.
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) {
        outcome.startError = errno;
        for (int fd : {out[0], out[1], err[0], err[1]})
            if (fd >= 0)
                close(fd);
        return outcome;
    }
    const auto shares = [&request](int fd) {
        return std::find(request.sharedDescriptors.begin(), request.sharedDescriptors.end(), fd) !=
               request.sharedDescriptors.end();
    };
    ChildDescriptors fds;
    fds.input = shares(STDIN_FILENO) ? STDIN_FILENO : -1;
    if (request.outputDescriptor == STDOUT_FILENO) {
        fds.output = out[1];
    } else {
        fds.output = shares(STDOUT_FILENO) ? STDOUT_FILENO : -1;
        fds.extra = out[1];
        fds.extraAt = out[1] >= 0 ? request.outputDescriptor : -1;
    }
    fds.error = request.onError ? err[1] : request.keepStandardError ? STDERR_FILENO : -1;
    fds.shared = request.sharedDescriptors.data();
    fds.sharedCount = request.sharedDescriptors.size();
    fds.report = report[1];
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        becomeChild(parent, fds, argv.data(), envp.data());
    for (int fd : {out[1], err[1], report[1]})
        if (fd >= 0)
            close(fd);
    int execError = 0;
    if (pid >= 0) {
        ssize_t got;
        while ((got = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
        }
        if (got != sizeof execError)
            execError = 0;
    } else {
        execError = errno;
    }
    close(report[0]);
    if (execError) {
        outcome.startError = execError;
        for (int fd : {out[0], err[0]})
            if (fd >= 0)
                close(fd);
        if (pid > 0)
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        return outcome;
    }
    outcome.started = true;
    // Readable once the child has ended: its end is seen at once, not at the next step of a
    // wait (which cost a short conversion a twentieth of a second). Kernels before 5.3 have no
    // such descriptor; there the end is awaited in short steps.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    std::optional<Clock::time_point> killAt;
    if (request.timeLimit)
        killAt = started + *request.timeLimit;
    bool forwarded = false, killed = false;
    auto check = [&] {
        if (const int signal = stopSignal(); signal && !forwarded) {
            kill(pid, signal);
            forwarded = true;
            const auto grace = Clock::now() + kGraceAfterSignal;
            killAt = killAt ? std::min(*killAt, grace) : grace;
        }
        if (killAt && !killed && Clock::now() >= *killAt) {
            if (!forwarded)
                outcome.timedOut = true;
            kill(pid, SIGKILL);
            killed = true;
        }
    };
    check(); // a signal that came while the child was being started

    pollfd polled[4] = {{out[0], POLLIN, 0},
                        {err[0], POLLIN, 0},
                        {g_stopSignals.wakeFd(), POLLIN, 0},
                        {ended, POLLIN, 0}};
    char buffer[16384];
    bool exited = false;
    int status = 0;
    while (!exited) {
        int timeout = -1;
        if (killAt && !killed) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*killAt - Clock::now());
            timeout = static_cast<int>(std::max<long long>(0, left.count()));
        }
        if (polled[0].fd < 0 && polled[1].fd < 0 && ended < 0)
            timeout = timeout < 0 ? 10 : std::min(timeout, 10);
        const int ready = poll(polled, 4, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && (polled[2].revents & POLLIN))
            g_stopSignals.drain();
        // Once ended, the child is reaped when its pipes are read out (a program it started
        // may still hold them).
        if (ready > 0 && (polled[3].revents & (POLLIN | POLLHUP | POLLERR)))
            polled[3].fd = -1;
        check();
        for (int i = 0; i < 2 && ready > 0; ++i) {
            if (polled[i].fd < 0 || !(polled[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = read(polled[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                close(polled[i].fd);
                polled[i].fd = -1;
                continue;
            }
            (i == 0 ? request.onOutput : request.onError)(buffer, static_cast<std::size_t>(got));
        }
        if (polled[0].fd < 0 && polled[1].fd < 0) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            exited = done == pid || (done < 0 && errno != EINTR);
        }
    }
    for (int fd : {polled[0].fd, polled[1].fd, ended})
        if (fd >= 0)
            close(fd);
    if (!exited)
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    if (WIFEXITED(status))
        outcome.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    return outcome;
}

} // namespace vexo
