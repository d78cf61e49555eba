// Temporary names are short and carry the owner's process id (".tagstamp-PID-XXXXXX"): a long
// output name cannot push them past NAME_MAX, and a later run can tell the leftovers of a
// killed run (its owner is gone) from those of a run still going.
#include "pending_file.h"

#include "flv_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/falloc.h>
#include <string_view>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tagstamp {

namespace {

constexpr std::string_view kPrefix = ".tagstamp-";

// The named file to remove if a signal ends the run; written before it is created.
char g_tempPath[PATH_MAX + 64];
volatile sig_atomic_t g_tempActive = 0;

[[noreturn]] void fail(const std::string &what)
{
    throw FlvError(what + ": " + std::strerror(errno));
}

pid_t ownerOf(std::string_view name)
{
    if (name.substr(0, kPrefix.size()) != kPrefix)
        return 0;
    const std::string_view rest = name.substr(kPrefix.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10 || rest.size() != dash + 7)
        return 0;
    long pid = 0;
    for (char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Files of ours whose owner died: only plain files of this user.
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
        struct stat info;
        if (owner && owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH &&
            fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == geteuid())
            gone.emplace_back(entry->d_name);
    }
    for (const auto &name : gone)
        unlinkat(fd, name.c_str(), 0);
    closedir(dir);
}

class HeldSignals
{
public:
    HeldSignals()
    {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &m_previous);
    }
    ~HeldSignals() { sigprocmask(SIG_SETMASK, &m_previous, nullptr); }
    HeldSignals(const HeldSignals &) = delete;
    HeldSignals &operator=(const HeldSignals &) = delete;

private:
    sigset_t m_previous;
};

} // namespace

PendingFile::~PendingFile()
{
    abandon();
}

std::string PendingFile::nameInFolder(const std::string &folder) const
{
    return folder + "/" + std::string(kPrefix) + std::to_string(getpid()) + "-XXXXXX";
}

void PendingFile::create(const std::string &folder, mode_t mode)
{
    m_folder = folder;
    removeLeftovers(folder);
    std::srand(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(time(nullptr)));
    // The file gets a name only when it is complete (linkat through /proc).
    if (access("/proc/self/fd", X_OK) == 0) {
        m_fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_anonymous = true;
            return;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            fail("cannot create a temporary file in " + folder);
    }
    const std::string temp = nameInFolder(folder);
    if (temp.size() >= sizeof g_tempPath) {
        errno = ENAMETOOLONG;
        fail("cannot create a temporary file in " + folder);
    }
    std::memcpy(g_tempPath, temp.c_str(), temp.size() + 1);
    int error = 0;
    {
        // Signals are held while the name is created so that a handler never misses the file.
        HeldSignals held;
        m_fd = mkostemp(g_tempPath, O_CLOEXEC);
        error = errno;
        if (m_fd >= 0)
            g_tempActive = 1;
    }
    if (m_fd < 0) {
        errno = error;
        fail("cannot create a temporary file in " + folder);
    }
}

void PendingFile::commit(const std::string &target)
{
    if (!m_anonymous) {
        const int fd = m_fd;
        m_fd = -1;
        if (close(fd) != 0)
            fail(target);
        if (rename(g_tempPath, target.c_str()) != 0)
            fail(target);
        g_tempActive = 0;
        return;
    }
    // The name lives only from the link to the rename, with every signal held.
    HeldSignals held;
    const std::string source = "/proc/self/fd/" + std::to_string(m_fd);
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string temp;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temp = nameInFolder(m_folder);
        for (std::size_t i = temp.size() - 6; i < temp.size(); ++i)
            temp[i] = kLetters[static_cast<std::size_t>(std::rand()) % (sizeof kLetters - 1)];
        error = linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0
                    ? 0
                    : errno;
    }
    if (error) {
        errno = error;
        fail(target + ": cannot name the new file in " + m_folder);
    }
    std::memcpy(g_tempPath, temp.c_str(), temp.size() + 1);
    g_tempActive = 1;
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 || rename(temp.c_str(), target.c_str()) != 0)
        fail(target);
    g_tempActive = 0;
}

void PendingFile::commitInto(const std::string &target, dev_t device, ino_t inode)
{
    struct stat fresh;
    if (fstat(m_fd, &fresh) != 0)
        fail(target);
    const int to = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (to < 0)
        fail(target);
    struct stat now;
    if (fstat(to, &now) != 0 || now.st_dev != device || now.st_ino != inode) {
        close(to);
        throw FlvError(target + ": the file was replaced while it was being read");
    }
    // Room first: a full disk must stop us before the old content is touched.
    if (fallocate(to, FALLOC_FL_KEEP_SIZE, 0, fresh.st_size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        const int error = errno;
        close(to);
        errno = error;
        fail(target + ": no room to rewrite it in place");
    }
    std::string error;
    {
        HeldSignals held;
        off_t offset = 0;
        while (offset < fresh.st_size && error.empty()) {
            const ssize_t sent =
                sendfile(to, m_fd, &offset, static_cast<size_t>(fresh.st_size - offset));
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                error = sent < 0 ? std::strerror(errno) : "the new file ended early";
        }
        if (error.empty() && (ftruncate(to, fresh.st_size) != 0 || fsync(to) != 0))
            error = std::strerror(errno);
    }
    close(to);
    if (!error.empty())
        throw FlvError(target + ": " + error);
    abandon();
}

void PendingFile::abandon()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (g_tempActive) {
        unlink(g_tempPath);
        g_tempActive = 0;
    }
}

void PendingFile::removeOnSignal()
{
    if (g_tempActive)
        unlink(g_tempPath);
}

} // namespace tagstamp
