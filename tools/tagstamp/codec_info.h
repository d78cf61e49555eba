// Reads picture size and audio format from the first bytes of FLV audio and video payloads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tagstamp {

struct PictureSize
{
    uint32_t width = 0;
    uint32_t height = 0;
};

// FLV video codec ids.
enum VideoCodec : int
{
    CodecH263 = 2,
    CodecScreen = 3,
    CodecVp6 = 4,
    CodecVp6Alpha = 5,
    CodecScreen2 = 6,
    CodecAvc = 7,
};

enum AudioFormat : int
{
    FormatNelly16k = 4,
    FormatNelly8k = 5,
    FormatAac = 10,
    FormatSpeex = 11,
    FormatMp3At8k = 14,
};

// The whole video tag payload (codec byte included) of a key frame. Empty when the
// codec carries no size there or the bytes do not parse.
std::optional<PictureSize> keyFramePictureSize(const uint8_t *data, size_t size);

// An H.264 decoder configuration record (the payload after the 5 AVC header bytes).
std::optional<PictureSize> avcConfigPictureSize(const uint8_t *data, size_t size);

struct AacConfig
{
    uint32_t sampleRate = 0;
    uint32_t channels = 0; // 0: given elsewhere
};

// An AAC AudioSpecificConfig (the payload after the 2 AAC header bytes).
std::optional<AacConfig> aacConfig(const uint8_t *data, size_t size);

} // namespace tagstamp
