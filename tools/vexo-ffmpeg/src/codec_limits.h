// What the engine writes into a container when no option names a codec, and what the classic
// codecs cannot code: the frame rates of MPEG video, the sample and bit rates of MP2 audio.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexo {

struct OutputFormat;

struct ContainerCodecs
{
    std::string_view video; // empty: the container holds no video
    std::string_view audio;
};

// For an output extension in lower case without its dot; none for an extension not known here.
std::optional<ContainerCodecs> containerCodecs(std::string_view extension);

// The output type whose video codec is `codec`, or nullptr: what it asks of its encoder.
const OutputFormat *videoTypeOfCodec(std::string_view codec);

// Words of an option list held as one text: "-pix_fmt yuv420p" gives two.
std::vector<std::string> wordsOf(std::string_view text);

// A frame rate as MPEG video codes it; the text is what ffmpeg is given.
struct StandardRate
{
    double value;
    std::string_view text;
    std::string_view shown;
};

// Whether MPEG-1 (or MPEG-2) video keeps this rate exactly; at other rates the encoder refuses
// or silently picks a near one.
bool mpegKeepsRate(bool mpeg2, double rate);

// The rate to code instead: a whole multiple of the rate, which repeats every frame equally
// often, else the next rate above.
const StandardRate &mpegRateFor(double rate);

// MP2 audio's sample rate for the one asked: itself when MP2 has it, else the next above.
int mp2SampleRate(int rate);

// MP2 audio's bit rate in kbit/s at a sample rate: the largest it has that is not above kbits.
int mp2BitRate(int sampleRate, int kbits);

// Whether the audio codec is Opus, by the engine's codec or encoder name.
bool isOpus(std::string_view codec);

// Opus audio's sample rate for the one asked: itself when Opus takes it, else the next above
// (48000 above all).
int opusSampleRate(int rate);

} // namespace vexo
