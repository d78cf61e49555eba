// The painters of the main window's pictures. They run when the program is
// built (paint_artwork), whose output the program carries (artwork.h), and
// in the tests; a start paints nothing.
#pragma once

#include <QImage>
#include <array>

namespace vexo {

namespace artwork::painting {

QImage Banner(); // Image1, 362 x 167
// ImageBack, 302 x 511. Plain red 252, green 252, blue 255 inside the cover
// panels' rectangles (8,72 292x89; 10,224 292x113; 8,376 292x129 in its own
// coordinates), so a panel in front leaves no seam; decoration lies outside.
QImage OptionsBackground();
QImage EncodeButton();  // Image2, 36 x 40
QImage ProgressTrack(); // Image3, 174 x 11
QImage PlayIcon();      // ImagePlay, 13 x 18
QImage SaveIcon();      // ImageSave, 22 x 21
QImage OpenIcon();      // ImageOpen, 22 x 21
QImage DropArrow();     // Image4, 9 x 19

struct PaintedPicture
{
    const char *name; // as artwork.h names it
    QImage (*paint)();
};
// Every picture above, each once.
const std::array<PaintedPicture, 8> &Pictures();

} // namespace artwork::painting

} // namespace vexo
