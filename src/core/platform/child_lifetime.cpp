/*
 * Ties each started child's life to this process: the parent's pid is read before the fork and
 * checked by the child afterwards.
 */
#include "core/platform/child_lifetime.h"

#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace vexo {

void EndWithParent(QProcess &process)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] { EndWithParentInChild(parent); });
}

void EndWithParentInChild(pid_t parent) noexcept
{
    // The parent is checked only after the request, so a parent that died between fork and prctl
    // is still caught.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
        ::_exit(127);
}

} // namespace vexo
