// The steps of a window start, timed for bench/startup.sh: with the
// environment variable VEXO_STARTUP_TIMES set, each marked step prints its
// time since main() began and since the step before to standard error. Set
// to the launch time in nanoseconds since the epoch (`date +%s%N`), it also
// tells how long the system took to load the program before main().
#pragma once

namespace vexo {

// Called first thing in main(); reads the variable once.
void StartStartupClock();
// Prints "startup: <step> <ms since main> (+<ms since the step before>)" and the
// processor time the process has used since it was started, when timing.
void MarkStartupStep(const char *step);

} // namespace vexo
