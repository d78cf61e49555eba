/*
 * Linearises each sRGB channel, weights the three into a luminance, and compares two luminances
 * with 0.05 added to each; black or white text is picked by that ratio.
 */
#include "core/look/contrast.h"

#include <algorithm>
#include <cmath>

namespace vexo {

namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(Rgb c)
{
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double ContrastRatio(Rgb a, Rgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb TextColourFor(Rgb background)
{
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    // Ties go to black. On grey 128 (luminance about 0.216), black gives about 5.3 and white about
    // 3.9, so black is chosen.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

} // namespace vexo
