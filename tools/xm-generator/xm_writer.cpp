#include "xm_writer.h"

#include <algorithm>
#include <stdexcept>

namespace xm {

Pattern::Pattern(int rows, int channels)
    : m_rows(rows), m_channels(channels), m_cells(std::size_t(rows * channels))
{}

Cell &Pattern::at(int row, int channel)
{
    return m_cells.at(std::size_t(row * m_channels + channel));
}

const Cell &Pattern::at(int row, int channel) const
{
    return m_cells.at(std::size_t(row * m_channels + channel));
}

namespace {

class Bytes
{
public:
    void u8(unsigned v) { m_out.push_back(std::uint8_t(v)); }
    void u16(unsigned v)
    {
        u8(v & 0xff);
        u8((v >> 8) & 0xff);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    // Fixed-width text, padded with zeros; longer text is an error of the caller.
    void text(const std::string &s, std::size_t width)
    {
        if (s.size() > width)
            throw std::length_error("XM text field too long: " + s);
        m_out.insert(m_out.end(), s.begin(), s.end());
        zeros(width - s.size());
    }
    void zeros(std::size_t n) { m_out.insert(m_out.end(), n, 0); }
    void append(const std::vector<std::uint8_t> &bytes)
    {
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    }
    std::size_t size() const { return m_out.size(); }
    std::vector<std::uint8_t> take() { return std::move(m_out); }

private:
    std::vector<std::uint8_t> m_out;
};

constexpr std::uint32_t kHeaderSize = 276;     // from the size field to the end of the orders
constexpr std::uint32_t kInstrumentSize = 263; // with samples, as the format's own editor writes
constexpr std::uint32_t kSampleHeaderSize = 40;
constexpr int kEnvelopePoints = 12;

// A cell as a flag byte followed by the fields it names; an empty cell is one byte.
void packCell(Bytes &out, const Cell &c)
{
    unsigned flags = 0x80;
    if (c.note)
        flags |= 0x01;
    if (c.instrument)
        flags |= 0x02;
    if (c.volume)
        flags |= 0x04;
    if (c.effect)
        flags |= 0x08;
    if (c.param)
        flags |= 0x10;
    out.u8(flags);
    if (c.note)
        out.u8(c.note);
    if (c.instrument)
        out.u8(c.instrument);
    if (c.volume)
        out.u8(c.volume);
    if (c.effect)
        out.u8(c.effect);
    if (c.param)
        out.u8(c.param);
}

void writePattern(Bytes &out, const Pattern &p)
{
    Bytes data;
    for (int row = 0; row < p.rows(); ++row) {
        for (int ch = 0; ch < p.channels(); ++ch)
            packCell(data, p.at(row, ch));
    }
    out.u32(9); // pattern header length
    out.u8(0);  // packing type
    out.u16(unsigned(p.rows()));
    out.u16(unsigned(data.size()));
    out.append(data.take());
}

void writeInstrument(Bytes &out, const Instrument &ins)
{
    const Sample &s = ins.sample;
    if (ins.volumeEnvelope.size() > std::size_t(kEnvelopePoints))
        throw std::length_error("too many envelope points: " + ins.name);

    const std::size_t start = out.size();
    out.u32(kInstrumentSize);
    out.text(ins.name, 22);
    out.u8(0);  // instrument type
    out.u16(1); // one sample
    out.u32(kSampleHeaderSize);
    out.zeros(96); // every key plays the one sample
    for (int i = 0; i < kEnvelopePoints; ++i) {
        const bool used = std::size_t(i) < ins.volumeEnvelope.size();
        out.u16(used ? ins.volumeEnvelope[std::size_t(i)].tick : 0);
        out.u16(used ? ins.volumeEnvelope[std::size_t(i)].value : 0);
    }
    out.zeros(kEnvelopePoints * 4); // no panning envelope
    out.u8(unsigned(ins.volumeEnvelope.size()));
    out.u8(0);
    out.u8(ins.sustainPoint < 0 ? 0 : unsigned(ins.sustainPoint));
    out.u8(0); // volume loop start
    out.u8(0); // volume loop end
    out.u8(0); // panning sustain, loop start, loop end
    out.u8(0);
    out.u8(0);
    unsigned volumeType = ins.volumeEnvelope.empty() ? 0 : 1;
    if (ins.sustainPoint >= 0)
        volumeType |= 2;
    out.u8(volumeType);
    out.u8(0); // panning envelope off
    out.u8(0); // vibrato wave: sine
    out.u8(ins.vibratoSweep);
    out.u8(ins.vibratoDepth);
    out.u8(ins.vibratoRate);
    out.u16(ins.fadeout);
    out.zeros(start + kInstrumentSize - out.size());

    // The sample header counts bytes, two per 16-bit frame.
    out.u32(std::uint32_t(s.frames.size() * 2));
    out.u32(s.loopStart * 2);
    out.u32(s.loopLength * 2);
    out.u8(s.volume);
    out.u8(std::uint8_t(s.finetune));
    out.u8(unsigned(s.loop) | 0x10); // 16-bit
    out.u8(s.panning);
    out.u8(std::uint8_t(s.relativeNote));
    out.u8(0); // deltas, not compressed
    out.text(s.name, 22);

    std::int16_t previous = 0;
    for (std::int16_t frame : s.frames) {
        out.u16(std::uint16_t(std::uint16_t(frame) - std::uint16_t(previous)));
        previous = frame;
    }
}

} // namespace

std::vector<std::uint8_t> write(const Module &m)
{
    if (m.orders.empty() || m.orders.size() > 256 || m.patterns.empty())
        throw std::invalid_argument("XM module needs 1 to 256 orders and a pattern");
    Bytes out;
    out.text("Extended Module: ", 17);
    out.text(m.title, 20);
    out.u8(0x1a);
    out.text("vexo xm-generator", 20);
    out.u16(0x0104);
    out.u32(kHeaderSize);
    out.u16(unsigned(m.orders.size()));
    out.u16(unsigned(m.restart));
    out.u16(unsigned(m.channels));
    out.u16(unsigned(m.patterns.size()));
    out.u16(unsigned(m.instruments.size()));
    out.u16(1); // linear frequency table
    out.u16(unsigned(m.tempo));
    out.u16(unsigned(m.bpm));
    for (std::size_t i = 0; i < 256; ++i)
        out.u8(i < m.orders.size() ? m.orders[i] : 0);
    for (const Pattern &p : m.patterns)
        writePattern(out, p);
    for (const Instrument &ins : m.instruments)
        writeInstrument(out, ins);
    return out.take();
}

} // namespace xm
