// The few look rules the windows share: text and background colours set
// through the palette, and the font helper.
#pragma once

#include "ui/widgets/fonts.h"

#include <QColor>

class QWidget;

namespace vexo {

void SetTextColour(QWidget *w, const QColor &colour);

// Also makes the widget fill its background, and gives it (and what it
// holds) the plain caption colour that reads on it, whatever the desktop's
// colour scheme; a text colour set afterwards stays. Fields and buttons
// inside keep their own background and text from the palette.
void SetBackground(QWidget *w, const QColor &colour);

} // namespace vexo
