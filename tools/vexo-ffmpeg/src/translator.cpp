// The translator's course: each word read, then the filter chains that do the geometry and the
// mending of combinations that today's encoders refuse.
#include "translator.h"

#include "classic_words.h"
#include "codec_limits.h"
#include "common/output_formats.h"

#include <algorithm>
#include <cstdlib>

namespace vexo {

// Only the output name's extension is kept; it decides the container's default codecs when no
// codec is named.
Translator::Translator(const std::vector<std::string> &words, std::string_view outputName,
                       const InputFacts &facts, const EngineVersion &engine)
    : m_words(words), m_extension(extensionOf(outputName)), m_facts(facts), m_engine(engine)
{}

// Each word becomes pieces (groups of words) in m_pieces; a word's handler may also take the
// following value, which moves m_index ahead. Reading stops at the first error. The finishing
// steps then fill the reserved slots and mend values in place, and finally the pieces are
// flattened, in order, into args.
Translation Translator::run()
{
    for (m_index = 0; m_index < m_words.size() && m_result.error.empty(); ++m_index) {
        // Counted so that passedOn can tell whether this word made exactly one new piece.
        const std::size_t before = m_pieces.size();
        // Captured and reset so that the flag affects only the word directly after an unknown
        // option.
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
        // A name passed on is recorded as an output word only while its piece still holds that
        // single word; empty slots add nothing to args.
        if (std::find(m_outputPieces.begin(), m_outputPieces.end(), i) != m_outputPieces.end() &&
            m_pieces[i].size() == 1)
            m_result.outputWordsAt.push_back(m_result.args.size());
        for (auto &word : m_pieces[i])
            m_result.args.push_back(std::move(word));
    }
    return m_result;
}

// A word passed on unchanged is an option unknown here, that option's value, or a name that
// ffmpeg writes to. An unknown option is taken to have a value: should it have none, the name
// after it goes to ffmpeg as it stands, and ffmpeg refuses it if it exists.
void Translator::passedOn(std::size_t piecesBefore, bool afterUnknownOption)
{
    // Acts only when readWord marked the word as passed on and it made one piece holding the word
    // unchanged. Example: in "-foo bar out2.mp4", -foo is unknown, bar is taken as its value, and
    // out2.mp4 becomes a further output.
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

std::string Translator::rateMode() const
{
    // Either way the switch later gets the value "cfr"; from version 5.1 on the newer name is
    // used.
    return m_engine.atLeast(5, 1) ? "-fps_mode" : "-vsync";
}

void Translator::note(const std::string &text)
{
    m_result.notes.push_back(std::string(kPrefix) + text);
}

void Translator::fail(const std::string &text)
{
    // Only the first error is kept, and run stops reading at it.
    if (m_result.error.empty())
        m_result.error = std::string(kPrefix) + text;
}

std::size_t Translator::push(std::vector<std::string> words)
{
    m_pieces.push_back(std::move(words));
    // The returned index serves as a slot that later steps rewrite in place.
    return m_pieces.size() - 1;
}

// The filter chains stand where their first option stood.
void Translator::markVideoChain()
{
    // The empty piece keeps the filter chain's place; it stays empty, and so adds nothing, if no
    // filter is built.
    if (!m_videoSlot)
        m_videoSlot = push({});
}

void Translator::markAudioChain()
{
    if (!m_audioSlot)
        m_audioSlot = push({});
}

// An empty field of the settings leaves its option directly before the next option.
std::optional<std::string> Translator::takeValue(const std::string &option)
{
    // A following word that looks like an option is not taken, so it is read as an option of its
    // own.
    if (m_index + 1 < m_words.size() && !looksLikeOption(m_words[m_index + 1]))
        return m_words[++m_index];
    note(option + " has no value; left out");
    return std::nullopt;
}

std::optional<std::string> Translator::bitRate(const std::string &option, const std::string &value)
{
    // "128" gives "128k"; "1.5M" stays as it is; "128kb" fails.
    if (isBareNumber(value))
        return value + "k";
    const char unit = value.empty() ? '\0' : value.back();
    if ((unit == 'k' || unit == 'K' || unit == 'M' || unit == 'G') &&
        isBareNumber(std::string_view(value).substr(0, value.size() - 1)))
        return value;
    fail(option + " needs a bit rate in kbit/s, got '" + value + "'");
    return std::nullopt;
}

int Translator::evenPixels(const std::string &option, const std::string &value)
{
    // At most five digits; an odd value is rounded down (321 gives 320). On failure 0 comes back
    // with the error set, so run stops.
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

std::string Translator::videoCodec() const
{
    // An explicit codec wins; otherwise the container's default by extension, or empty when the
    // extension has none.
    if (m_videoCodec)
        return *m_videoCodec;
    const auto container = containerCodecs(m_extension);
    return container ? std::string(container->video) : std::string();
}

std::string Translator::audioCodec() const
{
    if (m_audioCodec)
        return *m_audioCodec;
    const auto container = containerCodecs(m_extension);
    return container ? std::string(container->audio) : std::string();
}

void Translator::finishRate()
{
    const std::string codec = videoCodec();
    if (codec != "mpeg1video" && codec != "mpeg2video")
        return;
    // Without -r the input's own rate must be checked: if it is not known yet, wantsInputRate asks
    // for it. Otherwise a rate piece with the input's rate is pushed and finishRate runs once
    // more, now taking the second branch; if the rate came out unchanged, the piece is cleared and
    // no -r goes to ffmpeg.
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
    // A rate that cannot be parsed, is not positive, or that MPEG can code is left as given.
    if (!rate || *rate <= 0 || mpegKeepsRate(codec == "mpeg2video", *rate))
        return;
    const auto &standard = mpegRateFor(*rate);
    note(std::string(codec == "mpeg2video" ? "MPEG-2" : "MPEG-1") + " video cannot have " + value +
         " frames/s; using " + std::string(standard.shown));
    // Index 1 is the value after -r, both for a user's -r and for the piece pushed above.
    m_pieces[*m_rateSlot][1] = std::string(standard.text);
}

// Without -s the picture keeps the input's size, which today's encoders refuse when a
// side is odd: that size is then mended like an odd -s.
void Translator::finishInputSize()
{
    const std::string codec = videoCodec();
    // Copy and unknown codecs are skipped because no encoder sees the picture. Worked example:
    // 641x481 becomes 640x480 through & ~1, and markVideoChain makes sure the scale filter is
    // written.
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

// The output types' own encoder, its settings and its constant-quality mode.
void Translator::finishEncoder()
{
    const OutputFormat *type = m_videoOff ? nullptr : videoTypeOfCodec(videoCodec());
    if (!type)
        return;
    // The same-quality words are replaced only when this type's form differs from the classic one.
    if (m_sameQualitySlot && std::string_view(type->sameQuality) != kClassicSameQuality)
        m_pieces[*m_sameQualitySlot] = wordsOf(type->sameQuality);
    if (*type->encoder == '\0')
        return;
    std::vector<std::string> words;
    // With a -c:v given, its value (index 1) becomes the type's encoder and the settings are
    // appended to that piece; otherwise a new piece with -c:v is pushed.
    if (m_videoCodecSlot)
        m_pieces[*m_videoCodecSlot][1] = type->encoder;
    else
        words = {"-c:v", type->encoder};
    // What the user gave stays as given.
    const std::vector<std::string> options = wordsOf(type->encoderOptions);
    // Settings come in option-value pairs, and a trailing odd word is ignored; a pair is skipped
    // when its option appears anywhere among the user's words, even as a value.
    for (std::size_t i = 0; i + 1 < options.size(); i += 2) {
        if (std::find(m_words.begin(), m_words.end(), options[i]) != m_words.end())
            continue;
        words.push_back(options[i]);
        words.push_back(options[i + 1]);
    }
    if (m_videoCodecSlot) {
        auto &piece = m_pieces[*m_videoCodecSlot];
        piece.insert(piece.end(), words.begin(), words.end());
    } else {
        push(std::move(words));
    }
}

void Translator::finishVideo()
{
    // finishInputSize may reserve the video slot, so it must run before the check for that slot
    // below.
    finishRate();
    finishInputSize();
    finishEncoder();
    const Geometry &g = m_geometry;
    // Without padding the ratio goes out as -aspect; with padding it becomes setsar in the chain
    // instead.
    if (m_aspectSlot && !g.padGiven)
        m_pieces[*m_aspectSlot] = {"-aspect", *g.aspect};
    if (!m_videoSlot)
        return;
    std::vector<std::string> chain;
    if (g.deinterlace)
        chain.push_back("yadif");
    // Filter order: yadif, crop, scale, setsar, pad, then the user's own filters. Crops 10/20/4/6
    // (left, right, top, bottom) give "crop=iw-(10+20):ih-(4+6):10:4".
    const std::string l = std::to_string(g.crop[Left]), r = std::to_string(g.crop[Right]);
    const std::string t = std::to_string(g.crop[Top]), b = std::to_string(g.crop[Bottom]);
    if (g.cropGiven)
        chain.push_back("crop=iw-(" + l + "+" + r + "):ih-(" + t + "+" + b + "):" + l + ":" + t);
    if (g.size) {
        // The crops come off the requested size: -s 640x480 with 10 left and 20 right scales to
        // 610x480; anything under 2 pixels fails.
        const int w = g.size->first - g.crop[Left] - g.crop[Right];
        const int h = g.size->second - g.crop[Top] - g.crop[Bottom];
        if (w < 2 || h < 2) {
            fail("the crops leave no picture of the size " + std::to_string(g.size->first) + "x" +
                 std::to_string(g.size->second));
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
        const bool plain = !ratio.empty() && std::all_of(ratio.begin(), ratio.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == '/';
        });
        // Only digits, dots and one slash are allowed: "16:9" and "1.85" pass, while "16:9:1"
        // fails.
        if (!plain || std::count(ratio.begin(), ratio.end(), '/') > 1) {
            fail("-aspect needs a ratio such as 16:9 or 1.85, got '" + *g.aspect + "'");
            return;
        }
        // "16:9" gives "setsar=r=16/9*h/w", worked out on the picture before the pad that follows.
        chain.push_back("setsar=r=" + ratio + "*h/w:max=1000");
    }
    // Pads of 8 left and 8 right give "pad=iw+8+8:ih+0+0:8:0:color=0x" followed by the pad colour.
    if (g.padGiven)
        chain.push_back("pad=iw+" + std::to_string(g.pad[Left]) + "+" +
                        std::to_string(g.pad[Right]) + ":ih+" + std::to_string(g.pad[Top]) + "+" +
                        std::to_string(g.pad[Bottom]) + ":" + std::to_string(g.pad[Left]) + ":" +
                        std::to_string(g.pad[Top]) + ":color=0x" + g.padColor);
    for (const auto &filters : m_userVideoFilters)
        chain.push_back(filters);
    if (chain.empty())
        return;
    std::string joined;
    for (const auto &piece : chain)
        joined += (joined.empty() ? "" : ",") + piece;
    m_pieces[*m_videoSlot] = {"-vf", joined};
}

void Translator::finishMp2(std::optional<int> &kbits)
{
    // The sample rate must be digits and at most seven of them, so atoi stays within int.
    if (audioCodec() != "mp2" || !m_sampleRate || !isDigits(*m_sampleRate) ||
        m_sampleRate->size() > 7)
        return;
    int rate = std::atoi(m_sampleRate->c_str());
    if (const int mended = mp2SampleRate(rate); mended != rate) {
        note("MP2 audio cannot use " + *m_sampleRate + " Hz; using " + std::to_string(mended) +
             " Hz");
        m_pieces[*m_sampleRateSlot][1] = std::to_string(mended);
        rate = mended;
    }
    // The bit rate is checked against the rate that was possibly just mended; a changed bit rate
    // goes back through kbits for finishAudio to write.
    if (!kbits)
        return;
    const int allowed = mp2BitRate(rate, *kbits);
    if (allowed == *kbits)
        return;
    note("MP2 audio at " + std::to_string(rate) + " Hz cannot use " + std::to_string(*kbits) +
         " kbit/s; using " + std::to_string(allowed) + " kbit/s");
    kbits = allowed;
}

void Translator::finishOpus()
{
    // The same sample-rate mending as for MP2, with no bit-rate check.
    if (!isOpus(audioCodec()) || !m_sampleRate || !isDigits(*m_sampleRate) ||
        m_sampleRate->size() > 7)
        return;
    const int rate = std::atoi(m_sampleRate->c_str());
    if (const int mended = opusSampleRate(rate); mended != rate) {
        note("Opus audio cannot use " + *m_sampleRate + " Hz; using " + std::to_string(mended) +
             " Hz");
        m_pieces[*m_sampleRateSlot][1] = std::to_string(mended);
    }
}

void Translator::finishAudio()
{
    std::vector<std::string> chain;
    // Classic volume has 256 as unity, so "-vol 512" gives volume=512/256, that is double.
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
    // A numeric -ab under seven digits is read; a given value with a unit, such as "128k", stays
    // unread, so no MP2 check applies to it. With no -ab at all, the classic 64 is used.
    if (m_audioRate && isDigits(*m_audioRate) && m_audioRate->size() < 7)
        kbits = std::atoi(m_audioRate->c_str());
    else if (!m_audioRate && hasBitRate)
        kbits = 64;
    // Kept so that the user's -ab slot is rewritten only when mending changed it.
    const std::optional<int> asked = kbits;
    finishMp2(kbits);
    finishOpus();
    if (m_audioRateSlot && kbits != asked)
        m_pieces[*m_audioRateSlot][1] = std::to_string(*kbits) + "k";
    // The default bit rate, possibly mended, goes last as a piece of its own.
    if (!m_audioRate && hasBitRate)
        push({"-b:a", std::to_string(*kbits) + "k"});
    const bool wma =
        m_extension == "wmv" || m_extension == "asf" || codec == "wmav1" || codec == "wmav2";
    // WMV/ASF audio needs the channel count when -ac is absent: unknown asks for it, and more than
    // 2 adds "-ac 2".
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

} // namespace vexo
