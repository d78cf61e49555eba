/*
 * Sets up the About window as a fixed 388 by 389 tool window whose background is filled black.
 */
#include "about/about_box.h"

TForm2::TForm2(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About Vexo VOV Ozezeze 2.6..."));
    setFixedSize(388, 389);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
}
