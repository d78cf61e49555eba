// The Help menu, the home page link and the help documents.
#include "core/about/help_links.h"
#include "core/platform/embedded_items.h"
#include "core/settings/option_file.h"
#include "ui/about/about_box.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/click_label.h"

#include <QAction>
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

using namespace vexo;

// ---------------------------------------------------------------- help menu

void MainWindow::connectHelpLinks()
{
    connect(m_engineOptionsButton, &QPushButton::clicked, this, &MainWindow::showEngineOptions);
    connect(m_engineHelpButton, &QPushButton::clicked, this, &MainWindow::showEngineDocumentation);
    connect(m_homePageLink, &ClickLabel::clicked, this, &MainWindow::homePageLinkClicked);
    m_homePageLink->installEventFilter(this);
}

void MainWindow::showEngineOptions()
{
    showHelpDocument(HelpDocumentFor(HelpDocumentId::UsageText));
}

void MainWindow::showEngineDocumentation()
{
    showHelpDocument(HelpDocumentFor(HelpDocumentId::Documentation));
}

void MainWindow::showHelpDocument(const HelpDocument &document)
{
    UserText error;
    const QString folder = m_tempDir.path(&error);
    const ExtractResult written =
        folder.isEmpty() ? ExtractResult{false, {}, error}
                         : ExtractEmbeddedItem(QString::fromLatin1(document.kind),
                                               QString::fromLatin1(document.name), folder);
    if (!written.ok) {
        showJobMessage(true, written.error.text(language()));
        return;
    }
    // Whether a viewer opens is the desktop's business, as for the result line.
    openUrl(QUrl::fromLocalFile(written.path));
}

void MainWindow::openHomePage()
{
    openUrl(QUrl(HomePageAddress(language())));
}

void MainWindow::homePageLinkClicked()
{
    openHomePage();
}

bool MainWindow::openUrl(const QUrl &url)
{
    return m_urlOpener ? m_urlOpener(url) : QDesktopServices::openUrl(url);
}

void MainWindow::pointerOnLink()
{
    // Only the style changes: the palette, and so the navy, is left alone.
    QFont font = m_homePageLink->font();
    font.setUnderline(true);
    m_homePageLink->setFont(font);
}

void MainWindow::pointerOffLink()
{
    QFont font = m_homePageLink->font();
    font.setUnderline(false);
    m_homePageLink->setFont(font);
}

void MainWindow::showAboutBox()
{
    // Shown beside this window, never modal; one already open comes forward.
    AboutBox *about = aboutBox();
    about->show();
    about->raise();
    about->activateWindow();
}
