#include "audio/music_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace vexo {

namespace {

QString &overriddenPath()
{
    static QString path;
    return path;
}

} // namespace

QString MusicModulePath()
{
    if (!overriddenPath().isEmpty())
        return overriddenPath();
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" VEXO_MUSIC_MODULE_RELATIVE));
}

void SetMusicModulePath(const QString &path)
{
    overriddenPath() = path;
}

std::unique_ptr<MusicPlayer> LoadMusicPlayer()
{
    // The loader keeps the module loaded for the rest of the run: the next
    // showing costs nothing, and no player outlives its code.
    QPluginLoader loader(MusicModulePath());
    auto *factory = qobject_cast<MusicPlayerFactory *>(loader.instance());
    if (!factory)
        return nullptr;
    return factory->createPlayer();
}

} // namespace vexo
