// What the engine front's run tests share: running a real child process with input, signals
// and environment, the fixture with its temporary folder and clips made by the real ffmpeg, and
// ffprobe's view of a file.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vexo/engine_progress.h>

// The process's own environment, which runProcess copies as the base for each child's environment
// before applying RunSetup::environment.
extern char **environ;

namespace front_test {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// Path of the built front, fixed at compile time; runFront and startFront put it first in the
// argument list, and FindsTheEngine links to it as a fake "ffmpeg".
inline const std::string kFront = VEXO_FFMPEG_FRONT;

// What runProcess collected: the child's whole standard output and error, read until both pipes
// closed. status keeps -1 when the pipes could not be made or the spawn failed.
struct ChildResult
{
    // Example: exit(3) gives 3; death by SIGTERM (15) gives 143; the SIGKILL after the deadline
    // gives 137.
    int status = -1; // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Every field has a default so a test can name only the ones it needs with designated initializers
// ({.input = ...}), which C++ requires to follow this declaration order.
struct RunSetup
{
    std::string input = {};                // fed to standard input, which is then closed
    Words environment = {};                // "NAME=value" sets, "NAME" removes
    std::string folder = {};               // working folder
    // 0 means no signal, since runProcess only calls kill when this is non-zero.
    int signalOnProgress = 0;              // sent once the first progress line has come
    std::function<void()> onProgress = {}; // called once the first progress line has come
};

// Builds the child's environment, spawns words[0] with three pipes, writes all of setup.input and
// closes it, then reads both output pipes until each reaches end of file or 60 s pass. The first
// time standard output holds "progress percent", it sends the signal and calls the hook, both at
// most once. It then reaps the child. posix_spawn does not search PATH, so words[0] must be a path
// to the program.
inline ChildResult runProcess(const Words &words, const RunSetup &setup = {})
{
    // A map keyed by name, so a change replaces an inherited entry instead of adding a second one
    // with the same name.
    std::map<std::string, std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        // "HOME=/root" gives HOME -> "/root"; an entry with no '=' keeps its whole text as the
        // name, because substr(0, npos) takes everything, and gets an empty value.
        env[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
    }
    // "PATH=/x" overrides the inherited PATH; a bare "VEXO_FFMPEG" erases it, and erasing a name
    // that is not there does nothing.
    for (const auto &change : setup.environment) {
        const auto equals = change.find('=');
        if (equals == std::string::npos)
            env.erase(change);
        else
            env[change.substr(0, equals)] = change.substr(equals + 1);
    }
    // envText owns the strings that envp points into, and args does the same for argv; both stay
    // alive until posix_spawn has copied them.
    std::vector<std::string> envText;
    for (const auto &[name, value] : env)
        envText.push_back(name + "=" + value);
    std::vector<char *> envp, argv;
    for (auto &text : envText)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    // A copy is needed because argv wants non-const char pointers, which data() on the const words
    // cannot give.
    Words args = words;
    for (auto &word : args)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // With O_CLOEXEC no pipe end leaks into the child. The dup2 copies on 0, 1 and 2 do not carry
    // the flag, so they survive exec. A leaked in[1] would keep the child's input open even after
    // this side closes it.
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (!setup.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, setup.folder.c_str());
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the child's ends. While it held out[1] or err[1] itself, its reads
    // could never see end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    ChildResult run;
    // posix_spawn returns an error number. Its text goes into err so the failing test can print
    // it, and status stays -1.
    if (failed) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        run.err = std::strerror(failed);
        return run;
    }
    // Ignored for the whole test process, and left so after return. Writing input to a child that
    // has already ended then makes write fail instead of killing the test run.
    signal(SIGPIPE, SIG_IGN);
    if (!setup.input.empty()) [[maybe_unused]]
        auto written = write(in[1], setup.input.data(), setup.input.size());
    // Closing the write end is what shows end of input to the child. The EndOfInput overwrite case
    // relies on this with no input at all.
    close(in[1]);

    bool signalled = false;
    // After 60 s the child is killed and a failure is recorded, but the function still reaps it
    // and returns what was read so far.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Both pipes are polled together. Otherwise a child filling its error pipe while the parent
    // waits on the output pipe would block forever.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    char buffer[8192];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "child did not end: " << words[0];
            break;
        }
        // The 1 s timeout lets the deadline be checked while the child is silent. EINTR only
        // repeats the loop; any other poll error stops reading.
        if (poll(fds, 2, 1000) < 0 && errno != EINTR)
            break;
        // A closed pipe reports POLLHUP, then read returns 0. The descriptor is closed and set to
        // -1, which poll ignores, and the loop ends once both are -1.
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                continue;
            }
            (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
        }
        // The search runs over all output read so far, so a marker split between two reads is
        // still found. The signal goes out before the hook runs.
        if (!signalled && run.out.find("progress percent") != std::string::npos) {
            if (setup.signalOnProgress)
                kill(pid, setup.signalOnProgress);
            if (setup.onProgress)
                setup.onProgress();
            signalled = true;
        }
    }
    // Only pipes still open after a timeout or a poll error are closed here.
    for (int fd : {fds[0].fd, fds[1].fd})
        if (fd >= 0)
            close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // waitpid blocks until the child has ended. After the SIGKILL above it ends promptly.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Runs the built front with args after its path, so args[0] is the front's first option.
inline ChildResult runFront(const Words &args, const RunSetup &setup = {})
{
    Words words = {kFront};
    words.insert(words.end(), args.begin(), args.end());
    return runProcess(words, setup);
}

// Splits on whitespace with no quoting, so table option strings cannot hold a word with a blank.
// "-s 160x120 -ss -t 1" gives five words, and an empty text gives none.
inline Words split(const std::string &text)
{
    Words words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The file's bytes unchanged. A file that cannot be opened yields an empty string, because the
// iterator starts at end of stream.
inline std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The frame rate that an MPEG video stream codes in its first sequence header. ffprobe's
// r_frame_rate is only a guess, and ffmpeg 7 guesses the field rate (twice this) for MPEG-1.
inline std::string mpegCodedRate(const std::string &file)
{
    // Index 0 is "" and codes 9 to 15 fall outside the table. Example: a byte 0x13 masks to 3,
    // which gives "25".
    static const char *const rates[] = {"",   "24000/1001", "24",         "25", "30000/1001",
                                        "30", "50",         "60000/1001", "60"};
    const std::string bytes = readFile(file);
    // The first occurrence of the four-byte marker anywhere in the file, not only at its start.
    const auto at = bytes.find(std::string("\0\0\1\xB3", 4));
    // at + 8 <= size guarantees that byte at + 7, the one read below, exists.
    if (at == std::string::npos || at + 8 > bytes.size())
        return "(no sequence header)";
    const unsigned code = static_cast<unsigned char>(bytes[at + 7]) & 0x0F;
    return code < std::size(rates) ? rates[code] : "(reserved code)";
}

// "v.width", "a.sample_rate", "format.duration"... of the first video and audio streams.
inline std::map<std::string, std::string> probe(const std::string &file)
{
    // ffprobe's flat output gives one "key=value" line per entry, such as
    // streams.stream.0.width=320, with strings in double quotes.
    const ChildResult run = runProcess(
        {"/usr/bin/ffprobe", "-v", "error", "-show_entries",
         "stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,channels,bit_rate,"
         "sample_aspect_ratio:format=duration",
         "-of", "flat", file});
    std::map<std::string, std::string> raw, result;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string value = line.substr(equals + 1);
        // Strips the first and last character of a quoted value, so "\"mp3\"" becomes mp3.
        if (value.size() >= 2 && value.front() == '"')
            value = value.substr(1, value.size() - 2);
        raw[line.substr(0, equals)] = value;
    }
    // Only .mpg outputs get v.coded_rate, so that the tables can check it next to ffprobe's
    // r_frame_rate.
    if (file.ends_with(".mpg"))
        result["v.coded_rate"] = mpegCodedRate(file);
    for (const auto &[key, value] : raw) {
        // format.duration and the other format keys are kept under their own names.
        if (key.rfind("format.", 0) == 0) {
            result[key] = value;
            continue;
        }
        // streams.stream.N.key
        const auto dot = key.find('.', 15);
        if (key.rfind("streams.stream.", 0) != 0 || dot == std::string::npos)
            continue;
        const std::string type = raw[key.substr(0, dot) + ".codec_type"];
        const std::string prefix = type == "video" ? "v." : type == "audio" ? "a." : "";
        // raw is walked in key order, so stream 0 comes before stream 1 and the first stream of
        // each type wins. Streams that are neither video nor audio are dropped.
        if (!prefix.empty() && !result.count(prefix + key.substr(dot + 1)))
            result[prefix + key.substr(dot + 1)] = value;
    }
    return result;
}

inline void writeFile(const fs::path &path, const std::string &content)
{
    // Truncates or creates the file, keeping its inode when it already exists.
    std::ofstream(path, std::ios::binary) << content;
}

// Every name in the folder that starts with a dot: leftovers of the front.
inline Words hiddenFiles(const fs::path &folder)
{
    // Looks at this folder only, not its subfolders; the test's "cache" folder does not count. The
    // order is whatever directory_iterator gives, which is why tests compare only with an empty
    // list.
    Words names;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().filename().string()[0] == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

// Each test gets its own temporary folder, made in SetUp, removed with all its contents in
// TearDown, and used as the cache folder of every front it starts.
class FrontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place with a unique suffix, hence
        // pattern.data(). On failure the ASSERT ends the test before m_dir is set.
        std::string pattern = (fs::temp_directory_path() / "engine_front_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // The front keeps what it learnt of an ffmpeg in the user's cache: here, the test's.
        setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
    }

    // Removes the clips, outputs, fake engines and cache in one go.
    void TearDown() override { fs::remove_all(m_dir); }

    // A 2 s 320x240 clip at 25 frames/s with stereo sound.
    std::string clip()
    {
        // Made once per test and reused, so later calls in the same test return the same file
        // without running ffmpeg again.
        const std::string path = (m_dir / "clip.avi").string();
        if (!fs::exists(path)) {
            const ChildResult run = runProcess({"/usr/bin/ffmpeg",
                                                "-v",
                                                "error",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "testsrc2=s=320x240:r=25:d=2",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "sine=f=440:r=44100:d=2",
                                                "-ac",
                                                "2",
                                                "-c:v",
                                                "mpeg4",
                                                "-q:v",
                                                "5",
                                                "-c:a",
                                                "pcm_s16le",
                                                path});
            // EXPECT rather than ASSERT lets the path be returned anyway, and the test then fails
            // on whatever it does with a file that is missing.
            EXPECT_EQ(run.status, 0) << run.err;
        }
        return path;
    }

    // One second of six-channel sound.
    std::string sixChannels()
    {
        // The pan filter copies the one sine channel into all six channels.
        const std::string path = (m_dir / "six.wav").string();
        const ChildResult run =
            runProcess({"/usr/bin/ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=r=44100:d=1",
                        "-af", "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0", path});
        EXPECT_EQ(run.status, 0) << run.err;
        return path;
    }

    // A 1 s clip of 425x355, a size today's video encoders refuse.
    std::string oddSized()
    {
        // yuv444p in lossless FFV1 can store both odd sides, which gives the conversions an
        // odd-sized input.
        const std::string path = (m_dir / "odd.mkv").string();
        const ChildResult run =
            runProcess({"/usr/bin/ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                        "testsrc=s=425x355:r=10:d=1", "-pix_fmt", "yuv444p", "-c:v", "ffv1", path});
        EXPECT_EQ(run.status, 0) << run.err;
        return path;
    }

    fs::path m_dir;
};

// A front started in the background, its standard streams on /dev/null but for the input.
struct Started
{
    // -1 when the input pipe could not be made and nothing was started.
    pid_t pid = -1;
    int input = -1; // write end of its standard input

    // Waits at most the given time; the exit status, 128 + signal, or -1 if it still runs.
    int wait(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (true) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (std::chrono::steady_clock::now() > end)
                return -1;
            usleep(10000);
        }
    }
};

// Forks and execs the front with the read end of a pipe as standard input and /dev/null for output
// and error. Each "NAME=value" in environment is set in the child only, on top of the test's own
// environment.
inline Started startFront(const Words &args, const Words &environment = {})
{
    Started started;
    int in[2];
    // On failure the result keeps pid and input at -1.
    if (pipe2(in, O_CLOEXEC) != 0)
        return started;
    Words words = {kFront};
    words.insert(words.end(), args.begin(), args.end());
    const pid_t pid = fork();
    // Only the forked child gets here. It sets up its streams and environment in its own copy of
    // the process, and none of this touches the test.
    if (pid == 0) {
        dup2(in[0], 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        for (const auto &change : environment) {
            const auto equals = change.find('=');
            setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
        }
        std::vector<char *> argv;
        for (auto &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit ends the copy without running the test process's
        // exit handlers.
        _exit(127);
    }
    // The parent keeps only the write end, so the front's input ends when the caller closes
    // started.input.
    close(in[0]);
    started.pid = pid;
    started.input = in[1];
    return started;
}

// The process's state letter from /proc ('Z' for a zombie), or 0 when it is gone.
inline char processState(pid_t pid)
{
    // /proc/PID/stat reads "pid (name) state ...". The name may hold blanks or ')', so the state
    // is taken two characters after the last ')'. A vanished process gives empty text and 0.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

// A zombie ('Z') or dead ('X') process counts as stopped even before anyone has reaped it.
inline bool isRunning(pid_t pid)
{
    const char state = processState(pid);
    return state != 0 && state != 'Z' && state != 'X';
}

// The children of a process, with the program each runs ("ffmpeg", "ffprobe").
inline std::map<pid_t, std::string> childrenOf(pid_t parent)
{
    // Scans every numeric entry of /proc and keeps those whose parent id, the field after the
    // state, equals parent. A process that ends during the scan leaves empty text and is skipped.
    std::map<pid_t, std::string> children;
    for (const auto &entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const auto open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        // The text after ") " starts with the state letter and then the parent id.
        std::istringstream fields(text.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid == parent)
            children[std::stoi(name)] = text.substr(open + 1, close - open - 1);
    }
    return children;
}

// A process's arguments, joined by blanks.
inline std::string commandLineOf(pid_t pid)
{
    // Arguments are separated and ended by NUL bytes, so after the replacement every word, the
    // last one too, is followed by a blank.
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

// Waits until the process has a child running the program with a word among its arguments
// (ffmpeg converting, not telling its version); the child's process id, or 0.
inline pid_t waitForChild(pid_t parent, const std::string &program, const std::string &word,
                          std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    // The word is matched as " word ", so it must be a whole argument other than the first. The
    // trailing blank from commandLineOf lets the last argument match. Polls every 5 ms.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        for (const auto &[pid, name] : childrenOf(parent))
            if (name == program && commandLineOf(pid).find(" " + word + " ") != std::string::npos)
                return pid;
        usleep(5000);
    }
    return 0;
}

// Waits until the process is gone or a zombie.
inline bool waitUntilGone(pid_t pid, std::chrono::milliseconds limit)
{
    // Polls every 5 ms. A zombie counts as gone, so this returns true before the process is
    // reaped.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (isRunning(pid)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        usleep(5000);
    }
    return true;
}

} // namespace front_test
