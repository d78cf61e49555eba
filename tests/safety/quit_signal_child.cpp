// Test helper: a window that closes on the quit signals, in a program whose clean stop hangs:
// once it has said "ready" its message loop never runs again. It says "caught" when the first
// signal has come, and then waits for ever.
#include "core/platform/signal_notifier.h"
#include "ui/main_window/quit_on_signals.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

using namespace vexo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    CloseOnQuitSignals(&window);
    const auto *notifier = window.findChild<SignalNotifier *>();
    if (!notifier)
        return 2;
    std::puts("ready");
    std::fflush(stdout);
    while (!notifier->firstSignal())
        usleep(10000);
    std::puts("caught");
    std::fflush(stdout);
    for (;;)
        pause();
}
