#include "audio/sdl_music_player.h"

#include <SDL.h>
#include <cstring>
#include <libopenmpt/libopenmpt.h>

namespace vexo {

namespace {

constexpr int kSampleRate = 48000;
constexpr Uint16 kBufferFrames = 1024;
constexpr int kBytesPerFrame = 2 * sizeof(qint16);

} // namespace

SdlMusicPlayer::~SdlMusicPlayer()
{
    freeSong();
}

void SdlMusicPlayer::loadSong(const QByteArray &module)
{
    if (m_module)
        return;
    // libopenmpt reports through callbacks; the box never shows or logs them.
    m_module = openmpt_module_create_from_memory2(
        module.constData(), std::size_t(module.size()), openmpt_log_func_silent, nullptr,
        openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (m_module)
        openmpt_module_set_repeat_count(m_module, -1);
}

void SdlMusicPlayer::playSong()
{
    if (!m_module)
        return;
    stopSong();
    openmpt_module_set_position_seconds(m_module, 0.0);
    m_framesPlayed = 0;
    if (openOutput())
        SDL_PauseAudioDevice(m_device, 0);
}

void SdlMusicPlayer::stopSong()
{
    if (!m_device)
        return;
    // Closing joins SDL's audio thread, so no callback runs after this.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMusicPlayer::freeSong()
{
    stopSong();
    if (m_module) {
        openmpt_module_destroy(m_module);
        m_module = nullptr;
    }
}

double SdlMusicPlayer::positionSeconds() const
{
    if (!m_module)
        return 0.0;
    if (m_device)
        SDL_LockAudioDevice(m_device);
    const double seconds = openmpt_module_get_position_seconds(m_module);
    if (m_device)
        SDL_UnlockAudioDevice(m_device);
    return seconds;
}

bool SdlMusicPlayer::openOutput()
{
    // SDL would otherwise catch SIGINT and SIGTERM for an event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (openDevice())
            return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // No sound output here: SDL's dummy driver keeps the song going in
    // silence. The override is dropped again so a later showing tries the
    // real output first.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised)
        return false;
    if (openDevice())
        return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool SdlMusicPlayer::openDevice()
{
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlMusicPlayer::fillAudio;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    m_device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!m_device)
        return false;
    m_sampleRate = obtained.freq;
    return true;
}

// Runs on SDL's audio thread while the device is open.
void SdlMusicPlayer::fillAudio(void *self, quint8 *stream, int length)
{
    auto *player = static_cast<SdlMusicPlayer *>(self);
    auto *out = reinterpret_cast<qint16 *>(stream);
    const std::size_t frames = std::size_t(length) / kBytesPerFrame;
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t n = openmpt_module_read_interleaved_stereo(
            player->m_module, player->m_sampleRate, frames - done, out + 2 * done);
        if (n == 0)
            break;
        done += n;
    }
    std::memset(out + 2 * done, 0, (frames - done) * kBytesPerFrame);
    player->m_framesPlayed += done;
}

} // namespace vexo
