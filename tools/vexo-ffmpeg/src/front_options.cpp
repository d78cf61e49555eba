// The options of the classic dialect that the front reads itself, one row each, with what
// each one becomes.
#include "classic_words.h"
#include "translator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

namespace vexo {

// Looks up a word by exact match and returns a pointer into the static table, which lasts for the
// whole run, or nullptr. Several spellings share one handler, as -vcodec, -c:v and -codec:v do.
const Translator::Option *Translator::findOption(std::string_view name)
{
    using T = Translator;
    // In each row, the second field tells readWord whether to take the next word as the value. The
    // third field is the member the word is handed to.
    static constexpr Option kOptions[] = {
        {"-y", false, &T::readOverwriteAlways},
        {"-n", false, &T::readOverwriteNever},
        {"-sameq", false, &T::readSameQuality},
        {"-hq", false, &T::readHighQuality},
        {"-deinterlace", false, &T::readDeinterlace},
        {"-vn", false, &T::readVideoOff},
        {"-an", false, &T::readAudioOff},
        {"-s", true, &T::readSize},
        {"-r", true, &T::readFrameRate},
        {"-b", true, &T::readVideoBitRate},
        {"-ab", true, &T::readAudioBitRate},
        {"-vol", true, &T::readVolume},
        {"-padtop", true, &T::readBand},
        {"-padbottom", true, &T::readBand},
        {"-padleft", true, &T::readBand},
        {"-padright", true, &T::readBand},
        {"-croptop", true, &T::readBand},
        {"-cropbottom", true, &T::readBand},
        {"-cropleft", true, &T::readBand},
        {"-cropright", true, &T::readBand},
        {"-padcolor", true, &T::readPadColor},
        {"-aspect", true, &T::readAspect},
        {"-vcodec", true, &T::readVideoCodec},
        {"-c:v", true, &T::readVideoCodec},
        {"-codec:v", true, &T::readVideoCodec},
        {"-acodec", true, &T::readAudioCodec},
        {"-c:a", true, &T::readAudioCodec},
        {"-codec:a", true, &T::readAudioCodec},
        {"-c", true, &T::readBothCodecs},
        {"-codec", true, &T::readBothCodecs},
        {"-ss", true, &T::readStart},
        {"-t", true, &T::readLength},
        {"-to", true, &T::readEnd},
        {"-ar", true, &T::readSampleRate},
        {"-ac", true, &T::readChannels},
        {"-maxrate", true, &T::readRateLimit},
        {"-minrate", true, &T::readRateLimit},
        {"-bt", true, &T::readRateLimit},
        {"-bufsize", true, &T::readBufferSize},
        {"-vf", true, &T::readVideoFilters},
        {"-filter:v", true, &T::readVideoFilters},
        {"-af", true, &T::readAudioFilters},
        {"-filter:a", true, &T::readAudioFilters},
    };
    // The search is linear and runs in table order. No name appears twice, so the first match is
    // the only one.
    const auto row = std::find_if(std::begin(kOptions), std::end(kOptions),
                                  [name](const Option &option) { return option.name == name; });
    return row == std::end(kOptions) ? nullptr : row;
}

void Translator::readWord(const std::string &word)
{
    const Option *option = findOption(word);
    // A word the table does not know is passed on unchanged, and m_passedOn records that at least
    // one such word was seen.
    if (!option) {
        push({word});
        m_passedOn = true;
        return;
    }
    std::string value;
    if (option->takesValue) {
        auto taken = takeValue(word);
        // If no value can be taken, the option is dropped and its handler never runs. Options that
        // take no value hand their handler an empty string.
        if (!taken)
            return;
        value = std::move(*taken);
    }
    (this->*option->handle)(word, value);
}

void Translator::readOverwriteAlways(const std::string &, const std::string &)
{
    m_result.overwrite = OverwritePolicy::Always;
}

void Translator::readOverwriteNever(const std::string &, const std::string &)
{
    m_result.overwrite = OverwritePolicy::Never;
}

void Translator::readSameQuality(const std::string &, const std::string &)
{
    m_sameQualitySlot = push({"-q:v", "2"});
}

void Translator::readHighQuality(const std::string &, const std::string &)
{
    push({"-mbd", "bits"});
}

void Translator::readDeinterlace(const std::string &, const std::string &)
{
    m_geometry.deinterlace = true;
    markVideoChain();
}

void Translator::readVideoOff(const std::string &option, const std::string &)
{
    // The switch is both recorded in m_videoOff and passed on exactly as given; readAudioOff does
    // the same for audio.
    m_videoOff = true;
    push({option});
}

void Translator::readAudioOff(const std::string &option, const std::string &)
{
    m_audioOff = true;
    push({option});
}

void Translator::readSize(const std::string &, const std::string &value)
{
    markVideoChain();
    // If there is no 'x', width is the whole value and height is empty. That is rejected either by
    // the digit check or, since atoi then gives 0, by the size check further down.
    const auto x = value.find('x');
    const std::string width = value.substr(0, x);
    const std::string height = x == std::string::npos ? std::string() : value.substr(x + 1);
    // Allowing at most five digits per side keeps atoi well within int.
    if (!isDigits(width) || !isDigits(height) || width.size() > 5 || height.size() > 5) {
        fail("-s needs a size WIDTHxHEIGHT in pixels, got '" + value + "'");
        return;
    }
    int w = std::atoi(width.c_str());
    int h = std::atoi(height.c_str());
    // Odd sides are rounded down to even, so "641x481" becomes 640x480 with a note rather than a
    // failure.
    if (w % 2 || h % 2) {
        w -= w % 2;
        h -= h % 2;
        note("-s " + value + " has an odd side; using " + std::to_string(w) + "x" +
             std::to_string(h));
    }
    // Rounding can leave a side at 0: "1x3" becomes 0x2 and fails here.
    if (w < 2 || h < 2) {
        fail("-s " + value + " leaves no picture");
        return;
    }
    m_geometry.size = {w, h};
}

void Translator::readFrameRate(const std::string &, const std::string &value)
{
    // The rate goes out together with the words rateMode() gives and "cfr". The index of that
    // entry is kept in m_rateSlot.
    m_rateSlot = push({"-r", value, rateMode(), "cfr"});
}

void Translator::readVideoBitRate(const std::string &option, const std::string &value)
{
    if (const auto rate = bitRate(option, value))
        push({"-b:v", *rate});
}

void Translator::readAudioBitRate(const std::string &option, const std::string &value)
{
    if (const auto rate = bitRate(option, value)) {
        // The raw value is kept in m_audioRate, while the pushed word carries the rate that
        // bitRate returned. Nothing is pushed when bitRate gives no rate.
        m_audioRate = value;
        m_audioRateSlot = push({"-b:a", *rate});
    }
}

void Translator::readVolume(const std::string &, const std::string &value)
{
    // Six digits at most keeps atoi within int. Only a level other than 256 is stored in m_volume,
    // yet the audio chain is marked either way.
    if (!isDigits(value) || value.size() > 6) {
        fail("-vol needs a whole number (256 is the normal volume), got '" + value + "'");
        return;
    }
    if (std::atoi(value.c_str()) != 256)
        m_volume = value;
    markAudioChain();
}

void Translator::readBand(const std::string &option, const std::string &value)
{
    // "-padtop" to "-cropright": the name gives the band and its side.
    static constexpr std::string_view kSides[] = {"top", "bottom", "left", "right"};
    // For example, "-padleft" starts with "-pad", so the side is substr(4) = "left", index 2.
    // "-cropright" gives substr(5) = "right", index 3. Every table row routed here names one of
    // the four sides.
    const bool pad = option.rfind("-pad", 0) == 0;
    const std::string_view sideName = std::string_view(option).substr(pad ? 4 : 5);
    const auto side =
        std::find(std::begin(kSides), std::end(kSides), sideName) - std::begin(kSides);
    (pad ? m_geometry.pad : m_geometry.crop)[side] = evenPixels(option, value);
    (pad ? m_geometry.padGiven : m_geometry.cropGiven) = true;
    markVideoChain();
}

void Translator::readPadColor(const std::string &, const std::string &value)
{
    // Only exactly six hexadecimal digits pass, and they are then stored upper-case, so "ff00aa"
    // becomes "FF00AA".
    const bool hex = value.size() == 6 && std::all_of(value.begin(), value.end(), [](char c) {
                         return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
    if (!hex) {
        fail("-padcolor needs six hexadecimal digits RRGGBB, got '" + value + "'");
        return;
    }
    m_geometry.padColor = value;
    for (char &c : m_geometry.padColor)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void Translator::readAspect(const std::string &, const std::string &value)
{
    m_geometry.aspect = value;
    // Pushes an empty entry at this point in the order and keeps its index in m_aspectSlot. The
    // value itself is held in m_geometry.aspect.
    m_aspectSlot = push({});
}

void Translator::readVideoCodec(const std::string &option, const std::string &value)
{
    m_videoCodec = value;
    // Unlike readAudioCodec, this keeps the index of the pushed entry, and readBothCodecs clears
    // it again.
    m_videoCodecSlot = push({option, value});
}

void Translator::readAudioCodec(const std::string &option, const std::string &value)
{
    m_audioCodec = value;
    push({option, value});
}

void Translator::readBothCodecs(const std::string &option, const std::string &value)
{
    m_videoCodec = m_audioCodec = value;
    // Its value names the audio codec too, so an encoder for the video gets an option of its own.
    m_videoCodecSlot.reset();
    push({option, value});
}

void Translator::readStart(const std::string &option, const std::string &value)
{
    // The value is parsed into seconds for the result and is also passed on unchanged; -t and -to
    // below work the same way.
    m_result.startSeconds = parseSeconds(value);
    push({option, value});
}

void Translator::readLength(const std::string &option, const std::string &value)
{
    m_result.lengthSeconds = parseSeconds(value);
    push({option, value});
}

void Translator::readEnd(const std::string &option, const std::string &value)
{
    m_result.endSeconds = parseSeconds(value);
    push({option, value});
}

void Translator::readSampleRate(const std::string &option, const std::string &value)
{
    m_sampleRate = value;
    m_sampleRateSlot = push({option, value});
}

void Translator::readChannels(const std::string &option, const std::string &value)
{
    // Only the fact that a channel count was given is kept; the count itself is passed on.
    m_channelsGiven = true;
    push({option, value});
}

void Translator::readRateLimit(const std::string &option, const std::string &value)
{
    // When isBareNumber holds, "k" is appended, so "-maxrate 800" goes out as "800k". Any other
    // value is passed as is.
    push({option, isBareNumber(value) ? value + "k" : value});
}

// Only plain digits, fewer than nine of them, are converted, as kilobytes times 8192 bits, so "64"
// becomes "524288". The length limit keeps the product well within long long, and other values
// pass unchanged.
void Translator::readBufferSize(const std::string &option, const std::string &value)
{
    // The classic unit was the kilobyte; today's is the bit.
    push({option, isDigits(value) && value.size() < 9
                      ? std::to_string(std::atoll(value.c_str()) * 8192)
                      : value});
}

void Translator::readVideoFilters(const std::string &, const std::string &value)
{
    // Filters accumulate in the order given across repeated -vf and -filter:v, and none replaces
    // another.
    m_userVideoFilters.push_back(value);
    markVideoChain();
}

void Translator::readAudioFilters(const std::string &, const std::string &value)
{
    m_userAudioFilters.push_back(value);
    markAudioChain();
}

} // namespace vexo
