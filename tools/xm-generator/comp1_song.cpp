/*
 * Synthesizes the instruments of a small tracker song and writes its patterns into an xm::Module.
 * Drums are rendered once as short one-shot waves, and the melodic instruments as looped single
 * cycles summed from sine partials. Their randomness comes from a fixed-seed generator, so every
 * run yields the same bytes. Each of the four 64-row patterns is filled by separate writers for
 * harmony, drums and an optional melody; each writer touches only its own channels, and the melody
 * writer also derives the echo channel from the lead. composeComp1 then sets the order list, speed
 * and the instrument list, whose order must match the InstrumentNumber values.
 */
#include "comp1_song.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Drums are rendered at four times the format's base rate and played at C-4
// with a relative note of +24, which gives back exactly that rate.
constexpr double kDrumRate = 8363.0 * 4;
constexpr std::int8_t kDrumRelativeNote = 24;
const std::uint8_t kDrumNote = xm::noteNumber(4, 0);

// One cycle of 128 frames at +24 sounds the written pitch (less than 2 cents
// flat, which the finetune mends).
constexpr int kCycle = 128;
constexpr std::int8_t kCycleRelativeNote = 24;
constexpr std::int8_t kCycleFinetune = 2;

// Enumerator values 0 to 5 are the channel columns used with Pattern::at. ChannelCount sizes both
// the patterns and the module.
enum Channel
{
    Drums,
    Hats,
    Bass,
    Arp,
    Lead,
    Echo,
    ChannelCount
};

// Numbers start at 1 because a cell's instrument 0 means none (the echo writes 0 on key-offs).
// instruments() adds them in exactly this order.
enum InstrumentNumber : std::uint8_t
{
    Kick = 1,
    Snare,
    Hat,
    Saw,
    Pulse,
    Square,
    SquareEcho
};

// Four bars of kBar rows. Every writer loops over exactly four bars to fill one pattern.
constexpr int kRows = 64;
constexpr int kBar = 16;

// Same noise on every run, so the module's bytes never change.
class Noise
{
public:
    double next()
    {
        // The 32-bit unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the
        // same on every platform.
        m_state = m_state * 1664525u + 1013904223u;
        // Keeps the top 24 bits (0 to 16777215) and divides by 2^23, giving 0 to just under 2.
        // Subtracting 1 yields [-1, 1); a state of 0 would give -1.0.
        return double(m_state >> 8) / double(1u << 23) - 1.0;
    }

private:
    // Every Noise object restarts from this value, so the snare and the hat each draw the same
    // sequence.
    std::uint32_t m_state = 0x5eed1234u;
};

// Clamps first, so sums that overshoot 1 saturate instead of wrapping. It then scales to ±30000,
// inside the int16 range.
std::int16_t toFrame(double v)
{
    v = std::max(-1.0, std::min(1.0, v));
    return std::int16_t(std::lround(v * 30000.0));
}

// Calls voice once per frame, in order, with the time in seconds. Voices are mutable lambdas whose
// state advances with each call, so the call order matters. Frame counts are truncated: the kick
// gets 0.28 × 33452 = 9366 frames.
xm::Sample drumSample(const char *name, double seconds, auto &&voice)
{
    xm::Sample s;
    s.name = name;
    const int frames = int(seconds * kDrumRate);
    for (int i = 0; i < frames; ++i)
        s.frames.push_back(toFrame(voice(double(i) / kDrumRate)));
    s.relativeNote = kDrumRelativeNote;
    return s;
}

xm::Sample kick()
{
    double phase = 0;
    // The frequency changes every frame, so the phase is accumulated rather than computed as freq
    // × t. The frequency starts at 155 Hz and falls to about 52 Hz by t = 0.1 s (45 + 110 ×
    // e^-2.8).
    return drumSample("kick", 0.28, [phase](double t) mutable {
        const double freq = 45.0 + 110.0 * std::exp(-t * 28.0);
        phase += 2 * kPi * freq / kDrumRate;
        // A linear ramp from 0.5 down to 0 over the first 4 ms adds the attack.
        const double click = t < 0.004 ? (1.0 - t / 0.004) * 0.5 : 0.0;
        return std::sin(phase) * std::exp(-t * 9.0) * 0.95 + click;
    });
}

xm::Sample snare()
{
    Noise noise;
    // The 185 Hz tone decays faster (rate 30) than the noise (rate 17), so the tail is mostly
    // noise.
    return drumSample("snare", 0.22, [noise](double t) mutable {
        const double tone = std::sin(2 * kPi * 185.0 * t) * std::exp(-t * 30.0);
        return noise.next() * std::exp(-t * 17.0) * 0.7 + tone * 0.45;
    });
}

xm::Sample hat()
{
    Noise noise;
    double previous = 0;
    return drumSample("hat", 0.06, [noise, previous](double t) mutable {
        // A first difference keeps only the bright part of the noise.
        const double n = noise.next();
        // previous starts at 0, so the first frame is just half of the first noise value.
        const double bright = (n - previous) * 0.5;
        previous = n;
        return bright * std::exp(-t * 70.0) * 0.8;
    });
}

// A looped single cycle built from sine partials, so high notes stay clean.
xm::Sample cycleSample(const char *name, auto &&partial, int partials, double gain)
{
    xm::Sample s;
    s.name = name;
    for (int i = 0; i < kCycle; ++i) {
        const double t = double(i) / kCycle;
        double v = 0;
        for (int k = 1; k <= partials; ++k)
            v += partial(k, t);
        s.frames.push_back(toFrame(v * gain));
    }
    s.loop = xm::Loop::Forward;
    s.loopStart = 0;
    s.loopLength = kCycle;
    s.relativeNote = kCycleRelativeNote;
    s.finetune = kCycleFinetune;
    return s;
}

xm::Sample saw()
{
    // Partial k has amplitude 1/k, 16 partials in all. Any peak that the gain still leaves above 1
    // is clamped by toFrame.
    return cycleSample(
        "saw", [](int k, double t) { return std::sin(2 * kPi * k * t) / k; }, 16, 0.55);
}

xm::Sample pulse()
{
    constexpr double duty = 0.25;
    return cycleSample(
        "pulse",
        [](int k, double t) {
            // The amplitude 2/(kπ)·sin(kπ/4) gives 0.450 for k = 1 and falls to about zero for k =
            // 4, 8 and 12. A 25 % duty cycle therefore lacks every fourth partial.
            return 2.0 / (k * kPi) * std::sin(kPi * k * duty) * std::cos(2 * kPi * k * t);
        },
        14, 0.9);
}

xm::Sample square()
{
    return cycleSample(
        "square",
        [](int k, double t) {
            // Odd partials only, the upper ones softened for a rounder tone.
            return (k % 2) ? std::sin(2 * kPi * k * t) / (k * (1.0 + 0.08 * k)) : 0.0;
        },
        11, 0.9);
}

// The position in this list, plus 1, is the instrument number. Adding or reordering entries must
// keep it in step with InstrumentNumber.
std::vector<xm::Instrument> instruments()
{
    std::vector<xm::Instrument> list;
    // Sets the sample's default volume and panning, appends the instrument and returns a reference
    // to the new element so its envelope can be set.
    auto add = [&list](const char *name, xm::Sample sample, std::uint8_t volume,
                       std::uint8_t panning) -> xm::Instrument & {
        sample.volume = volume;
        sample.panning = panning;
        list.push_back({name, std::move(sample), {}, -1, 0, 0, 0, 0});
        return list.back();
    };
    add("kick", kick(), 64, 128);
    add("snare", snare(), 50, 120);
    add("hat", hat(), 36, 160);

    xm::Instrument &bass = add("bass", saw(), 52, 128);
    // Points are (tick, level) pairs. The sustain point, index 2, holds the level at 36 until
    // key-off, after which fadeout lowers the volume.
    bass.volumeEnvelope = {{0, 64}, {6, 48}, {30, 36}};
    bass.sustainPoint = 2;
    bass.fadeout = 1024;

    xm::Instrument &arp = add("arp", pulse(), 30, 176);
    // No sustain point, so each arpeggio note dies away on its own by tick 90.
    arp.volumeEnvelope = {{0, 60}, {10, 40}, {40, 16}, {90, 0}};

    xm::Instrument &lead = add("lead", square(), 44, 96);
    lead.volumeEnvelope = {{0, 40}, {3, 64}, {14, 50}};
    lead.sustainPoint = 2;
    lead.fadeout = 1536;
    lead.vibratoSweep = 24;
    lead.vibratoDepth = 3;
    lead.vibratoRate = 10;

    // The same cycle and envelope as the lead, at half the volume (22 against 44) and panned to
    // the other side of centre (200 against 96).
    xm::Instrument &echo = add("lead echo", square(), 22, 200);
    echo.volumeEnvelope = lead.volumeEnvelope;
    echo.sustainPoint = lead.sustainPoint;
    echo.fadeout = lead.fadeout;
    return list;
}

struct Chord
{
    int root; // semitone above C
    bool minor;
};

constexpr Chord C{0, false}, Am{9, true}, F{5, false}, G{7, false}, Em{4, true};

using Progression = std::array<Chord, 4>;

// Melody bars as text: a pitch such as "E5" or "F#4" starts a note, "." holds
// it, "-" lets it go. Sixteen steps a bar.
std::uint8_t parsePitch(const std::string &token)
{
    // Indexed by the letter minus 'A'. For example, "F#4" reads F → 5, adds 1 for the sharp, and
    // gives noteNumber(4, 6).
    static constexpr std::array<int, 7> kSemitone{9, 11, 0, 2, 4, 5, 7}; // A..G
    // Rejects tokens that are too short and letters outside A to G, so the table index stays
    // within 0 to 6.
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G')
        throw std::invalid_argument("bad pitch " + token);
    int semitone = kSemitone[std::size_t(token[0] - 'A')];
    std::size_t pos = 1;
    if (token[pos] == '#') {
        ++semitone;
        ++pos;
    }
    return xm::noteNumber(token[pos] - '0', semitone);
}

void writeMelody(xm::Pattern &p, const std::array<const char *, 4> &bars)
{
    for (int bar = 0; bar < 4; ++bar) {
        std::istringstream steps(bars[std::size_t(bar)]);
        std::string token;
        int step = 0;
        while (steps >> token) {
            // Together with the check after the loop, this forces exactly 16 tokens per bar.
            if (step >= kBar)
                throw std::invalid_argument("melody bar too long");
            const int row = bar * kBar + step;
            if (token == "-") {
                // A key-off gets no instrument, so it only ends the sounding note.
                p.at(row, Lead).note = xm::kKeyOff;
            } else if (token != ".") {
                p.at(row, Lead).note = parsePitch(token);
                p.at(row, Lead).instrument = Square;
            }
            ++step;
        }
        if (step != kBar)
            throw std::invalid_argument("melody bar too short");
    }
    // The echo answers three steps later, softer and on the other side.
    constexpr int delay = 3;
    // The echo copies each lead cell three rows later: a note at row 0 is echoed at row 3. Lead
    // notes in rows 61 to 63 get no echo, because they would fall past the pattern's end.
    for (int row = kRows - 1; row >= delay; --row) {
        const xm::Cell &src = p.at(row - delay, Lead);
        // Note 0 is an empty cell, which is what every "." and every unwritten row leaves.
        if (!src.note)
            continue;
        xm::Cell &dst = p.at(row, Echo);
        dst.note = src.note;
        dst.instrument = src.note == xm::kKeyOff ? 0 : SquareEcho;
    }
}

void writeHarmony(xm::Pattern &p, const Progression &chords)
{
    // A bouncing octave bass and the chord as a fast arpeggio on every beat.
    static constexpr std::array<int, 7> kBassRows{0, 3, 6, 8, 10, 12, 14};
    // Semitone offsets on the bass rows: 12 is the octave and 7 the fifth. For Am, row 8 plays A-2
    // and row 6 the A one octave up.
    static constexpr std::array<int, 7> kBassSteps{0, 0, 12, 0, 7, 12, 7};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord chord = chords[std::size_t(bar)];
        for (std::size_t i = 0; i < kBassRows.size(); ++i) {
            xm::Cell &c = p.at(bar * kBar + kBassRows[i], Bass);
            c.note = std::uint8_t(xm::noteNumber(2, chord.root) + kBassSteps[i]);
            c.instrument = Saw;
        }
        for (int beat = 0; beat < 4; ++beat) {
            xm::Cell &c = p.at(bar * kBar + beat * 4, Arp);
            c.note = xm::noteNumber(4, chord.root);
            c.instrument = Pulse;
            c.effect = 0x0; // arpeggio: root, third, fifth
            // The high nibble is the third (3 for minor, 4 for major) and the low nibble is the
            // fifth (7). C therefore gives 0x47 and Am gives 0x37.
            c.param = std::uint8_t((chord.minor ? 3 : 4) << 4 | 7);
        }
    }
}

enum class Beat
{
    Light,
    Full,
    FullWithFill
};

void writeDrums(xm::Pattern &p, Beat beat)
{
    auto hit = [&p](int row, Channel ch, std::uint8_t instrument, int volume) {
        xm::Cell &c = p.at(row, ch);
        c.note = kDrumNote;
        c.instrument = instrument;
        // Volume-column values 0x10 to 0x50 set the volume from 0 to 64, so 64 becomes 0x50.
        c.volume = std::uint8_t(0x10 + volume);
    };
    for (int bar = 0; bar < 4; ++bar) {
        const int at = bar * kBar;
        const bool fill = beat == Beat::FullWithFill && bar == 3;
        hit(at + 0, Drums, Kick, 64);
        hit(at + 8, Drums, Kick, 64);
        if (beat != Beat::Light) {
            // Full and FullWithFill add the kick at step 11 and the backbeat snares. The fill bar
            // drops the snare at step 12 because the fill writes that row itself.
            hit(at + 11, Drums, Kick, 48);
            hit(at + 4, Drums, Snare, 56);
            if (!fill)
                hit(at + 12, Drums, Snare, 56);
        }
        if (fill) {
            static constexpr std::array<int, 5> kFillRows{10, 12, 13, 14, 15};
            for (std::size_t i = 0; i < kFillRows.size(); ++i)
                hit(at + kFillRows[i], Drums, Snare, 36 + int(i) * 6);
        }
        // Hats fall on even steps. The offbeats 2, 6, 10 and 14 play at 44 and the beats at 26;
        // Light keeps only the offbeats.
        for (int step = 0; step < kBar; step += 2) {
            const bool offbeat = step % 4 == 2;
            if (beat == Beat::Light && !offbeat)
                continue;
            hit(at + step, Hats, Hat, offbeat ? 44 : 26);
        }
    }
}

// A null melody leaves the lead and echo channels empty, as in the opening pattern. Each writer
// uses its own channels, so their order does not matter.
xm::Pattern pattern(const Progression &chords, Beat beat, const std::array<const char *, 4> *melody)
{
    xm::Pattern p(kRows, ChannelCount);
    writeHarmony(p, chords);
    writeDrums(p, beat);
    if (melody)
        writeMelody(p, *melody);
    return p;
}

} // namespace

xm::Module composeComp1()
{
    static constexpr std::array<const char *, 4> kMelodyA{
        "E5 . . G5 . . C6 . B5 . G5 . E5 . G5 .",
        "A5 . . . G5 . E5 . C5 . . . D5 . E5 .",
        "F5 . . A5 . . C6 . A5 . F5 . A5 . G5 .",
        "G5 . . . D5 . G5 . B5 . . . A5 . G5 .",
    };
    static constexpr std::array<const char *, 4> kMelodyB{
        "C6 . A5 . F5 . A5 . C6 . D6 . C6 . A5 .",
        "B5 . . G5 . . D6 . . . B5 . C6 . D6 .",
        "E6 . . . D6 . B5 . G5 . . . E5 . G5 .",
        "A5 . . . . . C6 . B5 . A5 . G5 . E5 .",
    };
    static constexpr std::array<const char *, 4> kMelodyEnd{
        "A5 . C6 . A5 . F5 . G5 . A5 . . . . .",
        "B5 . D6 . B5 . G5 . A5 . B5 . . . . .",
        "C6 . . . . . . . G5 . E5 . G5 . . .",
        "C6 . . . . . . . - . . . . . . .",
    };

    xm::Module m;
    m.title = "comp-1";
    m.channels = ChannelCount;
    // Six ticks per row at 140 BPM, with four rows to a beat.
    m.tempo = 6;
    m.bpm = 140;
    m.patterns.push_back(pattern({C, Am, F, G}, Beat::Light, nullptr));
    m.patterns.push_back(pattern({C, Am, F, G}, Beat::Full, &kMelodyA));
    m.patterns.push_back(pattern({F, G, Em, Am}, Beat::Full, &kMelodyB));
    m.patterns.push_back(pattern({F, G, C, C}, Beat::FullWithFill, &kMelodyEnd));
    // Plays the intro, A, B, A again, then the ending. restart sends the song back to order
    // position 1 on loop, so the light intro plays only once.
    m.orders = {0, 1, 2, 1, 3};
    m.restart = 1;
    m.instruments = instruments();
    return m;
}
