// vexo-ffmpeg, the engine front: takes a command line in the classic ffmpeg option dialect, runs
// the system's ffmpeg with the translated options and reports progress on standard output.
// The output is only ever replaced by a finished conversion.
#include "translate.h"
#include "usage.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <vexo/engine_progress.h>

extern char **environ;

namespace {

// Set in ffmpeg's environment: a front that finds it was started by a front (a copy of itself
// found as "ffmpeg") stops instead of starting itself over and over.
constexpr const char *kNestedMark = "VEXO_ENGINE_FRONT_ACTIVE";

constexpr int kExitUsage = 1;
constexpr int kExitNoEngine = 127;
constexpr int kExitSignal = 255;

volatile std::sig_atomic_t g_signal = 0;
int g_signalPipe[2] = {-1, -1};

void onSignal(int signal)
{
    const int saved = errno;
    g_signal = signal;
    const char byte = 1;
    [[maybe_unused]] auto written = write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeAll(int fd, const std::string &text)
{
    writeAll(fd, text.data(), text.size());
}

void say(const std::string &line)
{
    writeAll(STDERR_FILENO, line + "\n");
}

std::optional<std::string> realPath(const std::string &path)
{
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer))
        return std::nullopt;
    return std::string(buffer);
}

bool isExecutableFile(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> searchPath(const std::string &name, const std::string &self)
{
    const char *path = std::getenv("PATH");
    std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto colon = std::min(list.find(':', start), list.size());
        std::string dir = list.substr(start, colon - start);
        start = colon + 1;
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (!isExecutableFile(candidate))
            continue;
        const auto real = realPath(candidate);
        if (real && *real == self)
            continue;
        return candidate;
    }
    return std::nullopt;
}

const std::string kInstallHint = "install the Debian package \"ffmpeg\" (apt install ffmpeg) or "
                                 "name the program in VEXO_FFMPEG";

std::optional<std::string> findEngine(const std::string &self)
{
    if (std::getenv(kNestedMark)) {
        say("vexo-ffmpeg: the ffmpeg that was found is another copy of this front; " +
            kInstallHint);
        return std::nullopt;
    }
    const char *named = std::getenv("VEXO_FFMPEG");
    if (named && *named) {
        const std::string path = named;
        const auto real = realPath(path);
        if (!isExecutableFile(path) || (real && *real == self)) {
            say("vexo-ffmpeg: VEXO_FFMPEG names '" + path + "', which is no ffmpeg program; " +
                kInstallHint);
            return std::nullopt;
        }
        return path;
    }
    auto found = searchPath("ffmpeg", self);
    if (!found)
        say("vexo-ffmpeg: ffmpeg was not found on PATH; " + kInstallHint);
    return found;
}

// ffprobe beside the ffmpeg in use, else on PATH.
std::optional<std::string> findProbe(const std::string &engine, const std::string &self)
{
    const std::string real = realPath(engine).value_or(engine);
    for (const auto &path : {engine, real}) {
        const auto slash = path.rfind('/');
        if (slash == std::string::npos)
            continue;
        const std::string candidate = path.substr(0, slash + 1) + "ffprobe";
        if (isExecutableFile(candidate))
            return candidate;
    }
    return searchPath("ffprobe", self);
}

std::vector<char *> argvOf(std::vector<std::string> &words)
{
    std::vector<char *> argv;
    for (auto &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

void setUpChild(posix_spawn_file_actions_t &actions, posix_spawnattr_t &attributes)
{
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // A group of its own: signals reach ffmpeg only through the front, once.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETPGROUP);
}

// What ffprobe says of one entry of the input's first stream of a kind ("a:0", "v:0").
std::string probeStream(const std::string &probe, const std::string &input,
                        const std::string &stream, const std::string &entries)
{
    std::vector<std::string> words = {probe,
                                      "-v",
                                      "error",
                                      "-select_streams",
                                      stream,
                                      "-show_entries",
                                      "stream=" + entries,
                                      "-of",
                                      "csv=p=0",
                                      vexo::engineFileName(input)};
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    setUpChild(actions, attributes);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto argv = argvOf(words);
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, words[0].c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(out[1]);
    std::string text;
    if (!failed) {
        char buffer[256];
        for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(out[0]);
    return text;
}

std::optional<int> probeAudioChannels(const std::string &probe, const std::string &input)
{
    const int channels = std::atoi(probeStream(probe, input, "a:0", "channels").c_str());
    if (channels <= 0)
        return std::nullopt;
    return channels;
}

std::optional<std::pair<int, int>> probeVideoSize(const std::string &probe,
                                                  const std::string &input)
{
    int width = 0, height = 0;
    const std::string text = probeStream(probe, input, "v:0", "width,height");
    if (std::sscanf(text.c_str(), "%d,%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return std::nullopt;
    return std::make_pair(width, height);
}

std::optional<std::string> probeFrameRate(const std::string &probe, const std::string &input)
{
    std::string text = probeStream(probe, input, "v:0", "r_frame_rate");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ','))
        text.pop_back();
    if (text.empty() || text.find_first_not_of("0123456789/") != std::string::npos)
        return std::nullopt;
    return text;
}

// Asks on standard error and reads one line of standard input.
bool confirmOverwrite(const std::string &name)
{
    writeAll(STDERR_FILENO, "File '" + name + "' already exists. Overwrite ? [y/N] ");
    std::string answer;
    char c = 0;
    while (true) {
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            break;
        answer += c;
    }
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// A hidden name beside the output with the output's extension, so that ffmpeg picks the same
// output type from it.
std::optional<std::string> createTemporary(const std::string &output, std::string &error)
{
    const auto slash = output.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : output.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? output : output.substr(slash + 1);
    const auto dot = base.rfind('.');
    // ffmpeg reads ".flv" alone as an extension too, so the temporary name keeps it.
    const std::string extension = dot == std::string::npos ? std::string() : base.substr(dot);
    std::string stem = base.substr(0, base.size() - extension.size());
    if (stem.size() > 120) {
        std::size_t cut = 120;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut; // never split a UTF-8 character
        stem.resize(cut);
    }
    std::string path = (slash == std::string::npos ? std::string() : dir) + "." + stem +
                       ".vexo-XXXXXX" + extension;
    const int fd = mkstemps(path.data(), static_cast<int>(extension.size()));
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    close(fd);
    return path;
}

struct Relay
{
    std::string errorLine;
    std::string progressLine;
    bool headerDone = false; // past the description of the inputs
    std::optional<double> inputSeconds;
    std::optional<double> time;
    std::optional<double> speed;
    const vexo::Translation *translation = nullptr;

    void errorText(const char *data, std::size_t size)
    {
        writeAll(STDERR_FILENO, data, size);
        for (std::size_t i = 0; i < size; ++i) {
            const char c = data[i];
            if (c != '\n' && c != '\r') {
                if (errorLine.size() < 4096)
                    errorLine += c;
                continue;
            }
            readErrorLine(errorLine);
            errorLine.clear();
        }
    }

    // The length of the first input, from ffmpeg's description of it.
    void readErrorLine(const std::string &line)
    {
        if (headerDone || inputSeconds)
            return;
        if (line.rfind("Output #", 0) == 0) {
            headerDone = true;
            return;
        }
        constexpr std::string_view key = "  Duration: ";
        if (line.rfind(key, 0) != 0)
            return;
        const auto comma = line.find(',', key.size());
        inputSeconds = vexo::parseSeconds(std::string_view(line).substr(
            key.size(), comma == std::string::npos ? std::string::npos : comma - key.size()));
    }

    void progressText(const char *data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] != '\n') {
                if (progressLine.size() < 4096)
                    progressLine += data[i];
                continue;
            }
            readProgressLine(progressLine);
            progressLine.clear();
        }
    }

    void readProgressLine(std::string line)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return;
        const std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        value.erase(0, value.find_first_not_of(' '));
        if (key == "out_time_us") {
            const auto us = vexo::parseSeconds(value);
            time = us && *us >= 0 ? std::optional<double>(*us / 1e6) : std::nullopt;
        } else if (key == "speed") {
            if (!value.empty() && value.back() == 'x')
                value.pop_back();
            speed = vexo::parseSeconds(value);
        } else if (key == "progress") {
            vexo::EngineProgress progress;
            progress.time = time;
            progress.speed = speed;
            progress.duration = vexo::expectedDuration(inputSeconds, *translation);
            if (progress.duration && time) {
                progress.percent = *progress.duration > 0
                                       ? std::clamp(100.0 * *time / *progress.duration, 0.0, 100.0)
                                       : 100.0;
            }
            writeAll(STDOUT_FILENO, vexo::formatEngineProgressLine(progress) + "\n");
        }
    }
};

int runEngine(const std::string &engine, const vexo::FrontCommand &command,
              const vexo::Translation &translation, const std::string &temporary)
{
    std::vector<std::string> words = {engine};
    for (auto &word : vexo::engineArguments(command, translation, temporary))
        words.push_back(std::move(word));
    int errorPipe[2], progressPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0 || pipe2(progressPipe, O_CLOEXEC) != 0) {
        say(std::string("vexo-ffmpeg: cannot make a pipe: ") + std::strerror(errno));
        return kExitUsage;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    setUpChild(actions, attributes);
    posix_spawn_file_actions_adddup2(&actions, progressPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    setenv(kNestedMark, "1", 1);
    auto argv = argvOf(words);
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, engine.c_str(), &actions, &attributes, argv.data(), environ);
    unsetenv(kNestedMark);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(errorPipe[1]);
    close(progressPipe[1]);
    if (failed) {
        close(errorPipe[0]);
        close(progressPipe[0]);
        say("vexo-ffmpeg: cannot start " + engine + ": " + std::strerror(failed));
        return kExitNoEngine;
    }

    Relay relay;
    relay.translation = &translation;
    bool forwarded = false, killed = false;
    std::chrono::steady_clock::time_point killAt;
    auto forward = [&] {
        if (g_signal && !forwarded) {
            kill(pid, g_signal);
            forwarded = true;
            // ffmpeg ends within moments of a signal; one that hangs is not waited for long.
            killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        }
    };
    forward(); // a signal that came before ffmpeg started
    pollfd fds[3] = {
        {errorPipe[0], POLLIN, 0}, {progressPipe[0], POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
    char buffer[16384];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        int timeout = -1;
        if (forwarded && !killed) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                killAt - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::max<long long>(0, left.count()));
        }
        const int ready = poll(fds, 3, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[2].revents & POLLIN)
            while (read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
            }
        forward();
        if (forwarded && !killed && std::chrono::steady_clock::now() >= killAt) {
            kill(pid, SIGKILL);
            killed = true;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                continue;
            }
            if (i == 0)
                relay.errorText(buffer, static_cast<std::size_t>(got));
            else
                relay.progressText(buffer, static_cast<std::size_t>(got));
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            break;
        forward();
    }
    vexo::EngineProgress last;
    last.end = true;
    writeAll(STDOUT_FILENO, vexo::formatEngineProgressLine(last) + "\n");
    if (g_signal)
        return kExitSignal;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return kExitSignal;
}

void installSignalHandlers()
{
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int runFront(const std::vector<std::string> &args)
{
    const auto command = vexo::splitFrontCommand(args);
    if (command.help) {
        writeAll(STDOUT_FILENO, vexo::usageText());
        return 0;
    }
    if (!command.error.empty()) {
        say(command.error);
        say("usage: vexo-ffmpeg -i INPUT [OPTIONS...] OUTPUT   (vexo-ffmpeg -h lists the "
            "options)");
        return kExitUsage;
    }
    auto translation = vexo::translateOptions(command.options, command.output);
    if (!translation.error.empty()) {
        say(translation.error);
        return kExitUsage;
    }
    const std::string self = realPath("/proc/self/exe").value_or(std::string());
    const auto engine = findEngine(self);
    if (!engine)
        return kExitNoEngine;

    struct stat existing;
    const bool exists = lstat(command.output.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        say("vexo-ffmpeg: '" + command.output + "' is a folder");
        return kExitUsage;
    }
    if (exists && translation.overwrite == vexo::OverwritePolicy::Never) {
        say("File '" + command.output + "' already exists. Exiting.");
        return kExitUsage;
    }
    if (exists && translation.overwrite == vexo::OverwritePolicy::Ask &&
        !confirmOverwrite(command.output)) {
        say("Not overwriting - exiting");
        return kExitUsage;
    }

    if (translation.wantsInputChannels || translation.wantsInputSize ||
        translation.wantsInputRate) {
        vexo::InputFacts facts;
        if (const auto probe = findProbe(*engine, self)) {
            if (translation.wantsInputChannels)
                facts.audioChannels = probeAudioChannels(*probe, command.input);
            if (translation.wantsInputSize)
                facts.videoSize = probeVideoSize(*probe, command.input);
            if (translation.wantsInputRate)
                facts.frameRate = probeFrameRate(*probe, command.input);
        }
        translation = vexo::translateOptions(command.options, command.output, facts);
    }
    for (const auto &line : translation.notes)
        say(line);

    installSignalHandlers();
    std::string error;
    const auto temporary = createTemporary(command.output, error);
    if (!temporary) {
        say("vexo-ffmpeg: cannot write beside '" + command.output + "': " + error);
        return kExitUsage;
    }
    const int status = runEngine(*engine, command, translation, *temporary);
    if (status != 0) {
        unlink(temporary->c_str());
        return status;
    }
    // The file as ffmpeg would have left it: the old output's mode, else the usual one.
    mode_t mode = 0;
    if (exists && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    chmod(temporary->c_str(), mode);
    if (rename(temporary->c_str(), command.output.c_str()) != 0) {
        say("vexo-ffmpeg: cannot replace '" + command.output + "': " + std::strerror(errno));
        unlink(temporary->c_str());
        return kExitUsage;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN); // a closed console must not kill the front mid-way
    return runFront(std::vector<std::string>(argv + 1, argv + argc));
}
