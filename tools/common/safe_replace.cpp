// Our names beside a target are short and carry the owner's process id: a long target name
// cannot push them past NAME_MAX, and a later run can tell what a killed run left (its owner is
// gone) from what a run still going is writing.
#include "common/safe_replace.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/falloc.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vexo {

namespace {

constexpr int kMaxLinks = 40;
constexpr std::size_t kSuffixLength = 6;

// The named temporary file a stop signal must remove; set and cleared with signals held.
char g_signalPath[PATH_MAX];
volatile sig_atomic_t g_signalArmed = 0;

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

// Every signal that can be held, for a step that must not be cut in two.
class HeldSignals
{
public:
    HeldSignals()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &m_previous);
    }
    ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    HeldSignals(const HeldSignals &) = delete;
    HeldSignals &operator=(const HeldSignals &) = delete;

private:
    sigset_t m_previous;
};

void armSignalPath(const std::string &path)
{
    if (path.size() >= sizeof g_signalPath)
        return;
    HeldSignals held;
    g_signalArmed = 0;
    std::memcpy(g_signalPath, path.c_str(), path.size() + 1);
    g_signalArmed = 1;
}

void disarmSignalPath(const std::string &path)
{
    HeldSignals held;
    if (g_signalArmed && path == g_signalPath)
        g_signalArmed = 0;
}

std::string randomLetters()
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[kSuffixLength];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static unsigned counter = 0;
        timespec now = {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                            (static_cast<unsigned long>(getpid()) << 16) ^ ++counter * 2654435761u;
        for (auto &byte : bytes) {
            byte = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ul + 1442695040888963407ul;
            byte ^= static_cast<unsigned char>(mix >> 33);
        }
    }
    std::string letters;
    for (unsigned char byte : bytes)
        letters += kLetters[byte % (sizeof kLetters - 1)];
    return letters;
}

std::string ourName(const std::string &folder, const std::string &prefix)
{
    return folder + "/" + prefix + std::to_string(getpid()) + "-" + randomLetters();
}

// What the file system holds now: a FUSE or network drive may otherwise answer from a cache
// that a new hard link has not reached yet.
int freshStat(const std::string &path, struct stat &info)
{
    struct statx fresh;
    if (statx(AT_FDCWD, path.c_str(), AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &fresh) != 0)
        return errno == ENOSYS ? stat(path.c_str(), &info) : -1;
    info = {};
    info.st_dev = makedev(fresh.stx_dev_major, fresh.stx_dev_minor);
    info.st_ino = fresh.stx_ino;
    info.st_mode = fresh.stx_mode;
    info.st_nlink = fresh.stx_nlink;
    info.st_uid = fresh.stx_uid;
    info.st_gid = fresh.stx_gid;
    info.st_size = static_cast<off_t>(fresh.stx_size);
    return 0;
}

// Follows symbolic links by hand, so that a link to a file not yet made leads to that name.
bool resolveLinks(const std::string &given, std::string &target, int &error)
{
    target = given;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t size = readlink(target.c_str(), buffer.data(), buffer.size() - 1);
        if (size < 0) {
            error = errno;
            return false;
        }
        std::string next(buffer.data(), static_cast<std::size_t>(size));
        if (next.empty() || next[0] != '/')
            next = folderOf(target) + "/" + next;
        target = next;
    }
    error = ELOOP;
    return false;
}

// Judged by the mode as well: renaming over a read-only file would work, and so would writing
// into it for root.
ReplaceStatus writable(const std::string &path, mode_t mode)
{
    if ((mode & 0222) == 0)
        return {ReplaceFault::ReadOnly, EACCES};
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return {ReplaceFault::ReadOnly, errno};
    return {};
}

// A name of ours: PREFIX + PID + "-" + six letters or digits. Gives the process id, or 0.
pid_t ownerOf(std::string_view name, std::string_view prefix)
{
    if (name.substr(0, prefix.size()) != prefix)
        return 0;
    const std::string_view rest = name.substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10 ||
        rest.size() != dash + 1 + kSuffixLength)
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

// EPERM means it runs, as another user; our own process is never gone.
bool ownerIsGone(pid_t pid)
{
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

// Only a folder of this user closed to others, and only its plain entries: a folder left
// inside keeps it.
bool removeFolder(int parent, const char *name)
{
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_uid != geteuid() || (info.st_mode & 077) != 0) {
        close(fd);
        return false;
    }
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    while (const dirent *entry = readdir(dir)) {
        struct stat inner;
        if (fstatat(fd, entry->d_name, &inner, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(inner.st_mode))
            unlinkat(fd, entry->d_name, 0);
    }
    closedir(dir);
    return unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

void syncFolder(const std::string &folder)
{
    // The new name lasts through a power cut only once its folder is synced. The content is
    // already in place and synced, so a failure here is not worth undoing it for.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A file with other hard links: its own content is replaced, after room for the new one has
// been reserved, so that only a failing disk or a power cut can part it.
ReplaceStatus rewriteInPlace(int data, const std::string &target, const struct stat &old)
{
    struct stat fresh;
    if (fstat(data, &fresh) != 0)
        return {ReplaceFault::CannotWrite, errno};
    const int to = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (to < 0)
        return {ReplaceFault::CannotPlace, errno};
    struct stat now;
    if (fstat(to, &now) != 0 || now.st_ino != old.st_ino || now.st_dev != old.st_dev) {
        close(to);
        return {ReplaceFault::Changed, ESTALE};
    }
    if (fallocate(to, FALLOC_FL_KEEP_SIZE, 0, fresh.st_size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        const int error = errno;
        close(to);
        return {ReplaceFault::NoRoom, error};
    }
    int error = 0;
    off_t offset = 0;
    while (offset < fresh.st_size && error == 0) {
        const ssize_t sent =
            sendfile(to, data, &offset, static_cast<size_t>(fresh.st_size - offset));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            error = sent < 0 ? errno : EIO;
    }
    if (error == 0 && (ftruncate(to, fresh.st_size) != 0 || fsync(to) != 0))
        error = errno;
    close(to);
    if (error != 0)
        return {ReplaceFault::Damaged, error};
    return {};
}

} // namespace

SafeReplace::SafeReplace(std::string prefix) : m_prefix(std::move(prefix)) {}

SafeReplace::~SafeReplace()
{
    discard();
}

SafeReplace::SafeReplace(SafeReplace &&other) noexcept
{
    *this = std::move(other);
}

SafeReplace &SafeReplace::operator=(SafeReplace &&other) noexcept
{
    if (this == &other)
        return *this;
    discard();
    m_prefix = std::move(other.m_prefix);
    m_target = std::move(other.m_target);
    m_exists = other.m_exists;
    m_old = other.m_old;
    m_fd = std::exchange(other.m_fd, -1);
    m_anonymous = std::exchange(other.m_anonymous, false);
    m_temporary = std::exchange(other.m_temporary, {});
    m_folder = std::exchange(other.m_folder, {});
    m_lease = std::exchange(other.m_lease, -1);
    m_keptAs = std::move(other.m_keptAs);
    return *this;
}

ReplaceStatus SafeReplace::plan(const std::string &name)
{
    discard();
    m_exists = false;
    m_old = {};
    m_keptAs.clear();
    int error = 0;
    if (!resolveLinks(name, m_target, error))
        return {ReplaceFault::CannotFollow, error};
    if (freshStat(m_target, m_old) != 0) {
        error = errno;
        m_old = {};
        return error == ENOENT ? ReplaceStatus{} : ReplaceStatus{ReplaceFault::CannotCreate, error};
    }
    m_exists = true;
    if (S_ISDIR(m_old.st_mode))
        return {ReplaceFault::IsFolder, EISDIR};
    if (!S_ISREG(m_old.st_mode))
        return {ReplaceFault::NotRegular, EINVAL};
    return writable(m_target, m_old.st_mode);
}

ReplaceStatus SafeReplace::holdOffWriters()
{
    releaseLease();
    if (!m_exists)
        return {};
    // Not blocking: a writer's own lease on the file must not hold us up.
    const int fd = open(m_target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EWOULDBLOCK ? ReplaceStatus{ReplaceFault::BeingWritten, EBUSY}
                                    : ReplaceStatus{};
    struct stat now;
    if (fstat(fd, &now) != 0 || now.st_dev != m_old.st_dev || now.st_ino != m_old.st_ino) {
        close(fd);
        return {ReplaceFault::Changed, ESTALE};
    }
    // The kernel tells a lease holder of a writer with SIGIO, which would end us; commit() asks
    // the lease instead.
    struct sigaction current = {};
    if (sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        signal(SIGIO, SIG_IGN);
    if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        m_lease = fd;
        return {};
    }
    const int error = errno;
    close(fd);
    return error == EAGAIN ? ReplaceStatus{ReplaceFault::BeingWritten, EBUSY} : ReplaceStatus{};
}

void SafeReplace::releaseLease()
{
    if (m_lease < 0)
        return;
    fcntl(m_lease, F_SETLEASE, F_UNLCK);
    close(m_lease);
    m_lease = -1;
}

ReplaceStatus SafeReplace::createFile()
{
    const std::string folder = folderOf(m_target);
    removeDeadLeftovers(folder, m_prefix);
    // The umask applies to a new file's mode, as for any file of the user's; commit() gives an
    // old file's mode exactly.
    const mode_t mode = m_modeGiven ? (m_mode & 0777) : m_exists ? (m_old.st_mode & 0777) : 0666;
    // A nameless file needs /proc to be given a name.
    if (access("/proc/self/fd", X_OK) == 0) {
        m_fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_anonymous = true;
            return {};
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return {ReplaceFault::CannotCreate, errno};
    }
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const std::string name = ourName(folder, m_prefix);
        // Held so that a stop signal never misses the file.
        HeldSignals held;
        m_fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        error = m_fd >= 0 ? 0 : errno;
        if (m_fd >= 0) {
            m_temporary = name;
            armSignalPath(name);
        }
    }
    return error == 0 ? ReplaceStatus{} : ReplaceStatus{ReplaceFault::CannotCreate, error};
}

ReplaceStatus SafeReplace::createFolder(const std::string &name)
{
    const std::string folder = folderOf(m_target);
    removeDeadLeftovers(folder, m_prefix);
    std::string path = folder + "/" + m_prefix + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(path.data()))
        return {ReplaceFault::CannotCreate, errno};
    m_folder = path;
    m_temporary = path + "/" + name;
    return {};
}

ReplaceStatus SafeReplace::write(const void *data, std::size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t done = ::write(m_fd, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return {ReplaceFault::CannotWrite, done < 0 ? errno : ENOSPC};
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return {};
}

ReplaceStatus SafeReplace::giveName()
{
    const std::string source = "/proc/self/fd/" + std::to_string(m_fd);
    const std::string folder = folderOf(m_target);
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const std::string name = ourName(folder, m_prefix);
        if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
            m_anonymous = false;
            armSignalPath(name);
            return {};
        }
        error = errno;
    }
    return {ReplaceFault::CannotCreate, error};
}

ReplaceStatus SafeReplace::placeNew()
{
    // Not there at the start: whatever appeared since is somebody else's.
    if (renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) !=
        0) {
        const int error = errno;
        if (error == EEXIST)
            return {ReplaceFault::Appeared, EEXIST};
        if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
            return {ReplaceFault::CannotPlace, error};
        // The file system refuses the flag (FUSE): a hard link is as exclusive, and our name
        // goes afterwards.
        if (link(m_temporary.c_str(), m_target.c_str()) != 0)
            return errno == EEXIST ? ReplaceStatus{ReplaceFault::Appeared, EEXIST}
                                   : ReplaceStatus{ReplaceFault::CannotPlace, errno};
        unlink(m_temporary.c_str());
    }
    disarmSignalPath(m_temporary);
    m_temporary.clear();
    return {};
}

ReplaceStatus SafeReplace::placeOver(int data)
{
    struct stat now;
    if (freshStat(m_target, now) != 0 || now.st_ino != m_old.st_ino || now.st_dev != m_old.st_dev)
        return {ReplaceFault::Changed, ESTALE};
    if (const ReplaceStatus status = writable(m_target, now.st_mode); !status.ok())
        return status;
    // A writer that opened the file since broke the lease; its writes would go to the old file.
    if (m_lease >= 0 && fcntl(m_lease, F_GETLEASE) != F_RDLCK)
        return {ReplaceFault::BeingWritten, EBUSY};
    if (now.st_nlink > 1) {
        // Our own writing would break the lease, and wait for it.
        releaseLease();
        const ReplaceStatus status = rewriteInPlace(data, m_target, m_old);
        if (status.fault == ReplaceFault::Damaged) {
            m_keptAs = m_temporary;
            disarmSignalPath(m_temporary);
            m_temporary.clear();
            m_folder.clear();
        }
        return status;
    }
    if (rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return {ReplaceFault::CannotPlace, errno};
    disarmSignalPath(m_temporary);
    m_temporary.clear();
    return {};
}

ReplaceStatus SafeReplace::commit()
{
    ReplaceStatus status;
    {
        HeldSignals held;
        int data = m_fd;
        if (data < 0)
            data = open(m_temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (data < 0)
            status = {ReplaceFault::CannotWrite, errno};
        // The owner where we may (root); then the mode, which a change of owner may clear.
        if (status.ok() && m_exists && (m_old.st_uid != geteuid() || m_old.st_gid != getegid()) &&
            fchown(data, m_old.st_uid, m_old.st_gid) != 0) {
            // Not allowed: the file becomes ours, as any file we write.
        }
        if (status.ok() && (m_modeGiven || m_exists) &&
            fchmod(data, m_modeGiven ? m_mode : m_old.st_mode & 07777) != 0)
            status = {ReplaceFault::CannotWrite, errno};
        // The data is on the disk before it has the name: a power cut leaves the old file or the
        // new one, never an empty one.
        if (status.ok() && fsync(data) != 0)
            status = {ReplaceFault::CannotWrite, errno};
        if (status.ok() && m_anonymous)
            status = giveName();
        if (status.ok())
            status = m_exists ? placeOver(data) : placeNew();
        if (data >= 0 && data != m_fd)
            close(data);
        if (status.ok())
            syncFolder(folderOf(m_target));
    }
    discard();
    return status;
}

void SafeReplace::discard()
{
    releaseLease();
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty() && m_folder.empty()) {
        unlink(m_temporary.c_str());
        disarmSignalPath(m_temporary);
    }
    if (!m_folder.empty()) {
        const int parent = open(folderOf(m_folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent >= 0) {
            removeFolder(parent, nameOf(m_folder).c_str());
            close(parent);
        }
    }
    m_temporary.clear();
    m_folder.clear();
    m_anonymous = false;
}

void SafeReplace::removeOnSignal()
{
    if (g_signalArmed)
        unlink(g_signalPath);
}

ReplaceStatus writeWholeFile(const std::string &name, const void *data, std::size_t size)
{
    SafeReplace file;
    ReplaceStatus status = file.plan(name);
    if (status.ok())
        status = file.createFile();
    if (status.ok())
        status = file.write(data, size);
    if (status.ok())
        status = file.commit();
    return status;
}

bool isSameFile(const std::string &first, const std::string &second)
{
    if (first == second)
        return true;
    struct stat one, other;
    return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

int removeDeadLeftovers(const std::string &folder, std::string_view prefix)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return 0;
    }
    std::vector<std::string> gone;
    while (const dirent *entry = readdir(dir)) {
        const pid_t owner = ownerOf(entry->d_name, prefix);
        if (owner && ownerIsGone(owner))
            gone.emplace_back(entry->d_name);
    }
    int removed = 0;
    for (const auto &name : gone) {
        struct stat info;
        if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(info.st_mode) && info.st_uid == geteuid())
            removed += unlinkat(fd, name.c_str(), 0) == 0;
        else if (S_ISDIR(info.st_mode))
            removed += removeFolder(fd, name.c_str());
    }
    closedir(dir);
    return removed;
}

} // namespace vexo
