// The pictures of the main window, painted in code so they are reproducible
// and carry nothing copied from elsewhere (artwork_painting.h). They are
// painted when the program is built and carried in it as pixels, so that a
// start only points at them. Each returns a pixmap of exactly the size its
// control has on the window.
#pragma once

#include <QPixmap>

namespace vexo {

namespace artwork {

QPixmap Banner(); // Image1, 362 x 167
// ImageBack, 302 x 511. Plain red 252, green 252, blue 255 inside the cover
// panels' rectangles (8,72 292x89; 10,224 292x113; 8,376 292x129 in its own
// coordinates), so a panel in front leaves no seam; decoration lies outside.
QPixmap OptionsBackground();
QPixmap EncodeButton();  // Image2, 36 x 40
QPixmap ProgressTrack(); // Image3, 174 x 11
QPixmap PlayIcon();      // ImagePlay, 13 x 18
QPixmap SaveIcon();      // ImageSave, 22 x 21
QPixmap OpenIcon();      // ImageOpen, 22 x 21
QPixmap DropArrow();     // Image4, 9 x 19

} // namespace artwork

} // namespace vexo
