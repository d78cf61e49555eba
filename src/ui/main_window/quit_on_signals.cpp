#include "ui/main_window/quit_on_signals.h"

#include "core/platform/quit_signals.h"

#include <QCoreApplication>
#include <QWidget>

namespace vexo {

void CloseOnQuitSignals(QWidget *window)
{
    auto *catcher = new QuitSignals(window);
    QObject::connect(catcher, &QuitSignals::received, window, [window] {
        window->close();
        // Also leaves the loops of a running job or an open dialog at once.
        QCoreApplication::quit();
    });
}

} // namespace vexo
