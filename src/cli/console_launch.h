// The program started from a shell without its window: help, version, a
// usage error, or a conversion of many files. Needs a QCoreApplication.
#pragma once

#include "cli/launch_command.h"

namespace vexo {

inline constexpr int kExitUsage = 2;

// Does what `command` asks (any mode but Window) and returns the exit code.
// `language`: the user's, as the window takes it at start (StartLanguage).
int RunConsoleLaunch(const LaunchCommand &command, Language language);

} // namespace vexo
