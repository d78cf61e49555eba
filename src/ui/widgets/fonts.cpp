/*
 * Builds the program's sans-serif at a pixel size: the desktop's general font semi-condensed for
 * controls, or one named face for pictures.
 */
#include "ui/widgets/fonts.h"

#include <QFontDatabase>

namespace vexo {

QFont SansFont(int pixels, bool bold, FontUse use)
{
    QFont font = use == FontUse::Controls ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                          : QFont(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    if (use == FontUse::Controls)
        font.setStretch(QFont::SemiCondensed);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace vexo
