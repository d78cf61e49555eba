// Children that do not outlive the window: when the program ends in any way,
// even killed outright, the tools it started are told to stop.
#pragma once

#include <sys/types.h>

class QProcess;

namespace vexo {

// Every child `process` starts from now on receives SIGTERM when this
// process ends. Must be called from the thread that starts the children:
// the kernel ties the signal to the thread that forked.
void EndWithParent(QProcess &process);

// The child's side, run after fork and before exec: asks for SIGTERM at the
// parent's death, and ends at once when `parent` has already gone, since
// then no signal would ever come. Async-signal-safe.
void EndWithParentInChild(pid_t parent) noexcept;

} // namespace vexo
