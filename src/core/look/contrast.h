// How readable a text colour is on a background, as the web's accessibility
// guidelines measure it, and the plain text colour that reads best on a
// background the program fixes.
#pragma once

namespace vexo {

struct Rgb
{
    int red = 0, green = 0, blue = 0; // 0 to 255
    bool operator==(const Rgb &) const = default;
};

// The relative luminance of `c`, from 0 (black) to 1 (white).
double RelativeLuminance(Rgb c);

// From 1 (the same colour) to 21 (black on white), whichever is lighter.
double ContrastRatio(Rgb a, Rgb b);

// Black or white, whichever contrasts more with `background`.
Rgb TextColourFor(Rgb background);

// The least ratio ordinary text needs.
inline constexpr double kTextContrast = 4.5;

} // namespace vexo
