// The About box's moving parts without widgets: the fire's 256-colour
// palette, its 8-bit bitmap and one burning step, and the credits strip's
// next position.
#pragma once

#include <QtGlobal>
#include <array>
#include <functional>
#include <vector>

namespace vexo {

struct FirePaletteEntry
{
    quint8 red;
    quint8 green;
    quint8 blue;
    quint8 flags;
};

// Black, then ramps to red, yellow and white; white from entry 80 up.
using FirePaletteTable = std::array<FirePaletteEntry, 256>;
FirePaletteTable BuildFirePalette();

// Draws a whole number from 0 to bound - 1. The fire asks it for fuel
// columns and coin flips; tests hand in a script of their own.
using FireRandom = std::function<int(int bound)>;
FireRandom SeededFireRandom(quint64 seed);

// 401 x 401 palette indices, row 0 on top. Rows 399 and 400 are fuel, rows
// 280 to 398 burn; the rows above and columns 0 and 400 are never written.
class FireBitmap
{
public:
    static constexpr int kSize = 401;
    // Rows start on 32-bit boundaries so an 8-bit QImage can show the bits in place.
    static constexpr int kBytesPerLine = 404;
    static constexpr int kBurnTop = 280;
    static constexpr int kFuelTop = 399;
    static constexpr int kFuelSparks = 40;

    FireBitmap(); // all black

    quint8 pixel(int x, int y) const { return m_bits[index(x, y)]; }
    void setPixel(int x, int y, quint8 value) { m_bits[index(x, y)] = value; }
    uchar *bits() { return m_bits.data(); }
    const uchar *bits() const { return m_bits.data(); }
    void clear();

    // Scatters fuel, then burns row by row in place: each pixel becomes the
    // sum of its eight neighbours around and two rows below, over 8, less 1.
    void step(const FireRandom &random);

private:
    static std::size_t index(int x, int y) { return std::size_t(y) * kBytesPerLine + x; }
    // The burning rows in order, each from its own burnt left neighbour and
    // the unburnt rest.
    void burn();
    // Room for the band turned on its side: one column of the bitmap per
    // line, one byte per band row (121, padded for 16-byte loads).
    static constexpr int kLanes = 144;

    std::vector<uchar> m_bits;
    std::vector<uchar> m_columns;
    std::vector<uchar> m_burnt;
};

// Timer1's interval. The box asks for ticks as fast as the system's timer
// gives them; the system it was made on gave 64 a second (1/64 s, 15.6 ms),
// and two steps a tick at that pace is the fire's look. Qt's timers deliver
// what is asked, so the pace is asked for.
inline constexpr int kFireTickMs = 16;

// The credits strip scrolls left one pixel a tick and starts over from the
// right once it has run its full course.
constexpr int kStripStartLeft = 392;
constexpr int kStripWrapLeft = -1920;
int NextStripLeft(int left);

} // namespace vexo
