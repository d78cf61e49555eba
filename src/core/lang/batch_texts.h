// Every text the command-line conversion prints, in French and English. The
// terminal follows the window's language rule, so each text exists in both.
#pragma once

#include <QString>

namespace vexo {

enum class BatchText
{
    Usage,                // the whole --help text
    TryHelp,              // the line after a usage error
    UnknownOption,        // %1 the option
    MissingValue,         // %1 the option
    ConvertOnly,          // %1 the option, given without --convert
    UnknownPreset,        // %1 the name
    NoFiles,              //
    UnreadableOptionFile, // %1 the file, %2 why
    BadColour,            // %1 the file, %2 the loader's message
    NoOutputFolder,       // %1 the folder
    Collision,            // %1 first input, %2 second input, %3 the output
    OutputIsInput,        // %1 the input, %2 the output that is another input
    Converted,            // %1 the output, %2 its size
    Skipped,              // %1 the output that exists
    Failed,               // %1 why
    NoSuchFile,           //
    IsFolder,             //
    Stopped,              //
    NotDone,              //
    Summary,              // %1 converted, %2 skipped, %3 failed
    SummaryNotDone,       // %1 files not done, appended to the summary
    TotalTime,            // %1 m:ss, ends the summary
};

// The text in the language asked for; arguments are filled by the caller.
QString BatchTextOf(BatchText text, bool french);

} // namespace vexo
