/*
 * Derives the names of the page written beside an output video and of its player item, turns
 * copied embed code into the page's Windows-1252 bytes through EncodePageText, fetches the
 * localised messages, and writes the page through WriteWholeFile, reporting a failure as a
 * UserText.
 */
#include "core/web/player_export.h"

#include "core/platform/durable_file.h"
#include "core/web/page_encoding.h"

namespace vexo {

QString PlayerItemName(EmbedPlayer player)
{
    return player == EmbedPlayer::Player2 ? QStringLiteral("player2") : QStringLiteral("player1");
}

QString BaseNameWithoutExt(const QString &path)
{
    // With no "/" the index is -1, so the whole path is the name: "out/clip.v1.flv" gives
    // "clip.v1", and "clip" gives "clip".
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString OutputFolderPart(const QString &outputPath)
{
    return outputPath.left(outputPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString PageFileName(const QString &outputPath)
{
    // For example "/v/a.flv" gives "/v/a.htm".
    return OutputFolderPart(outputPath) + BaseNameWithoutExt(outputPath) + QStringLiteral(".htm");
}

QByteArray PageText(const QString &clipboardText)
{
    // Some clipboards hand back bare line feeds; the page keeps CR LF.
    QString text = clipboardText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Folding CR LF to LF first keeps existing pairs from being doubled when each LF is widened.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The comment follows the text directly, so it lands on its own line only when the text ends
    // with a line end.
    return EncodePageText(text + QLatin1String(kPageComment) + QStringLiteral("\r\n"));
}

QString FolderWithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString ChooseFolderPrompt(Language language)
{
    return MessageText(MessageId::ChooseFolderPrompt, language);
}

QString PlayerExtractedMessage(Language language, const QString &folder)
{
    return MessageText(MessageId::PlayerExtracted, language, {folder});
}

QString PageExtractedMessage(Language language, const QString &folder)
{
    return MessageText(MessageId::PageExtracted, language, {folder});
}

PageWriteResult WritePageFile(const QString &path, const QByteArray &bytes)
{
    PageWriteResult result;
    // Every failure carries the system's reason, told in the user's language.
    const ReplaceStatus status = WriteWholeFile(path, bytes);
    if (!status.ok()) {
        // The message carries the path and the system's reason; ok stays false.
        result.error = UserText{MessageId::CannotWriteFile, {path}, status.error};
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace vexo
