#include "ui/main_window/quit_on_signals.h"

#include "core/platform/signal_notifier.h"

#include <QCoreApplication>
#include <QWidget>
#include <csignal>
#include <cstdio>

namespace vexo {

void CloseOnQuitSignals(QWidget *window)
{
    auto *notifier = new SignalNotifier(window);
    // A second signal of a kind ends the program at once, for a user who insists; a child
    // about to start a tool must not close the window.
    const auto failure =
        notifier->start({SIGTERM, SIGHUP, SIGINT}, {.resetAfterFirst = true, .forkGuard = true});
    if (failure) {
        // The window still works; only shutdown and Ctrl+C will not stop a job cleanly.
        std::fprintf(stderr, "vexo: cannot catch the quit signals: %s\n", failure->text().c_str());
        delete notifier;
        return;
    }
    QObject::connect(notifier, &SignalNotifier::received, window, [window] {
        window->close();
        // Also leaves the loop of an open dialog at once.
        QCoreApplication::quit();
    });
}

} // namespace vexo
