// What the parts of the main window share besides its controls: the window
// that parents their dialogs and message boxes, the dialogs themselves, the
// desktop that opens files and addresses, and the private folder that the
// tools and help documents are written to.
#pragma once

#include "core/temp/private_folder.h"
#include "ui/widgets/dialog_chooser.h"

#include <functional>
#include <memory>

class QUrl;
class QWidget;

namespace vexo {

class WindowServices
{
public:
    explicit WindowServices(QWidget *window);

    QWidget *window() const { return m_window; }

    DialogChooser &chooser() { return *m_chooser; }
    void setChooser(std::unique_ptr<DialogChooser> chooser) { m_chooser = std::move(chooser); }

    // Unset: QDesktopServices::openUrl.
    using UrlOpener = std::function<bool(const QUrl &)>;
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    bool openUrl(const QUrl &url) const;

    PrivateFolder &tempDir() { return m_tempDir; }

private:
    QWidget *m_window;
    std::unique_ptr<DialogChooser> m_chooser;
    UrlOpener m_urlOpener;
    PrivateFolder m_tempDir;
};

} // namespace vexo
