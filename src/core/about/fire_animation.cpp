#include "core/about/fire_animation.h"

#include <algorithm>
#include <memory>
#include <random>

namespace {

struct PaletteRamp
{
    int first; // entries first .. first + 23 climb from 0 to 255, later ones stay at 255
    int channel;
};

constexpr int kRampLength = 24;
constexpr std::array<PaletteRamp, 3> kRamps{{{8, 0}, {32, 1}, {56, 2}}};

} // namespace

FirePaletteTable BuildFirePalette()
{
    FirePaletteTable palette{};
    for (int i = 0; i < int(palette.size()); ++i) {
        std::array<int, 3> rgb{0, 0, 0};
        for (const PaletteRamp &ramp : kRamps) {
            if (i >= ramp.first + kRampLength)
                rgb[std::size_t(ramp.channel)] = 255;
            else if (i >= ramp.first)
                rgb[std::size_t(ramp.channel)] = (i - ramp.first) * 255 / (kRampLength - 1);
        }
        palette[std::size_t(i)] = {quint8(rgb[0]), quint8(rgb[1]), quint8(rgb[2]), 0};
    }
    return palette;
}

FireRandom SeededFireRandom(quint64 seed)
{
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return
        [engine](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(*engine); };
}

FireBitmap::FireBitmap() : m_bits(std::size_t(kBytesPerLine) * kSize, 0) {}

void FireBitmap::clear()
{
    std::fill(m_bits.begin(), m_bits.end(), uchar(0));
}

void FireBitmap::step(const FireRandom &random)
{
    for (int i = 0; i < kFuelSparks; ++i) {
        const int x = random(kSize - 1);
        setPixel(x, kSize - 1, random(2) ? 255 : 0);
        setPixel(x, kFuelTop, random(2) ? 255 : 0);
    }
    for (int y = kBurnTop; y < kFuelTop; ++y) {
        uchar *row = bits() + index(0, y);
        const uchar *below = row + kBytesPerLine;
        const uchar *twoBelow = below + kBytesPerLine;
        for (int x = 1; x < kSize - 1; ++x) {
            // The pixel straight below stays out of the sum.
            const int sum = row[x - 1] + row[x] + row[x + 1] + below[x - 1] + below[x + 1] +
                            twoBelow[x - 1] + twoBelow[x] + twoBelow[x + 1];
            const int mean = sum / 8;
            row[x] = uchar(mean == 0 ? 0 : mean - 1);
        }
    }
}

int NextStripLeft(int left)
{
    --left;
    return left == kStripWrapLeft ? kStripStartLeft : left;
}
