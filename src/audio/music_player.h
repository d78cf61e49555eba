// The About box's music: one XM module at a time, read from memory and
// played with libopenmpt on SDL's audio thread. Without a usable sound
// output it plays into SDL's dummy driver, silent and without a word.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <atomic>

struct openmpt_module;

namespace vexo {

class MusicPlayer
{
public:
    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer &) = delete;
    MusicPlayer &operator=(const MusicPlayer &) = delete;

    // Reads the module; the player stays empty when it is unreadable. Does
    // nothing while a song is loaded.
    void loadSong(const QByteArray &module);
    // Plays the song from its beginning, over and over, and returns at once.
    void playSong();
    // Returns once the audio thread has let go of the song and the output is closed.
    void stopSong();
    // Stops and releases the song.
    void freeSong();

    bool hasSong() const { return m_module != nullptr; }
    bool isPlaying() const { return m_device != 0; }
    // Where playback stands in the song, in seconds.
    double positionSeconds() const;
    // Audio frames handed to the output since the last play.
    quint64 framesPlayed() const { return m_framesPlayed.load(); }

private:
    static void fillAudio(void *self, quint8 *stream, int length);
    bool openOutput();
    bool openDevice();

    openmpt_module *m_module = nullptr;
    quint32 m_device = 0; // SDL's device id, 0 when closed
    int m_sampleRate = 0;
    std::atomic<quint64> m_framesPlayed{0};
};

} // namespace vexo
