#include "core/about/fire_animation.h"

#include <algorithm>
#include <memory>
#include <random>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace vexo {
#endif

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

FireBitmap::FireBitmap()
    : m_bits(std::size_t(kBytesPerLine) * kSize, 0), m_columns(std::size_t(kLanes) * kSize, 0),
      m_burnt(std::size_t(kLanes) * kSize, 0)
{}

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
    burn();
}

#if defined(__SSE2__)

namespace {

// Transposes a 16 x 16 block of bytes: four rounds of interleaving row i with
// row i + 8 turn rows into columns.
inline void transpose16(__m128i (&r)[16])
{
#pragma GCC unroll 4
    for (int round = 0; round < 4; ++round) {
        __m128i t[16];
#pragma GCC unroll 8
        for (std::size_t i = 0; i < 8; ++i) {
            t[2 * i] = _mm_unpacklo_epi8(r[i], r[i + 8]);
            t[2 * i + 1] = _mm_unpackhi_epi8(r[i], r[i + 8]);
        }
#pragma GCC unroll 16
        for (std::size_t i = 0; i < 16; ++i)
            r[i] = t[i];
    }
}

inline __m128i load16(const uchar *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

inline void store16(uchar *p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}

} // namespace

// Each row reads only its own left neighbour already burnt; everything else it
// reads (itself, its right neighbour, the two rows below) is still unburnt.
// So the rows are independent: the band is turned on its side, 16 rows burn
// side by side in one register walking from left to right, and the result is
// turned back. Exactly the row-by-row result, about eight times faster.
void FireBitmap::burn()
{
    constexpr int rows = kFuelTop - kBurnTop; // 119 burning rows
    constexpr int band = kSize - kBurnTop;    // and the two fuel rows under them
    static const std::array<uchar, kBytesPerLine> kNoRow{};
    uchar *columns = m_columns.data();
    uchar *burnt = m_burnt.data();

    // Lanes past the band's last 16 stay zero from the start: nothing writes them.
    for (int j0 = 0; j0 < band; j0 += 16) {
        std::array<const uchar *, 16> from;
        for (std::size_t i = 0; i < 16; ++i) {
            const int j = j0 + int(i);
            from[i] = j < band ? bits() + index(0, kBurnTop + j) : kNoRow.data();
        }
        for (int x0 = 0; x0 + 16 <= kSize; x0 += 16) {
            __m128i r[16];
            for (std::size_t i = 0; i < 16; ++i)
                r[i] = load16(from[i] + x0);
            transpose16(r);
            for (std::size_t i = 0; i < 16; ++i)
                store16(columns + (x0 + int(i)) * kLanes + j0, r[i]);
        }
        for (std::size_t i = 0; i < 16; ++i)
            columns[(kSize - 1) * kLanes + j0 + int(i)] = from[i][kSize - 1];
    }

    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const auto low = [zero](__m128i v) { return _mm_unpacklo_epi8(v, zero); };
    const auto high = [zero](__m128i v) { return _mm_unpackhi_epi8(v, zero); };
    for (int j0 = 0; j0 < rows; j0 += 16) {
        // Lane j is row j0 + j: "a" reads that row, "b" the row below, "c" the
        // one below that. Sums run in 16 bits, eight lanes to a half.
        const auto column = [columns, j0](int x, int below) {
            return load16(columns + x * kLanes + j0 + below);
        };
        __m128i t = column(0, 0);
        store16(burnt + j0, t); // column 0 is never written
        __m128i qLo = low(t), qHi = high(t);
        t = column(1, 0);
        __m128i aLo = low(t), aHi = high(t);
        t = column(1, 2);
        __m128i cLo = low(t), cHi = high(t);
        __m128i u = column(0, 1), w = column(0, 2);
        // v is b + c of one column; the sum takes it left and right of x.
        __m128i vLeftLo = _mm_add_epi16(low(u), low(w)), vLeftHi = _mm_add_epi16(high(u), high(w));
        u = column(1, 1);
        __m128i vLo = _mm_add_epi16(low(u), cLo), vHi = _mm_add_epi16(high(u), cHi);
        for (int x = 1; x < kSize - 1; ++x) {
            const __m128i a = column(x + 1, 0), b = column(x + 1, 1), c = column(x + 1, 2);
            const __m128i aRightLo = low(a), aRightHi = high(a);
            const __m128i cRightLo = low(c), cRightHi = high(c);
            const __m128i vRightLo = _mm_add_epi16(low(b), cRightLo);
            const __m128i vRightHi = _mm_add_epi16(high(b), cRightHi);
            // The seven unburnt pixels, then the burnt left neighbour.
            const __m128i sumLo = _mm_add_epi16(
                _mm_add_epi16(_mm_add_epi16(aLo, aRightLo), _mm_add_epi16(vLeftLo, vRightLo)), cLo);
            const __m128i sumHi = _mm_add_epi16(
                _mm_add_epi16(_mm_add_epi16(aHi, aRightHi), _mm_add_epi16(vLeftHi, vRightHi)), cHi);
            qLo = _mm_max_epi16(_mm_sub_epi16(_mm_srli_epi16(_mm_add_epi16(sumLo, qLo), 3), one),
                                zero);
            qHi = _mm_max_epi16(_mm_sub_epi16(_mm_srli_epi16(_mm_add_epi16(sumHi, qHi), 3), one),
                                zero);
            store16(burnt + x * kLanes + j0, _mm_packus_epi16(qLo, qHi));
            aLo = aRightLo;
            aHi = aRightHi;
            cLo = cRightLo;
            cHi = cRightHi;
            vLeftLo = vLo;
            vLeftHi = vHi;
            vLo = vRightLo;
            vHi = vRightHi;
        }
    }

    // Back on its feet: columns 0 to 399 of the burning rows (column 0 as it
    // was); column 400 and the fuel rows stay untouched.
    for (int j0 = 0; j0 < rows; j0 += 16) {
        for (int x0 = 0; x0 + 16 <= kSize; x0 += 16) {
            __m128i r[16];
            for (std::size_t i = 0; i < 16; ++i)
                r[i] = load16(burnt + (x0 + int(i)) * kLanes + j0);
            transpose16(r);
            for (int i = 0; i < 16 && j0 + i < rows; ++i)
                store16(bits() + index(x0, kBurnTop + j0 + i), r[i]);
        }
    }
}

#else

void FireBitmap::burn()
{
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

#endif

int NextStripLeft(int left)
{
    --left;
    return left == kStripWrapLeft ? kStripStartLeft : left;
}

} // namespace vexo
