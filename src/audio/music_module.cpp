// The entry of vexo-music.so: Qt's plugin loader finds this object by its
// interface and asks it for players.
#include "audio/sdl_music_player.h"

#include <QObject>

namespace vexo {

class MusicModule final : public QObject, public MusicPlayerFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VEXO_MUSIC_PLAYER_FACTORY_IID)
    Q_INTERFACES(vexo::MusicPlayerFactory)

public:
    std::unique_ptr<MusicPlayer> createPlayer() override
    {
        return std::make_unique<SdlMusicPlayer>();
    }
};

} // namespace vexo

#include "music_module.moc"
