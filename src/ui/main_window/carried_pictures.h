// The main window's pictures as paint_artwork painted them at build time:
// premultiplied ARGB pixels, one 32-bit word each, row after row.
#pragma once

#include <QtGlobal>
#include <array>

namespace vexo::artwork {

struct CarriedPicture
{
    const char *name;
    int width;
    int height;
    const quint32 *pixels;
};

// Defined in the source that paint_artwork writes.
extern const std::array<CarriedPicture, 8> kCarriedPictures;

} // namespace vexo::artwork
