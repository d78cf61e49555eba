/*
 * Builds the editor as a fixed 478 by 194 tool window with the program's title.
 */
#include "web/html_code_editor.h"

TForm3::TForm3(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Vexo VOV Ozezeze - HTML Code Editor"));
    setFixedSize(478, 194);
}
