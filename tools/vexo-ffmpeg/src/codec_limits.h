// What the engine writes into a container when no option names a codec, and what the classic
// codecs cannot code: the frame rates of MPEG video, the sample and bit rates of MP2 audio.
#pragma once

#include <optional>
#include <string_view>

namespace vexo {

struct ContainerCodecs
{
    std::string_view video; // empty: the container holds no video
    std::string_view audio;
};

// For an output extension in lower case without its dot; none for an extension not known here.
std::optional<ContainerCodecs> containerCodecs(std::string_view extension);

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

} // namespace vexo
