// The About box's two pictures, painted in code so they are reproducible
// and carry nothing copied from elsewhere.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace vexo {

namespace artwork {

// Image2's still picture, 389 x 303: the product's title card over a night sky.
QImage AboutPicture();

// Image3's credits strip, 1900 x 13: one line of green letters outlined in
// black on the red ground, in a handful of flat colours without blending.
QImage CreditsStrip();
QString CreditsLine();
inline constexpr QColor kStripGround{255, 0, 0};

} // namespace artwork

} // namespace vexo
