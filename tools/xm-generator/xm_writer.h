// The XM module format (version 1.04) as plain data, and its writer: one
// sample per instrument, 16-bit samples stored as deltas, packed patterns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xm {

constexpr std::uint8_t kKeyOff = 97;

// Note number of a named pitch: octave 0 starts at 1, so C-4 is 49.
constexpr std::uint8_t noteNumber(int octave, int semitone)
{
    return static_cast<std::uint8_t>(octave * 12 + semitone + 1);
}

struct Cell
{
    std::uint8_t note = 0; // 0 none, 1..96 a pitch, kKeyOff
    std::uint8_t instrument = 0;
    std::uint8_t volume = 0; // volume column: 0x10..0x50 sets volume 0..64
    std::uint8_t effect = 0;
    std::uint8_t param = 0;

    bool empty() const { return !note && !instrument && !volume && !effect && !param; }
};

class Pattern
{
public:
    Pattern(int rows, int channels);
    int rows() const { return m_rows; }
    int channels() const { return m_channels; }
    Cell &at(int row, int channel);
    const Cell &at(int row, int channel) const;

private:
    int m_rows;
    int m_channels;
    std::vector<Cell> m_cells;
};

enum class Loop : std::uint8_t
{
    None = 0,
    Forward = 1,
};

struct Sample
{
    std::string name;
    std::vector<std::int16_t> frames;
    Loop loop = Loop::None;
    std::uint32_t loopStart = 0; // in frames
    std::uint32_t loopLength = 0;
    std::uint8_t volume = 64;
    std::int8_t finetune = 0;
    std::uint8_t panning = 128;
    std::int8_t relativeNote = 0;
};

struct EnvelopePoint
{
    std::uint16_t tick;
    std::uint16_t value; // 0..64
};

struct Instrument
{
    std::string name;
    Sample sample;
    std::vector<EnvelopePoint> volumeEnvelope; // empty: no envelope
    int sustainPoint = -1;                     // -1: none
    std::uint16_t fadeout = 0;
    std::uint8_t vibratoDepth = 0;
    std::uint8_t vibratoRate = 0;
    std::uint8_t vibratoSweep = 0;
};

struct Module
{
    std::string title;
    int channels = 2;
    int tempo = 6; // ticks per row
    int bpm = 125;
    int restart = 0;
    std::vector<std::uint8_t> orders;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

// The module's file bytes.
std::vector<std::uint8_t> write(const Module &module);

} // namespace xm
