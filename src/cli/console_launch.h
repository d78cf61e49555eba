// The program started from a shell without its window: help, version, a
// usage error, or a conversion of many files. Needs a QCoreApplication.
#pragma once

#include "cli/launch_command.h"

namespace vexo {

// Does what `command` asks (any mode but Window) and returns the exit code.
// `french`: the user's language is French, as the window decides at start.
int RunConsoleLaunch(const LaunchCommand &command, bool french);

// Whether the window would start in French for this language name.
bool StartsInFrench(const QString &userLanguageName);

} // namespace vexo
