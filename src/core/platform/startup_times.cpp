#include "core/platform/startup_times.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace vexo {

namespace {

QElapsedTimer s_clock;
qint64 s_lastNs = 0;
double s_lastCpuMs = 0;

// On a busy machine the wall time also holds other processes' turns; the
// process's own processor time does not.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

void StartStartupClock()
{
    const QByteArray value = qgetenv("VEXO_STARTUP_TIMES");
    if (value.isEmpty())
        return;
    s_clock.start();
    s_lastCpuMs = processCpuMs();
    bool isTime = false;
    const qint64 launchNs = value.toLongLong(&isTime);
    // A bare flag ("1") is no time; a launch time lies in the recent past.
    if (isTime && launchNs > 1'000'000'000'000'000'000LL) {
        const qint64 nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        std::fprintf(stderr, "startup: before main %.1f ms\n", double(nowNs - launchNs) / 1e6);
    }
}

void MarkStartupStep(const char *step)
{
    if (!s_clock.isValid())
        return;
    const qint64 ns = s_clock.nsecsElapsed();
    const double cpuMs = processCpuMs();
    std::fprintf(stderr, "startup: %-22s %7.1f ms (+%.1f)   processor %6.1f ms (+%.1f)\n", step,
                 double(ns) / 1e6, double(ns - s_lastNs) / 1e6, cpuMs, cpuMs - s_lastCpuMs);
    s_lastNs = ns;
    s_lastCpuMs = cpuMs;
}

} // namespace vexo
