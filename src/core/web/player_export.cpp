#include "core/web/player_export.h"

#include <QObject>
#include <QSaveFile>

QString PlayerItemName(EmbedPlayer player)
{
    return player == EmbedPlayer::Player2 ? QStringLiteral("player2") : QStringLiteral("player1");
}

QString BaseNameWithoutExt(const QString &path)
{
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
    return OutputFolderPart(outputPath) + BaseNameWithoutExt(outputPath) + QStringLiteral(".htm");
}

QByteArray PageText(const QString &clipboardText)
{
    // Some clipboards hand back bare line feeds; the page keeps CR LF.
    QString text = clipboardText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return (text + QLatin1String(kPageComment) + QStringLiteral("\r\n")).toUtf8();
}

QString FolderWithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString ChooseFolderPrompt(bool french)
{
    return french ? QStringLiteral("Choisissez le dossier de destination...")
                  : QStringLiteral("Select destination folder...");
}

QString PlayerExtractedMessage(bool french, const QString &folder)
{
    return (french ? QStringLiteral("Lecteur extrait sous ")
                   : QStringLiteral("Player extracted to ")) +
           folder;
}

QString PageExtractedMessage(bool french, const QString &folder)
{
    return (french ? QStringLiteral("Page HTML extraite sous ")
                   : QStringLiteral("HTML Page extracted to ")) +
           folder;
}

PageWriteResult WritePageFile(const QString &path, const QByteArray &bytes)
{
    PageWriteResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.error = QObject::tr("Cannot write %1: %2").arg(path, file.errorString());
        return result;
    }
    result.ok = true;
    return result;
}
