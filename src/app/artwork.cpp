/*
 * Each picture is a solid-coloured pixmap of its control's exact size, made by one helper that
 * allocates and fills it; nothing is cached, so every call builds a new pixmap.
 */
#include "app/artwork.h"

#include <QPainter>

namespace {

QPixmap filled(int w, int h, QColor c)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

} // namespace

namespace artwork {

QPixmap banner() { return filled(362, 167, QColor(40, 60, 140)); }
QPixmap optionsBackground() { return filled(302, 511, QColor(252, 252, 255)); }
QPixmap encodeButton() { return filled(36, 40, QColor(40, 60, 140)); }
QPixmap progressTrack() { return filled(174, 11, QColor(235, 235, 245)); }
QPixmap playIcon() { return filled(13, 18, QColor(0, 150, 0)); }
QPixmap saveIcon() { return filled(22, 21, QColor(40, 60, 140)); }
QPixmap openIcon() { return filled(22, 21, QColor(40, 60, 140)); }
QPixmap dropArrow() { return filled(9, 19, QColor(200, 200, 200)); }

} // namespace artwork
