// The pictures of the main window, painted in code so they are reproducible
// and carry nothing copied from elsewhere. Each returns a pixmap of exactly
// the size its control has on the window.
#pragma once

#include <QPixmap>

namespace artwork {

QPixmap banner();            // Image1, 362 x 167
QPixmap optionsBackground(); // ImageBack, 302 x 511
QPixmap encodeButton();      // Image2, 36 x 40
QPixmap progressTrack();     // Image3, 174 x 11
QPixmap playIcon();          // ImagePlay, 13 x 18
QPixmap saveIcon();          // ImageSave, 22 x 21
QPixmap openIcon();          // ImageOpen, 22 x 21
QPixmap dropArrow();         // Image4, 9 x 19

} // namespace artwork
