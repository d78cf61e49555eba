#include "core/items/embedded_items.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexo {

namespace {

const EmbeddedItem kItems[] = {
    {"EXEFILE", "ffmpeg", "ffmpeg", true, false},
    {"EXEFILE", "tagstamp", "tagstamp", true, false},
    {"TEXT", "ffmpegtxt", "ffmpeg.txt", false, false},
    {"HTML", "ffmpegdoc", "ffmpeg-doc.html", false, false},
    {"FLASH", "player1", "player1.swf", false, true},
    {"FLASH", "player2", "player2.swf", false, true},
    {"XM", "COMP1", "", false, false},
};

// What open(2) would give a new file: 0666 less the process's umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

QString resourcePath(const EmbeddedItem &item)
{
    return QStringLiteral(":/items/%1/%2")
        .arg(QString::fromLatin1(item.kind).toLower(), QString::fromLatin1(item.name).toLower());
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

const EmbeddedItem *FindEmbeddedItem(const QString &kind, const QString &name)
{
    for (const EmbeddedItem &item : kItems) {
        if (kind.compare(QLatin1String(item.kind), Qt::CaseInsensitive) == 0 &&
            name.compare(QLatin1String(item.name), Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

std::optional<QByteArray> ReadEmbeddedItem(const QString &kind, const QString &name)
{
    const EmbeddedItem *item = FindEmbeddedItem(kind, name);
    if (!item)
        return std::nullopt;
    QFile file(resourcePath(*item));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

ExtractResult ExtractEmbeddedItem(const QString &kind, const QString &name, const QString &folder)
{
    ExtractResult result;
    const EmbeddedItem *item = FindEmbeddedItem(kind, name);
    const std::optional<QByteArray> bytes = ReadEmbeddedItem(kind, name);
    if (!item || !bytes || !*item->fileName) {
        result.error = {MessageId::ItemMissing, {name, kind}};
        return result;
    }
    result.path = QDir(folder).filePath(QString::fromUtf8(item->fileName));

    QByteArray temp = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(QString::fromUtf8(item->fileName))));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int cause = errno;
        result.error = {MessageId::CannotWriteFile, {result.path}, cause};
        return result;
    }
    // Tools and documents stay private to the temporary folder's owner; a player
    // exported for a web site must be readable by the server like any file of the user's.
    const mode_t mode = item->executable ? 0700 : item->forUser ? newFileMode() : 0600;
    bool ok = writeAll(fd, *bytes) && ::fchmod(fd, mode) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.constData(), QFile::encodeName(result.path).constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        result.error = {MessageId::CannotWriteFile, {result.path}, error};
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace vexo
