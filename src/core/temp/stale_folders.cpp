#include "core/temp/stale_folders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexo {

namespace {

bool processAlive(pid_t pid)
{
    // EPERM: it runs, as another user.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// Empties and removes the folder `name` inside the folder open as `baseFd`,
// without following a link at any step.
bool removePrivateFolder(int baseFd, const QByteArray &name)
{
    const int fd =
        ::openat(baseFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        ::close(fd);
        return false;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
    return ::unlinkat(baseFd, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace

QString SystemTempFolder()
{
    const QByteArray tmpdir = qgetenv("TMPDIR");
    struct stat st;
    if (tmpdir.startsWith('/') && ::stat(tmpdir.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return QDir::cleanPath(QFile::decodeName(tmpdir));
    return QStringLiteral("/tmp");
}

QString TempFolderPrefix(qint64 pid)
{
    return QStringLiteral("vexo-%1-").arg(pid);
}

int RemoveStaleTempFolders(const QString &base)
{
    static const QRegularExpression ours(QStringLiteral("^vexo-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    const int baseFd =
        ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (baseFd < 0)
        return 0;
    int removed = 0;
    const QStringList names =
        QDir(base).entryList({QStringLiteral("vexo-*")}, QDir::Dirs | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = ours.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = match.captured(1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid > INT_MAX || processAlive(pid_t(pid)))
            continue;
        if (removePrivateFolder(baseFd, QFile::encodeName(name)))
            ++removed;
    }
    ::close(baseFd);
    return removed;
}

} // namespace vexo
