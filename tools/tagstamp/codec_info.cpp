// Picture sizes of the FLV video codecs and the AAC audio configuration.
#include "codec_info.h"

#include <array>
#include <vector>

namespace tagstamp {
namespace {

// Reads bits MSB first; reading past the end sets a flag instead of failing.
class BitReader
{
public:
    BitReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    uint32_t bits(unsigned count)
    {
        uint32_t value = 0;
        for (unsigned i = 0; i < count; ++i) {
            // Past the end the reader sets the flag and returns 0, so callers can check overrun()
            // once after a series of reads.
            if (m_pos >= m_size * 8) {
                m_overrun = true;
                return 0;
            }
            value = (value << 1) | ((m_data[m_pos / 8] >> (7 - m_pos % 8)) & 1u);
            ++m_pos;
        }
        return value;
    }

    // Exp-Golomb; values beyond 32 bits are nonsense in a parameter set.
    uint32_t ue()
    {
        unsigned zeros = 0;
        // Leading zeros are counted first. For the bits 00111, zeros is 2, the next 2 bits are 3,
        // and the value is 4 - 1 + 3 = 6.
        while (bits(1) == 0) {
            // The cap of 31 zeros keeps the shift and the sum within uint32_t, whose largest
            // result is 2^32 - 2.
            if (m_overrun || ++zeros > 31) {
                m_overrun = true;
                return 0;
            }
        }
        return static_cast<uint32_t>((uint64_t{1} << zeros) - 1 + bits(zeros));
    }

    int64_t se()
    {
        const int64_t code = ue();
        // The codes map as 1 to 1, 2 to -1, 3 to 2 and 4 to -2.
        return (code & 1) ? (code + 1) / 2 : -(code / 2);
    }

    bool overrun() const { return m_overrun; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_overrun = false;
};

std::optional<PictureSize> sized(uint64_t width, uint64_t height)
{
    // Zero dimensions, and any dimension that does not fit in 32 bits, are rejected.
    if (width == 0 || height == 0 || width > 0xFFFFFFFFu || height > 0xFFFFFFFFu)
        return std::nullopt;
    return PictureSize{static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
}

std::optional<PictureSize> h263Size(const uint8_t *data, size_t size)
{
    BitReader r(data, size);
    // The first 17 bits must equal 1.
    if (r.bits(17) != 1)
        return std::nullopt;
    r.bits(5); // version
    r.bits(8); // temporal reference
    static constexpr std::array<PictureSize, 8> fixedSizes{
        {{0, 0}, {0, 0}, {352, 288}, {176, 144}, {128, 96}, {320, 240}, {160, 120}, {0, 0}}};
    // Codes 0 and 1 are followed by a custom size in 8-bit or 16-bit fields, and codes 2 to 6 pick
    // a fixed size. Code 7 maps to 0x0, which sized rejects.
    const uint32_t code = r.bits(3);
    uint64_t width = fixedSizes[code].width;
    uint64_t height = fixedSizes[code].height;
    if (code <= 1) {
        const unsigned fieldBits = code == 0 ? 8 : 16;
        width = r.bits(fieldBits);
        height = r.bits(fieldBits);
    }
    if (r.overrun())
        return std::nullopt;
    return sized(width, height);
}

std::optional<PictureSize> screenSize(const uint8_t *data, size_t size)
{
    BitReader r(data, size);
    // Four bits are skipped before each 12-bit dimension.
    r.bits(4);
    const uint32_t width = r.bits(12);
    r.bits(4);
    const uint32_t height = r.bits(12);
    if (r.overrun())
        return std::nullopt;
    return sized(width, height);
}

// adjust: the byte before the frame whose nibbles cut the right and bottom edges.
std::optional<PictureSize> vp6Size(uint8_t adjust, const uint8_t *data, size_t size)
{
    // A set high bit marks a frame without the size fields.
    if (size < 2 || (data[0] & 0x80) != 0) // only intra frames carry the size
        return std::nullopt;
    const bool separatedCoefficients = data[0] & 1;
    const unsigned profile = (data[1] >> 1) & 3;
    size_t at = 2;
    // Two more bytes come before the row and column counts in these cases.
    if (separatedCoefficients || profile == 0)
        at += 2;
    if (size < at + 2)
        return std::nullopt;
    const int64_t rows = data[at];
    const int64_t cols = data[at + 1];
    // The adjustment's nibbles are subtracted from the 16-pixel grid. With 20 columns, 15 rows and
    // adjust 0x08, the width is 320 - 0 = 320 and the height is 240 - 8 = 232.
    const int64_t width = cols * 16 - (adjust >> 4);
    const int64_t height = rows * 16 - (adjust & 0x0F);
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return sized(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
}

bool hasChromaFormat(uint32_t profile)
{
    // Only these profiles carry the chroma format fields; every other profile keeps chromaFormat
    // 1.
    static constexpr std::array<uint32_t, 13> profiles{100, 110, 122, 244, 44,  83, 86,
                                                       118, 128, 138, 139, 134, 135};
    for (uint32_t p : profiles)
        if (p == profile)
            return true;
    return false;
}

std::optional<PictureSize> spsSize(const uint8_t *nal, size_t size)
{
    // The low 5 bits of the header byte must be 7.
    if (size < 1 || (nal[0] & 0x1F) != 7)
        return std::nullopt;
    // Drop the emulation prevention bytes (00 00 03) first.
    std::vector<uint8_t> rbsp;
    rbsp.reserve(size);
    unsigned zeros = 0;
    for (size_t i = 1; i < size; ++i) { // byte 0 is the NAL header
        // A 3 that follows two zeros is dropped and the zero count restarts, so 00 00 03 01
        // becomes 00 00 01.
        if (zeros >= 2 && nal[i] == 3) {
            zeros = 0;
            continue;
        }
        zeros = nal[i] == 0 ? zeros + 1 : 0;
        rbsp.push_back(nal[i]);
    }
    BitReader r(rbsp.data(), rbsp.size());
    const uint32_t profile = r.bits(8);
    r.bits(16); // constraint flags, level
    r.ue();     // parameter set id
    uint32_t chromaFormat = 1;
    bool separatePlanes = false;
    if (hasChromaFormat(profile)) {
        chromaFormat = r.ue();
        if (chromaFormat > 3)
            return std::nullopt;
        if (chromaFormat == 3)
            separatePlanes = r.bits(1);
        r.ue();        // luma bit depth
        r.ue();        // chroma bit depth
        r.bits(1);     // transform bypass
        if (r.bits(1)) // scaling matrices present
            for (int list = 0; list < (chromaFormat != 3 ? 8 : 12) && !r.overrun(); ++list) {
                if (!r.bits(1))
                    continue;
                // The first six lists have 16 entries and the rest have 64.
                const int entries = list < 6 ? 16 : 64;
                int64_t last = 8;
                int64_t next = 8;
                for (int j = 0; j < entries && !r.overrun(); ++j) {
                    // Once a delta brings next to 0, no further deltas are read for that list.
                    if (next != 0)
                        next = ((last + r.se()) % 256 + 256) % 256;
                    last = next == 0 ? last : next;
                }
            }
    }
    r.ue(); // log2 max frame num
    const uint32_t pocType = r.ue();
    if (pocType == 0) {
        r.ue();
    } else if (pocType == 1) {
        r.bits(1);
        r.se();
        r.se();
        const uint32_t cycle = r.ue();
        // Cycles longer than 255 are rejected, which bounds the loop below.
        if (cycle > 255)
            return std::nullopt;
        for (uint32_t i = 0; i < cycle && !r.overrun(); ++i)
            r.se();
    }
    r.ue();    // reference frames
    r.bits(1); // gaps allowed
    // Both counts are stored minus one. The height units are doubled below when frameMbsOnly is 0.
    const uint64_t widthMbs = uint64_t{r.ue()} + 1;
    const uint64_t heightUnits = uint64_t{r.ue()} + 1;
    const uint32_t frameMbsOnly = r.bits(1);
    if (!frameMbsOnly)
        r.bits(1); // adaptive frame/field
    r.bits(1);     // direct 8x8 inference
    uint64_t cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
    if (r.bits(1)) {
        cropLeft = r.ue();
        cropRight = r.ue();
        cropTop = r.ue();
        cropBottom = r.ue();
    }
    if (r.overrun())
        return std::nullopt;
    // Crop units depend on the chroma subsampling; monochrome and separate planes count in luma.
    const bool noChroma = chromaFormat == 0 || separatePlanes;
    const uint64_t subWidth = noChroma || chromaFormat == 3 ? 1 : 2;
    const uint64_t subHeight = noChroma || chromaFormat != 1 ? 1 : 2;
    const uint64_t cropUnitX = subWidth;
    // With field coding, i.e. frameMbsOnly 0, the vertical crop unit doubles.
    const uint64_t cropUnitY = subHeight * (2 - frameMbsOnly);
    const uint64_t fullWidth = widthMbs * 16;
    // For example, widthMbs 120 gives 1920. heightUnits 68 with frameMbsOnly 1 gives 1088, and
    // chroma format 1 with cropBottom 4 cuts 8 rows, leaving 1920x1080.
    const uint64_t fullHeight = (2 - frameMbsOnly) * heightUnits * 16;
    const uint64_t cutX = (cropLeft + cropRight) * cropUnitX;
    const uint64_t cutY = (cropTop + cropBottom) * cropUnitY;
    // A crop as large as the whole picture or larger returns nothing rather than wrapping around.
    if (cutX >= fullWidth || cutY >= fullHeight)
        return std::nullopt;
    return sized(fullWidth - cutX, fullHeight - cutY);
}

} // namespace

std::optional<PictureSize> keyFramePictureSize(const uint8_t *data, size_t size)
{
    if (size < 2)
        return std::nullopt;
    // The low nibble of the first byte picks the codec, and the frame data starts after that byte.
    switch (data[0] & 0x0F) {
    case CodecH263:
        return h263Size(data + 1, size - 1);
    case CodecScreen:
    case CodecScreen2:
        return screenSize(data + 1, size - 1);
    case CodecVp6:
        // Byte 1 holds the edge adjustment, so the frame starts at byte 2.
        return vp6Size(data[1], data + 2, size - 2);
    case CodecVp6Alpha:
        // The adjustment byte, then the 24-bit offset to the alpha plane.
        if (size < 5)
            return std::nullopt;
        return vp6Size(data[1], data + 5, size - 5);
    default:
        return std::nullopt;
    }
}

std::optional<PictureSize> avcConfigPictureSize(const uint8_t *data, size_t size)
{
    // Byte 0 must be 1, and the low 5 bits of byte 5 count the SPS entries that follow.
    if (size < 6 || data[0] != 1)
        return std::nullopt;
    const unsigned count = data[5] & 0x1F;
    size_t at = 6;
    for (unsigned i = 0; i < count; ++i) {
        if (size < at + 2)
            return std::nullopt;
        // Each entry is a 16-bit big-endian length followed by that many bytes of NAL unit.
        const size_t length = (size_t{data[at]} << 8) | data[at + 1];
        at += 2;
        // at never exceeds size here, so the subtraction cannot wrap.
        if (size - at < length)
            return std::nullopt;
        // The first entry that parses decides the result; entries that fail are skipped.
        if (auto picture = spsSize(data + at, length))
            return picture;
        at += length;
    }
    return std::nullopt;
}

std::optional<AacConfig> aacConfig(const uint8_t *data, size_t size)
{
    static constexpr std::array<uint32_t, 13> rates{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                                    22050, 16000, 12000, 11025, 8000,  7350};
    BitReader r(data, size);
    // Object type 31 is an escape followed by 6 more bits.
    if (r.bits(5) == 31)
        r.bits(6);
    const uint32_t rateIndex = r.bits(4);
    uint32_t rate = 0;
    // Index 15 carries an explicit 24-bit rate. Indexes 13 and 14 leave the rate at 0, which is
    // rejected below.
    if (rateIndex == 15)
        rate = r.bits(24);
    else if (rateIndex < rates.size())
        rate = rates[rateIndex];
    const uint32_t channelConfig = r.bits(4);
    if (r.overrun() || rate == 0)
        return std::nullopt;
    // Configurations 1..7 name a fixed layout; 0 leaves it to the stream.
    static constexpr std::array<uint32_t, 8> channels{0, 1, 2, 3, 4, 5, 6, 8};
    // Configuration 7 means 8 channels; 0 and values 8 to 15 give 0.
    return AacConfig{rate, channelConfig < channels.size() ? channels[channelConfig] : 0};
}

} // namespace tagstamp
