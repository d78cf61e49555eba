// A real FUSE file system for a test: a bindfs view of a folder, which refuses renameat2's
// RENAME_NOREPLACE and O_TMPFILE as every FUSE drive does. Plain C++ and POSIX.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace test_support {

// Runs a program found on PATH to its end, its output to /dev/null; its exit status, or -1.
inline int runQuietly(std::vector<std::string> words)
{
    std::vector<char *> argv;
    for (auto &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FuseMount
{
public:
    // Shows `source` at `point` (both made if missing).
    FuseMount(const std::filesystem::path &source, const std::filesystem::path &point)
        : m_point(point)
    {
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(point);
        if (access("/dev/fuse", R_OK | W_OK) != 0)
            m_why = "no usable /dev/fuse";
        else if (runQuietly({"bindfs", source.string(), point.string()}) != 0)
            m_why = "bindfs is missing or may not mount here";
        else
            m_mounted = true;
    }
    ~FuseMount()
    {
        if (m_mounted && runQuietly({"fusermount", "-u", "-z", m_point.string()}) != 0)
            umount2(m_point.c_str(), MNT_DETACH);
    }
    FuseMount(const FuseMount &) = delete;
    FuseMount &operator=(const FuseMount &) = delete;

    bool mounted() const { return m_mounted; }
    // Why it is not mounted, for the message of a skipped test.
    std::string whyNot() const { return "FUSE is not available (" + m_why + ")"; }

private:
    std::filesystem::path m_point;
    bool m_mounted = false;
    std::string m_why;
};

} // namespace test_support
