// Translation of the classic ffmpeg option dialect: units, renamed options, the one filter chain
// that does the geometry, and the mending of combinations that today's encoders refuse.
#include "translate.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vexo {

namespace {

constexpr std::string_view kPrefix = "vexo-ffmpeg: ";

bool isHelpWord(std::string_view word)
{
    return word == "-h" || word == "-help" || word == "--help" || word == "-?";
}

bool isDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "250" or "2.5": a number of the classic dialect, which carries no unit.
bool isBareNumber(std::string_view text)
{
    const auto dot = text.find('.');
    if (dot == std::string_view::npos)
        return isDigits(text);
    return isDigits(text.substr(0, dot)) && isDigits(text.substr(dot + 1));
}

// A word such as "-t" or "-vcodec"; "-5" is a negative number, not an option.
bool looksLikeOption(std::string_view word)
{
    return word.size() >= 2 && word[0] == '-' &&
           ((word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

std::optional<double> parseNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    double value = 0;
    auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "25", "12.5" or "30000/1001".
std::optional<double> parseRate(std::string_view text)
{
    const auto slash = text.find('/');
    if (slash == std::string_view::npos)
        return parseNumber(text);
    const auto num = parseNumber(text.substr(0, slash));
    const auto den = parseNumber(text.substr(slash + 1));
    if (!num || !den || *den == 0)
        return std::nullopt;
    return *num / *den;
}

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string extensionOf(std::string_view name)
{
    const auto slash = name.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = base.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    return lowerCase(base.substr(dot + 1));
}

// The codecs ffmpeg picks for an output when no codec option names one.
struct ContainerDefaults
{
    std::string_view extension;
    std::string_view video;
    std::string_view audio;
};

constexpr ContainerDefaults kContainers[] = {
    {"flv", "flv1", "mp3"},
    {"mpg", "mpeg1video", "mp2"},
    {"mpeg", "mpeg1video", "mp2"},
    {"vob", "mpeg2video", "mp2"},
    {"avi", "mpeg4", "mp3"},
    {"wmv", "msmpeg4v3", "wmav2"},
    {"asf", "msmpeg4v3", "wmav2"},
    {"mp2", "", "mp2"},
    {"m2a", "", "mp2"},
    {"mpa", "", "mp2"},
    {"mp3", "", "mp3"},
    {"wav", "", "pcm_s16le"},
};

const ContainerDefaults *containerOf(std::string_view extension)
{
    for (const auto &row : kContainers)
        if (row.extension == extension)
            return &row;
    return nullptr;
}

// Frame rates as MPEG video codes them; the text is what ffmpeg is given.
struct StandardRate
{
    double value;
    std::string_view text;
    std::string_view shown;
};

constexpr StandardRate kMpegRates[] = {
    {24000.0 / 1001, "24000/1001", "23.976"}, {24, "24", "24"}, {25, "25", "25"},
    {30000.0 / 1001, "30000/1001", "29.97"},  {30, "30", "30"}, {50, "50", "50"},
    {60000.0 / 1001, "60000/1001", "59.94"},  {60, "60", "60"},
};

// Further rates the MPEG-2 encoder keeps exactly; at other rates it silently picks a near one.
constexpr double kMpeg2ExtraRates[] = {1,  2,  3,  4,  5,  6,  8,  9,  10, 12,
                                       15, 16, 18, 20, 36, 40, 45, 48, 72, 120};

bool sameRate(double a, double b)
{
    return std::fabs(a - b) <= b * 1e-4;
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

// A whole multiple of the rate repeats every frame equally often; else the next rate above.
const StandardRate &mpegRateFor(double rate)
{
    for (const auto &standard : kMpegRates) {
        const double factor = standard.value / rate;
        if (standard.value >= rate && std::fabs(factor - std::round(factor)) < 1e-3)
            return standard;
    }
    for (const auto &standard : kMpegRates)
        if (standard.value >= rate)
            return standard;
    return kMpegRates[std::size(kMpegRates) - 1];
}

constexpr int kMp2SampleRates[] = {16000, 22050, 24000, 32000, 44100, 48000};
constexpr int kMp2LowRateBitrates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int kMp2BitRates[] = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};

template <std::size_t N> int largestNotAbove(const int (&table)[N], int value)
{
    int best = table[0];
    for (int entry : table)
        if (entry <= value)
            best = entry;
    return best;
}

enum Side
{
    Top,
    Bottom,
    Left,
    Right
};

struct Geometry
{
    bool deinterlace = false;
    std::optional<std::pair<int, int>> size;
    bool cropGiven = false;
    bool padGiven = false;
    int crop[4] = {0, 0, 0, 0};
    int pad[4] = {0, 0, 0, 0};
    std::string padColor = "000000";
    std::optional<std::string> aspect;
};

class Translator
{
public:
    Translator(const std::vector<std::string> &words, std::string_view outputName,
               const InputFacts &facts, const EngineVersion &engine)
        : m_words(words), m_extension(extensionOf(outputName)), m_facts(facts), m_engine(engine)
    {}

    Translation run()
    {
        for (m_index = 0; m_index < m_words.size() && m_result.error.empty(); ++m_index) {
            const std::size_t before = m_pieces.size();
            const bool afterUnknownOption = m_afterUnknownOption;
            m_afterUnknownOption = false;
            readWord(m_words[m_index]);
            passedOn(before, afterUnknownOption);
        }
        if (!m_result.error.empty())
            return m_result;
        finishVideo();
        finishAudio();
        for (std::size_t i = 0; i < m_pieces.size(); ++i) {
            if (std::find(m_outputPieces.begin(), m_outputPieces.end(), i) !=
                    m_outputPieces.end() &&
                m_pieces[i].size() == 1)
                m_result.outputWordsAt.push_back(m_result.args.size());
            for (auto &word : m_pieces[i])
                m_result.args.push_back(std::move(word));
        }
        return m_result;
    }

private:
    // A word passed on unchanged is an option unknown here, that option's value, or a name
    // that ffmpeg writes to. An unknown option is taken to have a value: should it have none,
    // the name after it goes to ffmpeg as it stands, and ffmpeg refuses it if it exists.
    void passedOn(std::size_t piecesBefore, bool afterUnknownOption)
    {
        if (m_pieces.size() != piecesBefore + 1 || m_pieces.back().size() != 1 ||
            m_pieces.back()[0] != m_words[m_index] || !m_passedOn)
            return;
        m_passedOn = false;
        const std::string &word = m_pieces.back()[0];
        if (looksLikeOption(word))
            m_afterUnknownOption = true;
        else if (!afterUnknownOption)
            m_outputPieces.push_back(m_pieces.size() - 1);
    }

    std::string rateMode() const { return m_engine.atLeast(5, 1) ? "-fps_mode" : "-vsync"; }

    void note(const std::string &text) { m_result.notes.push_back(std::string(kPrefix) + text); }

    void fail(const std::string &text)
    {
        if (m_result.error.empty())
            m_result.error = std::string(kPrefix) + text;
    }

    std::size_t push(std::vector<std::string> words)
    {
        m_pieces.push_back(std::move(words));
        return m_pieces.size() - 1;
    }

    // The filter chains stand where their first option stood.
    void markVideoChain()
    {
        if (!m_videoSlot)
            m_videoSlot = push({});
    }

    void markAudioChain()
    {
        if (!m_audioSlot)
            m_audioSlot = push({});
    }

    // An empty field of the settings leaves its option directly before the next option.
    std::optional<std::string> takeValue(const std::string &option)
    {
        if (m_index + 1 < m_words.size() && !looksLikeOption(m_words[m_index + 1]))
            return m_words[++m_index];
        note(option + " has no value; left out");
        return std::nullopt;
    }

    std::optional<std::string> bitRate(const std::string &option, const std::string &value)
    {
        if (isBareNumber(value))
            return value + "k";
        const char unit = value.empty() ? '\0' : value.back();
        if ((unit == 'k' || unit == 'K' || unit == 'M' || unit == 'G') &&
            isBareNumber(std::string_view(value).substr(0, value.size() - 1)))
            return value;
        fail(option + " needs a bit rate in kbit/s, got '" + value + "'");
        return std::nullopt;
    }

    int evenPixels(const std::string &option, const std::string &value)
    {
        if (!isDigits(value) || value.size() > 5) {
            fail(option + " needs a whole number of pixels, got '" + value + "'");
            return 0;
        }
        const int pixels = std::atoi(value.c_str());
        if (pixels % 2 == 0)
            return pixels;
        note(option + " " + value + " is odd; using " + std::to_string(pixels - 1));
        return pixels - 1;
    }

    void readSize(const std::string &value)
    {
        const auto x = value.find('x');
        const std::string width = value.substr(0, x);
        const std::string height = x == std::string::npos ? std::string() : value.substr(x + 1);
        if (!isDigits(width) || !isDigits(height) || width.size() > 5 || height.size() > 5) {
            fail("-s needs a size WIDTHxHEIGHT in pixels, got '" + value + "'");
            return;
        }
        int w = std::atoi(width.c_str());
        int h = std::atoi(height.c_str());
        if (w % 2 || h % 2) {
            w -= w % 2;
            h -= h % 2;
            note("-s " + value + " has an odd side; using " + std::to_string(w) + "x" +
                 std::to_string(h));
        }
        if (w < 2 || h < 2) {
            fail("-s " + value + " leaves no picture");
            return;
        }
        m_geometry.size = {w, h};
    }

    void readSeconds(const std::string &option, const std::string &value,
                     std::optional<double> &target)
    {
        target = parseSeconds(value);
        push({option, value});
    }

    void readWord(const std::string &word)
    {
        static constexpr std::string_view padNames[] = {"-padtop", "-padbottom", "-padleft",
                                                        "-padright"};
        static constexpr std::string_view cropNames[] = {"-croptop", "-cropbottom", "-cropleft",
                                                         "-cropright"};
        for (int side = Top; side <= Right; ++side) {
            if (word == padNames[side] || word == cropNames[side]) {
                const auto value = takeValue(word);
                if (!value)
                    return;
                const bool pad = word == padNames[side];
                (pad ? m_geometry.pad : m_geometry.crop)[side] = evenPixels(word, *value);
                (pad ? m_geometry.padGiven : m_geometry.cropGiven) = true;
                markVideoChain();
                return;
            }
        }
        if (word == "-y") {
            m_result.overwrite = OverwritePolicy::Always;
        } else if (word == "-n") {
            m_result.overwrite = OverwritePolicy::Never;
        } else if (word == "-sameq") {
            push({"-q:v", "2"});
        } else if (word == "-hq") {
            push({"-mbd", "bits"});
        } else if (word == "-deinterlace") {
            m_geometry.deinterlace = true;
            markVideoChain();
        } else if (word == "-vn") {
            m_videoOff = true;
            push({word});
        } else if (word == "-an") {
            m_audioOff = true;
            push({word});
        } else if (word == "-s") {
            if (const auto value = takeValue(word)) {
                readSize(*value);
                markVideoChain();
            }
        } else if (word == "-r") {
            if (const auto value = takeValue(word)) {
                m_rateSlot = push({"-r", *value, rateMode(), "cfr"});
            }
        } else if (word == "-b") {
            if (const auto value = takeValue(word))
                if (const auto rate = bitRate(word, *value))
                    push({"-b:v", *rate});
        } else if (word == "-ab") {
            if (const auto value = takeValue(word))
                if (const auto rate = bitRate(word, *value)) {
                    m_audioRate = *value;
                    m_audioRateSlot = push({"-b:a", *rate});
                }
        } else if (word == "-vol") {
            if (const auto value = takeValue(word)) {
                if (!isDigits(*value) || value->size() > 6) {
                    fail("-vol needs a whole number (256 is the normal volume), got '" + *value +
                         "'");
                    return;
                }
                if (std::atoi(value->c_str()) != 256)
                    m_volume = *value;
                markAudioChain();
            }
        } else if (word == "-padcolor") {
            if (const auto value = takeValue(word)) {
                const bool hex =
                    value->size() == 6 && std::all_of(value->begin(), value->end(),
                                                      [](char c) { return std::isxdigit(c) != 0; });
                if (!hex) {
                    fail("-padcolor needs six hexadecimal digits RRGGBB, got '" + *value + "'");
                    return;
                }
                m_geometry.padColor = *value;
                for (char &c : m_geometry.padColor)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        } else if (word == "-aspect") {
            if (const auto value = takeValue(word)) {
                m_geometry.aspect = *value;
                m_aspectSlot = push({});
            }
        } else if (word == "-vcodec" || word == "-c:v" || word == "-codec:v") {
            if (const auto value = takeValue(word)) {
                m_videoCodec = *value;
                push({word, *value});
            }
        } else if (word == "-acodec" || word == "-c:a" || word == "-codec:a") {
            if (const auto value = takeValue(word)) {
                m_audioCodec = *value;
                push({word, *value});
            }
        } else if (word == "-c" || word == "-codec") {
            if (const auto value = takeValue(word)) {
                m_videoCodec = m_audioCodec = *value;
                push({word, *value});
            }
        } else if (word == "-ss") {
            if (const auto value = takeValue(word))
                readSeconds(word, *value, m_result.startSeconds);
        } else if (word == "-t") {
            if (const auto value = takeValue(word))
                readSeconds(word, *value, m_result.lengthSeconds);
        } else if (word == "-to") {
            if (const auto value = takeValue(word))
                readSeconds(word, *value, m_result.endSeconds);
        } else if (word == "-ar") {
            if (const auto value = takeValue(word)) {
                m_sampleRate = *value;
                m_sampleRateSlot = push({word, *value});
            }
        } else if (word == "-ac") {
            if (const auto value = takeValue(word)) {
                m_channelsGiven = true;
                push({word, *value});
            }
        } else if (word == "-maxrate" || word == "-minrate" || word == "-bt") {
            if (const auto value = takeValue(word))
                push({word, isBareNumber(*value) ? *value + "k" : *value});
        } else if (word == "-bufsize") {
            // The classic unit was the kilobyte; today's is the bit.
            if (const auto value = takeValue(word))
                push({word, isDigits(*value) && value->size() < 9
                                ? std::to_string(std::atoll(value->c_str()) * 8192)
                                : *value});
        } else if (word == "-vf" || word == "-filter:v") {
            if (const auto value = takeValue(word)) {
                m_userVideoFilters.push_back(*value);
                markVideoChain();
            }
        } else if (word == "-af" || word == "-filter:a") {
            if (const auto value = takeValue(word)) {
                m_userAudioFilters.push_back(*value);
                markAudioChain();
            }
        } else {
            push({word});
            m_passedOn = true;
        }
    }

    std::string videoCodec() const
    {
        if (m_videoCodec)
            return *m_videoCodec;
        const auto *container = containerOf(m_extension);
        return container ? std::string(container->video) : std::string();
    }

    std::string audioCodec() const
    {
        if (m_audioCodec)
            return *m_audioCodec;
        const auto *container = containerOf(m_extension);
        return container ? std::string(container->audio) : std::string();
    }

    void finishRate()
    {
        const std::string codec = videoCodec();
        if (codec != "mpeg1video" && codec != "mpeg2video")
            return;
        if (!m_rateSlot) {
            // The input's own rate is kept, and MPEG may not be able to code it either.
            if (m_videoOff)
                return;
            if (!m_facts.frameRate) {
                m_result.wantsInputRate = true;
                return;
            }
            m_rateSlot = push({"-r", *m_facts.frameRate, rateMode(), "cfr"});
            finishRate();
            if (m_pieces[*m_rateSlot][1] == *m_facts.frameRate)
                m_pieces[*m_rateSlot].clear(); // the input's rate needed no mending
            return;
        }
        const std::string value = m_pieces[*m_rateSlot][1];
        const auto rate = parseRate(value);
        if (!rate || *rate <= 0 || mpegKeepsRate(codec == "mpeg2video", *rate))
            return;
        const auto &standard = mpegRateFor(*rate);
        note(std::string(codec == "mpeg2video" ? "MPEG-2" : "MPEG-1") + " video cannot have " +
             value + " frames/s; using " + std::string(standard.shown));
        m_pieces[*m_rateSlot][1] = std::string(standard.text);
    }

    // Without -s the picture keeps the input's size, which today's encoders refuse when a
    // side is odd: that size is then mended like an odd -s.
    void finishInputSize()
    {
        const std::string codec = videoCodec();
        if (m_videoOff || m_geometry.size || codec.empty() || codec == "copy")
            return;
        if (!m_facts.videoSize) {
            m_result.wantsInputSize = true;
            return;
        }
        const auto [w, h] = *m_facts.videoSize;
        if (w % 2 == 0 && h % 2 == 0)
            return;
        note("the input's size " + std::to_string(w) + "x" + std::to_string(h) +
             " has an odd side; using " + std::to_string(w & ~1) + "x" + std::to_string(h & ~1));
        m_geometry.size = std::make_pair(w & ~1, h & ~1);
        markVideoChain();
    }

    void finishVideo()
    {
        finishRate();
        finishInputSize();
        const Geometry &g = m_geometry;
        if (m_aspectSlot && !g.padGiven)
            m_pieces[*m_aspectSlot] = {"-aspect", *g.aspect};
        if (!m_videoSlot)
            return;
        std::vector<std::string> chain;
        if (g.deinterlace)
            chain.push_back("yadif");
        const std::string l = std::to_string(g.crop[Left]), r = std::to_string(g.crop[Right]);
        const std::string t = std::to_string(g.crop[Top]), b = std::to_string(g.crop[Bottom]);
        if (g.cropGiven)
            chain.push_back("crop=iw-(" + l + "+" + r + "):ih-(" + t + "+" + b + "):" + l + ":" +
                            t);
        if (g.size) {
            const int w = g.size->first - g.crop[Left] - g.crop[Right];
            const int h = g.size->second - g.crop[Top] - g.crop[Bottom];
            if (w < 2 || h < 2) {
                fail("the crops leave no picture of the size " + std::to_string(g.size->first) +
                     "x" + std::to_string(g.size->second));
                return;
            }
            chain.push_back("scale=" + std::to_string(w) + ":" + std::to_string(h));
            // Classic output had square pixels, so the frame's own shape (4:3 for 320x240)
            // was what viewers showed; today's scale would keep the input's shape instead.
            if (!g.aspect)
                chain.push_back("setsar=1");
        }
        if (g.padGiven && g.aspect) {
            // The ratio was meant for the picture before padding, so it becomes its pixel shape.
            std::string ratio = *g.aspect;
            std::replace(ratio.begin(), ratio.end(), ':', '/');
            const bool plain =
                !ratio.empty() && std::all_of(ratio.begin(), ratio.end(), [](char c) {
                    return (c >= '0' && c <= '9') || c == '.' || c == '/';
                });
            if (!plain || std::count(ratio.begin(), ratio.end(), '/') > 1) {
                fail("-aspect needs a ratio such as 16:9 or 1.85, got '" + *g.aspect + "'");
                return;
            }
            chain.push_back("setsar=r=" + ratio + "*h/w:max=1000");
        }
        if (g.padGiven)
            chain.push_back("pad=iw+" + std::to_string(g.pad[Left]) + "+" +
                            std::to_string(g.pad[Right]) + ":ih+" + std::to_string(g.pad[Top]) +
                            "+" + std::to_string(g.pad[Bottom]) + ":" +
                            std::to_string(g.pad[Left]) + ":" + std::to_string(g.pad[Top]) +
                            ":color=0x" + g.padColor);
        for (const auto &filters : m_userVideoFilters)
            chain.push_back(filters);
        if (chain.empty())
            return;
        std::string joined;
        for (const auto &piece : chain)
            joined += (joined.empty() ? "" : ",") + piece;
        m_pieces[*m_videoSlot] = {"-vf", joined};
    }

    void finishMp2(std::optional<int> &kbits)
    {
        if (audioCodec() != "mp2" || !m_sampleRate || !isDigits(*m_sampleRate) ||
            m_sampleRate->size() > 7)
            return;
        int rate = std::atoi(m_sampleRate->c_str());
        if (std::find(std::begin(kMp2SampleRates), std::end(kMp2SampleRates), rate) ==
            std::end(kMp2SampleRates)) {
            const auto above = std::find_if(std::begin(kMp2SampleRates), std::end(kMp2SampleRates),
                                            [rate](int allowed) { return allowed >= rate; });
            const int mended = above == std::end(kMp2SampleRates) ? 48000 : *above;
            note("MP2 audio cannot use " + *m_sampleRate + " Hz; using " + std::to_string(mended) +
                 " Hz");
            m_pieces[*m_sampleRateSlot][1] = std::to_string(mended);
            rate = mended;
        }
        if (!kbits)
            return;
        const bool low = rate < 32000;
        const int allowed = low ? largestNotAbove(kMp2LowRateBitrates, *kbits)
                                : largestNotAbove(kMp2BitRates, *kbits);
        if (allowed == *kbits)
            return;
        note("MP2 audio at " + std::to_string(rate) + " Hz cannot use " + std::to_string(*kbits) +
             " kbit/s; using " + std::to_string(allowed) + " kbit/s");
        kbits = allowed;
    }

    void finishAudio()
    {
        std::vector<std::string> chain;
        if (m_volume)
            chain.push_back("volume=" + *m_volume + "/256");
        for (const auto &filters : m_userAudioFilters)
            chain.push_back(filters);
        if (m_audioSlot && !chain.empty()) {
            std::string joined;
            for (const auto &piece : chain)
                joined += (joined.empty() ? "" : ",") + piece;
            m_pieces[*m_audioSlot] = {"-af", joined};
        }
        if (m_audioOff)
            return;
        const std::string codec = audioCodec();
        // The classic default bit rate; lossless and copied audio have none to set.
        const bool hasBitRate = codec.rfind("pcm_", 0) != 0 && codec != "flac" && codec != "copy";
        std::optional<int> kbits;
        if (m_audioRate && isDigits(*m_audioRate) && m_audioRate->size() < 7)
            kbits = std::atoi(m_audioRate->c_str());
        else if (!m_audioRate && hasBitRate)
            kbits = 64;
        const std::optional<int> asked = kbits;
        finishMp2(kbits);
        if (m_audioRateSlot && kbits != asked)
            m_pieces[*m_audioRateSlot][1] = std::to_string(*kbits) + "k";
        if (!m_audioRate && hasBitRate)
            push({"-b:a", std::to_string(*kbits) + "k"});
        const bool wma =
            m_extension == "wmv" || m_extension == "asf" || codec == "wmav1" || codec == "wmav2";
        if (wma && !m_channelsGiven) {
            if (!m_facts.audioChannels)
                m_result.wantsInputChannels = true;
            else if (*m_facts.audioChannels > 2) {
                note("WMV audio takes at most 2 channels and the input has " +
                     std::to_string(*m_facts.audioChannels) + "; mixing down to 2 (-ac 2)");
                push({"-ac", "2"});
            }
        }
    }

    const std::vector<std::string> &m_words;
    const std::string m_extension;
    const InputFacts m_facts;
    const EngineVersion m_engine;
    std::size_t m_index = 0;
    bool m_passedOn = false, m_afterUnknownOption = false;
    std::vector<std::size_t> m_outputPieces;
    Translation m_result;
    std::vector<std::vector<std::string>> m_pieces;
    Geometry m_geometry;
    std::optional<std::size_t> m_videoSlot, m_audioSlot, m_aspectSlot, m_rateSlot;
    bool m_videoOff = false;
    std::optional<std::size_t> m_audioRateSlot, m_sampleRateSlot;
    std::optional<std::string> m_videoCodec, m_audioCodec, m_audioRate, m_sampleRate, m_volume;
    std::vector<std::string> m_userVideoFilters, m_userAudioFilters;
    bool m_audioOff = false;
    bool m_channelsGiven = false;
};

} // namespace

FrontCommand splitFrontCommand(const std::vector<std::string> &args)
{
    FrontCommand command;
    if (args.empty()) {
        command.error = std::string(kPrefix) + "no input and no output given";
        return command;
    }
    std::size_t inputAt = args.size();
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (isHelpWord(args[i]))
            command.help = true;
        if (args[i] == "-i") {
            inputAt = i;
            break;
        }
    }
    if (args.size() == 1 && isHelpWord(args[0]))
        command.help = true;
    if (command.help)
        return command;
    if (inputAt == args.size() || inputAt + 2 >= args.size()) {
        command.error = std::string(kPrefix) + "expected -i INPUT [OPTIONS...] OUTPUT";
        return command;
    }
    command.beforeInput.assign(args.begin(), args.begin() + static_cast<long>(inputAt));
    command.input = args[inputAt + 1];
    command.options.assign(args.begin() + static_cast<long>(inputAt) + 2, args.end() - 1);
    command.output = args.back();
    for (const auto &word : command.options)
        if (isHelpWord(word))
            command.help = true;
    return command;
}

Translation translateOptions(const std::vector<std::string> &words, std::string_view outputName,
                             const InputFacts &facts, const EngineVersion &engine)
{
    return Translator(words, outputName, facts, engine).run();
}

OverwritePolicy overwritePolicy(const FrontCommand &command, const Translation &translation)
{
    OverwritePolicy policy = OverwritePolicy::Ask;
    for (const auto &word : command.beforeInput) {
        if (word == "-y")
            policy = OverwritePolicy::Always;
        else if (word == "-n")
            policy = OverwritePolicy::Never;
    }
    return translation.overwrite == OverwritePolicy::Ask ? policy : translation.overwrite;
}

std::optional<double> parseSeconds(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::optional<double> seconds;
    if (text.find(':') != std::string_view::npos) {
        double total = 0;
        int parts = 0;
        while (true) {
            const auto colon = text.find(':');
            const std::string_view part = text.substr(0, colon);
            if (colon != std::string_view::npos && !isDigits(part))
                return std::nullopt;
            const auto value = parseNumber(part);
            if (!value || ++parts > 3)
                return std::nullopt;
            total = total * 60 + *value;
            if (colon == std::string_view::npos)
                break;
            text.remove_prefix(colon + 1);
        }
        seconds = total;
    } else {
        double scale = 1;
        if (text.size() > 2 && text.substr(text.size() - 2) == "ms") {
            scale = 1e-3;
            text.remove_suffix(2);
        } else if (text.size() > 2 && text.substr(text.size() - 2) == "us") {
            scale = 1e-6;
            text.remove_suffix(2);
        } else if (text.size() > 1 && text.back() == 's') {
            text.remove_suffix(1);
        }
        if (!isBareNumber(text))
            return std::nullopt;
        if (const auto value = parseNumber(text))
            seconds = *value * scale;
    }
    if (seconds && negative)
        *seconds = -*seconds;
    return seconds;
}

std::optional<double> expectedDuration(std::optional<double> inputSeconds,
                                       const Translation &translation)
{
    const double start = translation.startSeconds.value_or(0);
    std::optional<double> duration;
    if (inputSeconds)
        duration = std::max(0.0, *inputSeconds - start);
    std::optional<double> limit = translation.lengthSeconds;
    if (!limit && translation.endSeconds)
        limit = std::max(0.0, *translation.endSeconds - start);
    if (limit)
        duration = duration ? std::min(*duration, *limit) : *limit;
    return duration;
}

std::string engineFileName(std::string_view name)
{
    const auto scheme = name.find("://");
    if (scheme != std::string_view::npos && scheme > 0) {
        const std::string_view head = name.substr(0, scheme);
        const bool isScheme = std::isalpha(static_cast<unsigned char>(head[0])) &&
                              std::all_of(head.begin(), head.end(), [](char c) {
                                  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' ||
                                         c == '-' || c == '.';
                              });
        if (isScheme)
            return std::string(name);
    }
    return "file:" + std::string(name);
}

std::vector<std::string> engineArguments(const FrontCommand &command,
                                         const Translation &translation,
                                         std::string_view engineOutput,
                                         const std::vector<std::string> &extraOutputs)
{
    // ffmpeg must not read the console's input, and its progress goes to a pipe of ours.
    std::vector<std::string> args = {"-hide_banner", "-nostdin", "-nostats", "-progress", "pipe:1"};
    for (const auto &word : command.beforeInput)
        if (word != "-y" && word != "-n")
            args.push_back(word);
    args.push_back("-i");
    args.push_back(engineFileName(command.input));
    const std::size_t optionsAt = args.size();
    args.insert(args.end(), translation.args.begin(), translation.args.end());
    for (std::size_t i = 0; i < translation.outputWordsAt.size() && i < extraOutputs.size(); ++i)
        args[optionsAt + translation.outputWordsAt[i]] = extraOutputs[i];
    args.push_back("file:" + std::string(engineOutput));
    return args;
}

} // namespace vexo
