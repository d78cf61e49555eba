// The About box's music: one XM module at a time, read from memory and
// played on a sound thread. The player lives in a module of its own
// (vexo-music.so, with SDL and libopenmpt), loaded by LoadMusicPlayer when
// the About box first opens, so that starting the program maps neither
// library. Without a usable sound output it plays silently, without a word.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <QtPlugin>
#include <memory>

namespace vexo {

class MusicPlayer
{
public:
    virtual ~MusicPlayer() = default;

    // Reads the module; the player stays empty when it is unreadable. Does
    // nothing while a song is loaded.
    virtual void loadSong(const QByteArray &module) = 0;
    // Plays the song from its beginning, over and over, and returns at once.
    virtual void playSong() = 0;
    // Returns once the audio thread has let go of the song and the output is closed.
    virtual void stopSong() = 0;
    // Stops and releases the song.
    virtual void freeSong() = 0;

    virtual bool hasSong() const = 0;
    virtual bool isPlaying() const = 0;
    // Where playback stands in the song, in seconds.
    virtual double positionSeconds() const = 0;
    // Audio frames handed to the output since the last play.
    virtual quint64 framesPlayed() const = 0;
};

// What the module offers: players, each destroyed through the module's own code.
class MusicPlayerFactory
{
public:
    virtual ~MusicPlayerFactory() = default;
    virtual std::unique_ptr<MusicPlayer> createPlayer() = 0;
};

// A new player from the module, or nothing when the module is missing or
// unloadable: the box is then silent.
std::unique_ptr<MusicPlayer> LoadMusicPlayer();

// Where LoadMusicPlayer looks: beside the program as installed (the program's
// folder, then VEXO_MUSIC_MODULE_RELATIVE), unless set otherwise here.
QString MusicModulePath();
// For programs that do not stand where the program does (tests).
void SetMusicModulePath(const QString &path);

} // namespace vexo

#define VEXO_MUSIC_PLAYER_FACTORY_IID "net.vexovov.Vexo.MusicPlayerFactory/1"
Q_DECLARE_INTERFACE(vexo::MusicPlayerFactory, VEXO_MUSIC_PLAYER_FACTORY_IID)
