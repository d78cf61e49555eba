#include "core/temp/private_folder.h"

#include "core/temp/stale_folders.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace vexo {

const char *const PrivateFolder::kWrittenFiles[4] = {"ffmpeg.txt", "ffmpeg-doc.html", "ffmpeg",
                                                     "tagstamp"};

namespace {

// Ours: a real folder (not a link), owned by us, closed to everybody else.
bool isPrivateFolder(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString PrivateFolder::path(UserText *error)
{
    if (!m_path.isEmpty() && isPrivateFolder(m_path))
        return m_path;
    const QString base = m_base.isEmpty() ? SystemTempFolder() : m_base;
    // What a killed run (window or batch) left there goes first.
    RemoveStaleTempFolders(base);
    // Our process id in the name tells the next run whether the folder is stale.
    QByteArray templ = QFile::encodeName(
        QDir(base).filePath(TempFolderPrefix(::getpid()) + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(templ.data())) {
        const int cause = errno;
        if (error)
            *error = {MessageId::TempFolderFailed, {base}, cause};
        m_path.clear();
        return {};
    }
    m_path = QFile::decodeName(templ);
    return m_path;
}

void PrivateFolder::remove()
{
    if (m_path.isEmpty() || !isPrivateFolder(m_path))
        return;
    for (const char *name : kWrittenFiles)
        QFile::remove(QDir(m_path).filePath(QString::fromLatin1(name)));
    QDir().rmdir(m_path);
    m_path.clear();
}

} // namespace vexo
