// The data items that travel inside the program (tools, documents, players,
// music) and the one routine that writes an item out as a file.
#pragma once

#include "core/lang/messages.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vexo {

struct EmbeddedItem
{
    const char *kind;     // "EXEFILE", "TEXT", "HTML", "FLASH", "XM"
    const char *name;     // "ffmpeg", "tagstamp", ...
    const char *fileName; // name written out; empty when never written
    bool executable;
    bool forUser; // written into the user's folders: mode as for any new file of theirs
};

// Looks an item up by kind and name, without regard to letter case.
const EmbeddedItem *FindEmbeddedItem(const QString &kind, const QString &name);

// The item's bytes, or nothing when this build does not carry it.
std::optional<QByteArray> ReadEmbeddedItem(const QString &kind, const QString &name);

struct ExtractResult
{
    bool ok = false;
    QString path;   // the file written
    UserText error; // names the item or the file
};

// Writes the item into folder under its file name, replacing any file of that
// name. The bytes go to a fresh file first and are renamed into place, so a
// failed write never leaves a half-written file and no symbolic link is followed.
ExtractResult ExtractEmbeddedItem(const QString &kind, const QString &name, const QString &folder);

} // namespace vexo
