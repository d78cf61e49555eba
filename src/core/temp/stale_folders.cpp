/*
 * Decides where the program's private temporary folders go and how their names start, and passes
 * the removal of stale ones to removeDeadLeftovers with the base as bytes and the bare prefix.
 */
#include "core/temp/stale_folders.h"

#include "common/safe_replace.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace vexo {

namespace {

// Followed by the process id, a dash and six letters or digits.
constexpr char kTempFolderPrefix[] = "vexo-";

} // namespace

QString SystemTempFolder()
{
    const QByteArray tmpdir = qgetenv("TMPDIR");
    struct stat st;
    // cleanPath drops a trailing slash and doubled separators, so "/var/tmp/" comes back as
    // "/var/tmp".
    if (tmpdir.startsWith('/') && ::stat(tmpdir.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return QDir::cleanPath(QFile::decodeName(tmpdir));
    return QStringLiteral("/tmp");
}

QString TempFolderPrefix(qint64 pid)
{
    return QLatin1String(kTempFolderPrefix) + QString::number(pid) + QLatin1Char('-');
}

int RemoveStaleTempFolders(const QString &base)
{
    return removeDeadLeftovers(QFile::encodeName(base).toStdString(), kTempFolderPrefix);
}

} // namespace vexo
