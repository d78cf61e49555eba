/*
 * Tells which codecs the engine puts into a container, found by extension, and moves frame, sample
 * and bit rates to values that the MPEG video, MP2 and Opus encoders accept. A container is looked
 * up first in the program's output-format table and then in a short list of other extensions. Each
 * rate function picks from a fixed table through two helpers: one takes the largest entry not
 * above a value, the other the smallest not below it. Frame rates are compared with a relative
 * tolerance, so 29.97 matches 30000/1001.
 */
#include "codec_limits.h"

#include "common/output_formats.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace vexo {

namespace {

// Containers the classic dialect wrote that are no output type of the program.
struct OtherContainer
{
    std::string_view extension;
    ContainerCodecs codecs;
};

constexpr OtherContainer kOtherContainers[] = {
    {"mpeg", {"mpeg1video", "mp2"}},
    {"vob", {"mpeg2video", "mp2"}},
    {"asf", {"msmpeg4v3", "wmav2"}},
    {"m2a", {"", "mp2"}},
    {"mpa", {"", "mp2"}},
};

constexpr StandardRate kMpegRates[] = {
    {24000.0 / 1001, "24000/1001", "23.976"}, {24, "24", "24"}, {25, "25", "25"},
    {30000.0 / 1001, "30000/1001", "29.97"},  {30, "30", "30"}, {50, "50", "50"},
    {60000.0 / 1001, "60000/1001", "59.94"},  {60, "60", "60"},
};

// Further rates the MPEG-2 encoder keeps exactly; at other rates it silently picks a near one.
constexpr double kMpeg2ExtraRates[] = {1,  2,  3,  4,  5,  6,  8,  9,  10, 12,
                                       15, 16, 18, 20, 36, 40, 45, 48, 72, 120};

constexpr int kOpusSampleRates[] = {8000, 12000, 16000, 24000, 48000};
constexpr int kMp2SampleRates[] = {16000, 22050, 24000, 32000, 44100, 48000};
constexpr int kMp2LowRateBitrates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int kMp2BitRates[] = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};

bool sameRate(double a, double b)
{
    // The tolerance is one part in ten thousand of b: for b = 25, any a within 0.0025 matches.
    return std::fabs(a - b) <= b * 1e-4;
}

template <std::size_t N> int largestNotAbove(const int (&table)[N], int value)
{
    // Starting from the first entry means that a value below the whole table still gets that
    // entry: 4 kbit/s at 22050 Hz becomes 8.
    int best = table[0];
    for (int entry : table)
        if (entry <= value)
            best = entry;
    return best;
}

// The table's first entry at or above the value; its last when none is.
template <std::size_t N> int smallestNotBelow(const int (&table)[N], int value)
{
    const auto above = std::find_if(std::begin(table), std::end(table),
                                    [value](int entry) { return entry >= value; });
    return above == std::end(table) ? table[N - 1] : *above;
}

} // namespace

std::optional<ContainerCodecs> containerCodecs(std::string_view extension)
{
    // The output-format lookup takes the extension with its dot, and the list here takes it
    // without. When both know an extension, the output-format row wins.
    if (const OutputFormat *row = findOutputContainer("." + std::string(extension)))
        return ContainerCodecs{row->videoCodec, row->audioCodec};
    for (const auto &other : kOtherContainers)
        if (other.extension == extension)
            return other.codecs;
    return std::nullopt;
}

const OutputFormat *videoTypeOfCodec(std::string_view codec)
{
    for (const OutputFormat &row : kOutputFormats)
        if (row.kind == OutputKind::Video && codec == row.videoCodec)
            return &row;
    return nullptr;
}

std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        // Each single space ends a word, and runs of spaces give no empty words. The npos that
        // find returns is clipped to the size, so the last word runs to the end of the text.
        const auto end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

bool mpegKeepsRate(bool mpeg2, double rate)
{
    for (const auto &standard : kMpegRates)
        if (sameRate(rate, standard.value))
            return true;
    if (mpeg2)
        for (double extra : kMpeg2ExtraRates)
            if (sameRate(rate, extra))
                return true;
    return false;
}

const StandardRate &mpegRateFor(double rate)
{
    for (const auto &standard : kMpegRates) {
        const double factor = standard.value / rate;
        // The first pass prefers a standard rate that is a whole multiple of the rate: 12.5 skips
        // 23.976 and 24 (factors near 1.92) and takes 25, which is a factor of 2.
        if (standard.value >= rate && std::fabs(factor - std::round(factor)) < 1e-3)
            return standard;
    }
    for (const auto &standard : kMpegRates)
        if (standard.value >= rate)
            return standard;
    // Above every standard rate, for example at 70, both passes find nothing and the highest rate,
    // 60, is used.
    return kMpegRates[std::size(kMpegRates) - 1];
}

int mp2SampleRate(int rate)
{
    return smallestNotBelow(kMp2SampleRates, rate);
}

bool isOpus(std::string_view codec)
{
    return codec == "opus" || codec == "libopus";
}

int opusSampleRate(int rate)
{
    return smallestNotBelow(kOpusSampleRates, rate);
}

int mp2BitRate(int sampleRate, int kbits)
{
    // Below 32000 Hz the lower table applies: 100 kbit/s at 22050 Hz gives 96, and 200 kbit/s at
    // 48000 Hz gives 192.
    return sampleRate < 32000 ? largestNotAbove(kMp2LowRateBitrates, kbits)
                              : largestNotAbove(kMp2BitRates, kbits);
}

} // namespace vexo
