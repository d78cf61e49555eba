// Turns the option text of a job into the argument words of the child process.
// No shell is involved, so a file name can never add an option or a command.
#pragma once

#include <QString>
#include <QStringList>

namespace vexo {

// Splits at blanks; a double-quoted run stays part of one word and loses its
// quotes, as on the command line the option text imitates. "" gives an empty word.
QStringList SplitCommandWords(const QString &text);

} // namespace vexo
