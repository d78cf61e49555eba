/*
 * Creates the services with the desktop dialog chooser, and opens addresses through the set
 * opener, else the desktop.
 */
#include "ui/main_window/window_services.h"

#include <QDesktopServices>
#include <QUrl>

namespace vexo {

WindowServices::WindowServices(QWidget *window)
    : m_window(window), m_chooser(std::make_unique<QtDialogChooser>())
{}

bool WindowServices::openUrl(const QUrl &url) const
{
    return m_urlOpener ? m_urlOpener(url) : QDesktopServices::openUrl(url);
}

} // namespace vexo
