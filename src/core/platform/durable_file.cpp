#include "core/platform/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexo {

namespace {

bool fail(UserText *failure, const QString &path, MessageId id, int error)
{
    if (failure)
        *failure = FileFailure(id, path, error);
    return false;
}

// The file a chain of symbolic links ends at, even when it does not exist yet.
QString finalTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// A fresh file beside the target, opened for writing. Made with mode 0666 so
// that the kernel applies the user's umask, as for any new file of theirs.
int createTemp(const QString &folder, QByteArray *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString suffix =
            QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36);
        *name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".vexo-save-") + suffix));
        const int fd =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool ReplaceFileContents(const QString &path, const QByteArray &bytes, UserText *failure)
{
    const QString target = finalTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    const QString folder = QFileInfo(target).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);

    struct stat old;
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return fail(failure, path, MessageId::FileNotRegular, 0);

    // A short name of our own, so that a long file name cannot push it past
    // the system's limit on names.
    QByteArray temp;
    const int fd = createTemp(folder, &temp);
    if (fd < 0)
        return fail(failure, path, MessageId::FileUnwritable, errno);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return fail(failure, path, MessageId::FileUnwritable, error);
    };
    if (exists) {
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return abandon(errno);
        // Saving as another user (root) keeps the file theirs; not allowed otherwise.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)::fchown(fd, old.st_uid, old.st_gid);
    }
    if (!writeAll(fd, bytes))
        return abandon(errno);
    // A full disk may only show here, once the data is really stored.
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return fail(failure, path, MessageId::FileUnwritable, error);
    }
    if (::rename(temp.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return fail(failure, path, MessageId::FileUnwritable, error);
    }
    // The rename itself is only lasting once the folder is synced.
    const int dirFd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
        const int error = errno;
        ::close(dirFd);
        if (!synced)
            return fail(failure, path, MessageId::FileUnwritable, error);
    }
    if (failure)
        *failure = UserText{};
    return true;
}

} // namespace vexo
