// ffmpeg gets a name that does not exist yet, in a folder only we can write to: it then needs
// no overwrite switch, and refuses any other name on its line that names an existing file.
#include "output_files.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/sendfile.h>
#include <unistd.h>
#include <vector>

namespace vexo {

namespace {

constexpr std::string_view kFolderPrefix = ".vexo-";
constexpr int kMaxLinks = 40;

std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string quoted(const std::string &name)
{
    return "'" + name + "'";
}

// Follows symbolic links by hand, so that a link to a file not yet made leads to that name.
bool resolveLinks(const std::string &given, std::string &target, std::string &error)
{
    target = given;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t size = readlink(target.c_str(), buffer.data(), buffer.size() - 1);
        if (size < 0) {
            error = std::strerror(errno);
            return false;
        }
        std::string next(buffer.data(), static_cast<std::size_t>(size));
        if (next.empty() || next[0] != '/')
            next = folderOf(target) + "/" + next;
        target = next;
    }
    error = std::strerror(ELOOP);
    return false;
}

// A name of ours: ".vexo-PID-XXXXXX". Gives the process id.
pid_t ownerOf(const char *name)
{
    const std::string_view text = name;
    if (text.substr(0, kFolderPrefix.size()) != kFolderPrefix)
        return 0;
    const std::string_view rest = text.substr(kFolderPrefix.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10 || rest.size() != dash + 7)
        return 0;
    long pid = 0;
    for (char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    for (char c : rest.substr(dash + 1))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return 0;
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

bool ownerIsGone(pid_t pid)
{
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

// Only plain entries are removed, and the folder only when that leaves it empty.
void removeLeftover(int parent, const char *name)
{
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_uid != geteuid()) {
        close(fd);
        return;
    }
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    while (const dirent *entry = readdir(dir)) {
        struct stat inner;
        if (fstatat(fd, entry->d_name, &inner, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(inner.st_mode))
            unlinkat(fd, entry->d_name, 0);
    }
    closedir(dir);
    unlinkat(parent, name, AT_REMOVEDIR);
}

void removeLeftovers(const std::string &folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    std::vector<std::string> gone;
    while (const dirent *entry = readdir(dir)) {
        const pid_t owner = ownerOf(entry->d_name);
        if (owner && ownerIsGone(owner))
            gone.emplace_back(entry->d_name);
    }
    for (const auto &name : gone)
        removeLeftover(fd, name.c_str());
    closedir(dir);
}

std::string readOnlyReason(const std::string &given, const std::string &target,
                           const struct stat &info)
{
    // Write access is judged by the mode as well: renaming over a read-only file would work,
    // and so would writing into it for root.
    if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)
        return "vexo-ffmpeg: " + quoted(given) + " is read-only; it is not replaced";
    return {};
}

void syncFolder(const std::string &folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// For a file with other hard links: its own content is replaced, after room for the new one has
// been reserved, with the stop signals held so that only a power cut can part it.
std::string rewriteInPlace(OutputFile &output)
{
    const int from = open(output.temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return "vexo-ffmpeg: cannot read the new " + quoted(output.given) + ": " +
               std::strerror(errno);
    struct stat fresh;
    fstat(from, &fresh);
    const int to = open(output.target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (to < 0) {
        const int error = errno;
        close(from);
        discardOutput(output);
        return "vexo-ffmpeg: cannot write " + quoted(output.given) + ": " + std::strerror(error);
    }
    struct stat now;
    if (fstat(to, &now) != 0 || now.st_ino != output.old.st_ino ||
        now.st_dev != output.old.st_dev) {
        close(from);
        close(to);
        discardOutput(output);
        return "vexo-ffmpeg: " + quoted(output.given) +
               " was changed during the conversion; "
               "it is not replaced";
    }
    if (fallocate(to, FALLOC_FL_KEEP_SIZE, 0, fresh.st_size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        const int error = errno;
        close(from);
        close(to);
        discardOutput(output);
        return "vexo-ffmpeg: cannot make room to rewrite " + quoted(output.given) + ": " +
               std::strerror(error);
    }
    sigset_t stops, previous;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, &previous);
    std::string error;
    off_t offset = 0;
    while (offset < fresh.st_size) {
        const ssize_t sent =
            sendfile(to, from, &offset, static_cast<size_t>(fresh.st_size - offset));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0) {
            error = sent < 0 ? std::strerror(errno) : "the new file ended early";
            break;
        }
    }
    if (error.empty() && ftruncate(to, fresh.st_size) != 0)
        error = std::strerror(errno);
    if (error.empty() && fsync(to) != 0)
        error = std::strerror(errno);
    close(to);
    close(from);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (!error.empty())
        return "vexo-ffmpeg: writing " + quoted(output.given) + " failed: " + error +
               "; the finished conversion is kept as " + quoted(output.temporary);
    discardOutput(output);
    return {};
}

} // namespace

std::string planOutput(const std::string &given, OutputFile &output)
{
    output = {};
    output.given = given;
    std::string error;
    if (!resolveLinks(given, output.target, error))
        return "vexo-ffmpeg: cannot follow " + quoted(given) + ": " + error;
    if (stat(output.target.c_str(), &output.old) == 0) {
        output.exists = true;
        if (S_ISDIR(output.old.st_mode))
            return "vexo-ffmpeg: " + quoted(given) + " is a folder";
        if (!S_ISREG(output.old.st_mode))
            return "vexo-ffmpeg: " + quoted(given) + " is not a regular file";
        return readOnlyReason(given, output.target, output.old);
    }
    if (errno != ENOENT)
        return "vexo-ffmpeg: cannot write " + quoted(given) + ": " + std::strerror(errno);
    return {};
}

std::string prepareOutput(OutputFile &output)
{
    const std::string folder = folderOf(output.target);
    removeLeftovers(folder);
    std::string path =
        folder + "/" + std::string(kFolderPrefix) + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(path.data()))
        return "vexo-ffmpeg: cannot write beside " + quoted(output.given) + ": " +
               std::strerror(errno);
    output.folder = path;
    output.temporary = path + "/" + nameOf(output.given);
    return {};
}

std::string placeOutput(OutputFile &output)
{
    struct stat now;
    const bool existsNow = stat(output.target.c_str(), &now) == 0;
    if (!output.exists) {
        // Not there at the start: whatever appeared since is somebody else's.
        if (renameat2(AT_FDCWD, output.temporary.c_str(), AT_FDCWD, output.target.c_str(),
                      RENAME_NOREPLACE) != 0) {
            const int error = errno;
            discardOutput(output);
            if (error == EEXIST)
                return "vexo-ffmpeg: " + quoted(output.given) +
                       " appeared during the conversion; it is not replaced";
            return "vexo-ffmpeg: cannot write " + quoted(output.given) + ": " +
                   std::strerror(error);
        }
        discardOutput(output);
        syncFolder(folderOf(output.target));
        return {};
    }
    if (!existsNow || now.st_ino != output.old.st_ino || now.st_dev != output.old.st_dev) {
        discardOutput(output);
        return "vexo-ffmpeg: " + quoted(output.given) +
               " was changed during the conversion; it is not replaced";
    }
    if (auto reason = readOnlyReason(output.given, output.target, now); !reason.empty()) {
        discardOutput(output);
        return reason;
    }
    if (now.st_nlink > 1)
        return rewriteInPlace(output);
    // Keep the owner where we may; the mode always. The data must be on disk before it takes
    // the old file's place.
    [[maybe_unused]] const int owned =
        chown(output.temporary.c_str(), output.old.st_uid, output.old.st_gid);
    const int fd = open(output.temporary.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        close(fd);
    if (!synced || chmod(output.temporary.c_str(), now.st_mode & 07777) != 0 ||
        rename(output.temporary.c_str(), output.target.c_str()) != 0) {
        const int error = errno;
        discardOutput(output);
        return "vexo-ffmpeg: cannot replace " + quoted(output.given) + ": " + std::strerror(error);
    }
    discardOutput(output);
    syncFolder(folderOf(output.target));
    return {};
}

void discardOutput(OutputFile &output)
{
    if (output.folder.empty())
        return;
    const int parent = open(folderOf(output.folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent >= 0) {
        removeLeftover(parent, nameOf(output.folder).c_str());
        close(parent);
    }
    output.folder.clear();
}

} // namespace vexo
