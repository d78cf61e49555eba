// The few look rules the windows share: the sans-serif at a pixel size, and
// text and background colours set through the palette.
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The desktop's sans-serif in a semi-condensed cut: the captions were
// measured for a narrower face than today's desktop fonts.
QFont sansFont(int pixels, bool bold = false);

void setTextColour(QWidget *w, const QColor &colour);

// Also makes the widget fill its background.
void setBackground(QWidget *w, const QColor &colour);
