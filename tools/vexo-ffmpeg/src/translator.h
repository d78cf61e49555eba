// The translator of one option list: reads the classic words one by one through the table of
// options it knows, then finishes the filter chains and mends what today's encoders refuse.
#pragma once

#include "translate.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexo {

// Every note and error of the front begins so.
inline constexpr std::string_view kPrefix = "vexo-ffmpeg: ";

// Keeps the state shared by the per-word handlers and the finish steps. The only public members
// are the constructor and run().
class Translator
{
public:
    // The words are not copied, so the vector passed in must stay alive for as long as the
    // Translator is used. The facts and engine are copied into const members.
    Translator(const std::vector<std::string> &words, std::string_view outputName,
               const InputFacts &facts, const EngineVersion &engine);

    Translation run();

private:
    // One option the front reads itself; any other word is passed on as it stands.
    struct Option
    {
        // This is a string_view, so the text it points at must outlive the table that holds the
        // Option.
        std::string_view name;
        // Tells the reader whether the word after the option belongs to it as its value.
        bool takesValue;
        // Gets the option's name and its value (empty for an option without one).
        void (Translator::*handle)(const std::string &option, const std::string &value);
    };
    // Static lookup over the table of Option entries. It needs no Translator state and returns a
    // pointer into that table rather than a copy.
    static const Option *findOption(std::string_view name);

    void readWord(const std::string &word);
    void passedOn(std::size_t piecesBefore, bool afterUnknownOption);

    std::string rateMode() const;
    void note(const std::string &text);
    void fail(const std::string &text);
    // Takes its words by value, so a caller can move a freshly built vector in. It returns a
    // std::size_t, the same type the optional *Slot members hold.
    std::size_t push(std::vector<std::string> words);
    void markVideoChain();
    void markAudioChain();
    std::optional<std::string> takeValue(const std::string &option);
    std::optional<std::string> bitRate(const std::string &option, const std::string &value);
    int evenPixels(const std::string &option, const std::string &value);

    // The options' handlers, named after what they read.
    void readOverwriteAlways(const std::string &option, const std::string &value);
    void readOverwriteNever(const std::string &option, const std::string &value);
    void readSameQuality(const std::string &option, const std::string &value);
    void readHighQuality(const std::string &option, const std::string &value);
    void readDeinterlace(const std::string &option, const std::string &value);
    void readVideoOff(const std::string &option, const std::string &value);
    void readAudioOff(const std::string &option, const std::string &value);
    void readSize(const std::string &option, const std::string &value);
    void readFrameRate(const std::string &option, const std::string &value);
    void readVideoBitRate(const std::string &option, const std::string &value);
    void readAudioBitRate(const std::string &option, const std::string &value);
    void readVolume(const std::string &option, const std::string &value);
    void readBand(const std::string &option, const std::string &value);
    void readPadColor(const std::string &option, const std::string &value);
    void readAspect(const std::string &option, const std::string &value);
    void readVideoCodec(const std::string &option, const std::string &value);
    void readAudioCodec(const std::string &option, const std::string &value);
    void readBothCodecs(const std::string &option, const std::string &value);
    void readStart(const std::string &option, const std::string &value);
    void readLength(const std::string &option, const std::string &value);
    void readEnd(const std::string &option, const std::string &value);
    void readSampleRate(const std::string &option, const std::string &value);
    void readChannels(const std::string &option, const std::string &value);
    void readRateLimit(const std::string &option, const std::string &value);
    void readBufferSize(const std::string &option, const std::string &value);
    void readVideoFilters(const std::string &option, const std::string &value);
    void readAudioFilters(const std::string &option, const std::string &value);

    std::string videoCodec() const;
    std::string audioCodec() const;
    void finishRate();
    void finishInputSize();
    void finishEncoder();
    void finishVideo();
    // Takes the bit rate by non-const reference, so it can change, set or clear the caller's value
    // in place.
    void finishMp2(std::optional<int> &kbits);
    void finishOpus();
    void finishAudio();

    // A plain enumeration with values 0 to 3, so a Side can index the four-element crop and pad
    // arrays without a cast.
    enum Side
    {
        Top,
        Bottom,
        Left,
        Right
    };

    // Collects the geometry options. The defaults mean no deinterlacing, no size, zero bands and
    // black pads.
    struct Geometry
    {
        bool deinterlace = false;
        std::optional<std::pair<int, int>> size;
        // These flags are kept apart from the arrays because an array of zeros looks the same
        // whether or not a band of zero was given. padGiven does the same for the pads.
        bool cropGiven = false;
        bool padGiven = false;
        int crop[4] = {0, 0, 0, 0};
        int pad[4] = {0, 0, 0, 0};
        // Six hexadecimal digits, the form -padcolor takes. The default is the black that the help
        // text promises when no colour is given.
        std::string padColor = "000000";
        std::optional<std::string> aspect;
    };

    // A reference, so it is only valid while the constructor's vector lives.
    const std::vector<std::string> &m_words;
    const std::string m_extension;
    // Together with the reference m_words, these const members leave Translator without a usable
    // copy assignment. Copy construction still works.
    const InputFacts m_facts;
    const EngineVersion m_engine;
    std::size_t m_index = 0;
    bool m_passedOn = false, m_afterUnknownOption = false;
    std::vector<std::size_t> m_outputPieces;
    Translation m_result;
    std::vector<std::vector<std::string>> m_pieces;
    Geometry m_geometry;
    std::optional<std::size_t> m_videoSlot, m_audioSlot, m_aspectSlot, m_rateSlot;
    std::optional<std::size_t> m_videoCodecSlot, m_sameQualitySlot;
    bool m_videoOff = false;
    std::optional<std::size_t> m_audioRateSlot, m_sampleRateSlot;
    std::optional<std::string> m_videoCodec, m_audioCodec, m_audioRate, m_sampleRate, m_volume;
    std::vector<std::string> m_userVideoFilters, m_userAudioFilters;
    bool m_audioOff = false;
    bool m_channelsGiven = false;
};

} // namespace vexo
