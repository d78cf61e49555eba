// The player of the music module: libopenmpt renders the song on SDL's audio
// thread; without a usable sound output SDL's dummy driver keeps it going in
// silence.
#pragma once

#include "audio/music_player.h"

#include <atomic>

struct openmpt_module;

namespace vexo {

class SdlMusicPlayer final : public MusicPlayer
{
public:
    SdlMusicPlayer() = default;
    ~SdlMusicPlayer() override;
    SdlMusicPlayer(const SdlMusicPlayer &) = delete;
    SdlMusicPlayer &operator=(const SdlMusicPlayer &) = delete;

    void loadSong(const QByteArray &module) override;
    void playSong() override;
    void stopSong() override;
    void freeSong() override;

    bool hasSong() const override { return m_module != nullptr; }
    bool isPlaying() const override { return m_device != 0; }
    double positionSeconds() const override;
    quint64 framesPlayed() const override { return m_framesPlayed.load(); }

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
