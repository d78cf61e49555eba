/*
 * Collapses each line feed plus carriage return pair into one line feed.
 */
#include "core/lang/line_breaks.h"

namespace vexo {

QString ShownLineBreaks(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return shown;
}

} // namespace vexo
