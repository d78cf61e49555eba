/*
 * Both helpers copy the widget's palette, change only some colour roles and set it back, so
 * untouched roles keep their values. SetBackground derives its caption colour through
 * TextColourFor from the background's red, green and blue.
 */
#include "ui/widgets/widget_look.h"

#include "core/look/contrast.h"

#include <QPalette>
#include <QWidget>

namespace vexo {

void SetTextColour(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    pal.setColor(QPalette::ButtonText, colour);
    w->setPalette(pal);
}

void SetBackground(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    const Rgb text = TextColourFor({colour.red(), colour.green(), colour.blue()});
    pal.setColor(QPalette::WindowText, QColor(text.red, text.green, text.blue));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace vexo
