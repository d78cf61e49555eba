// Player and page export without widgets: the names of the files written
// next to an output video, the page text made from the embed code, the
// messages in both languages and the page writer.
#pragma once

#include "core/lang/messages.h"
#include "core/web/embed_code.h"

#include <QByteArray>
#include <QString>

namespace vexo {

inline constexpr const char *kPlayerItemKind = "FLASH";
inline constexpr const char *kPageComment = "<!-- Vexo VOV Ozezeze -->";

// "player1" or "player2": the embedded item of a player (also its file name
// without ".swf").
QString PlayerItemName(EmbedPlayer player);

// The file-name part of path (after its last "/") without its extension, the
// part from the last dot on; a name without a dot is returned whole.
QString BaseNameWithoutExt(const QString &path);

// Everything up to and including the last "/"; empty when there is none,
// which puts the files into the process's current folder.
QString OutputFolderPart(const QString &outputPath);

// The page written next to the output video: its folder part, its base name
// and ".htm".
QString PageFileName(const QString &outputPath);

// The page's bytes: the embed code as copied (each line ended by CR LF),
// the comment line, CR LF; in Windows-1252 with character references for
// what it lacks (EncodePageText).
QByteArray PageText(const QString &clipboardText);

// The chosen folder with one final "/".
QString FolderWithSlash(const QString &folder);

QString ChooseFolderPrompt(Language language);
QString PlayerExtractedMessage(Language language, const QString &folder);
QString PageExtractedMessage(Language language, const QString &folder);

struct PageWriteResult
{
    bool ok = false;
    UserText error; // names the file
};

// Writes the page through the safe-replace unit, so an existing page is
// replaced whole or left as it was.
PageWriteResult WritePageFile(const QString &path, const QByteArray &bytes);

} // namespace vexo
