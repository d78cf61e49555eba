// The program's one sans-serif, for controls and for painted pictures.
#pragma once

#include <QFont>

namespace vexo {

enum class FontUse
{
    // The desktop's sans-serif in a semi-condensed cut: the captions were
    // measured for a narrower face than today's desktop fonts.
    Controls,
    // One fixed face, so that painted pictures come out alike on every desktop.
    Pictures,
};

QFont SansFont(int pixels, bool bold = false, FontUse use = FontUse::Controls);

} // namespace vexo
