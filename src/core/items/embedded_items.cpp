/*
 * Keeps a fixed table of items carried as Qt resources, looks them up by kind and name, reads
 * their bytes and writes one out to a folder through SafeReplace, planning, creating, writing and
 * committing in turn.
 */
#include "core/items/embedded_items.h"

#include "common/safe_replace.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace vexo {

namespace {

// Each row gives kind, name, file name, executable and forUser; the XM row has no file name and so
// can be read but never written out.
const EmbeddedItem kItems[] = {
    {"EXEFILE", "ffmpeg", "ffmpeg", true, false},
    {"EXEFILE", "tagstamp", "tagstamp", true, false},
    {"TEXT", "ffmpegtxt", "ffmpeg.txt", false, false},
    {"HTML", "ffmpegdoc", "ffmpeg-doc.html", false, false},
    {"FLASH", "player1", "player1.swf", false, true},
    {"FLASH", "player2", "player2.swf", false, true},
    {"XM", "COMP1", "", false, false},
};

QString resourcePath(const EmbeddedItem &item)
{
    // Lower-cased kind and name: EXEFILE ffmpeg is read from :/items/exefile/ffmpeg.
    return QStringLiteral(":/items/%1/%2")
        .arg(QString::fromLatin1(item.kind).toLower(), QString::fromLatin1(item.name).toLower());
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
    // A row without a file name is reported as missing, like an item this build lacks.
    if (!item || !bytes || !*item->fileName) {
        result.error = {MessageId::ItemMissing, {name, kind}};
        return result;
    }
    result.path = QDir(folder).filePath(QString::fromUtf8(item->fileName));
    const QByteArray fileName = QFile::encodeName(result.path);

    SafeReplace file;
    if (!item->forUser) {
        // Tools and documents stay private to the temporary folder's owner, and a link found
        // there is replaced, never written through. A player exported for a web site is a
        // file of the user's like any other.
        struct stat info;
        // lstat sees the link itself rather than its target, so only a link is removed.
        if (::lstat(fileName.constData(), &info) == 0 && S_ISLNK(info.st_mode))
            ::unlink(fileName.constData());
        // Executable tools get 0700, other private items 0600; items for the user get no mode
        // here.
        file.setMode(item->executable ? 0700 : 0600);
    }
    // Each step runs only after the one before succeeded; the first failure's reason goes into the
    // result with the path.
    ReplaceStatus status = file.plan(fileName.toStdString());
    if (status.ok())
        status = file.createFile();
    if (status.ok())
        status = file.write(bytes->constData(), std::size_t(bytes->size()));
    if (status.ok())
        status = file.commit();
    if (!status.ok()) {
        result.error = {MessageId::CannotWriteFile, {result.path}, status.error};
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace vexo
