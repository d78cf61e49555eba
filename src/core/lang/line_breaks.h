// The system's two-line texts break with a line feed followed by a carriage
// return. Widgets here draw that carriage return as a blank (an indented
// second line) or as a second break (an empty line), so a text is shown with
// one line feed in its place; the text itself is kept as written.
#pragma once

#include <QString>

namespace vexo {

// `text` as shown: every line feed + carriage return pair becomes one line feed.
QString ShownLineBreaks(const QString &text);

} // namespace vexo
