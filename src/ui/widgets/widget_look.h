// The few look rules the windows share: text and background colours set
// through the palette, and the font helper.
#pragma once

#include "ui/widgets/fonts.h"

#include <QColor>

class QWidget;

namespace vexo {

void SetTextColour(QWidget *w, const QColor &colour);

// Also makes the widget fill its background.
void SetBackground(QWidget *w, const QColor &colour);

} // namespace vexo
