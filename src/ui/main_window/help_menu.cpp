// The Help menu, the home page link and the help documents.
#include "ui/main_window/help_menu.h"

#include "core/about/help_links.h"
#include "core/items/embedded_items.h"
#include "core/settings/settings_model.h"
#include "ui/main_window/window_controls.h"
#include "ui/main_window/window_services.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/message_box.h"

#include <QEvent>
#include <QPushButton>
#include <QUrl>

namespace vexo {

HelpMenu::HelpMenu(WindowControls &controls, const SettingsModel &model, WindowServices &services,
                   QObject *parent)
    : QObject(parent), m_model(model), m_services(services),
      m_homePageLink(controls.control<ClickLabel>("Label6"))
{
    // The button and the menu item for a document share one lambda, so both open the same file.
    const auto usageText = [this] { showHelpDocument(HelpDocumentFor(HelpDocumentId::UsageText)); };
    const auto documentation = [this] {
        showHelpDocument(HelpDocumentFor(HelpDocumentId::Documentation));
    };
    connect(controls.control<QPushButton>("ButtonOption"), &QPushButton::clicked, this, usageText);
    connect(controls.control<QPushButton>("ButtonHelp"), &QPushButton::clicked, this,
            documentation);
    connect(controls.menuItem("FFmpegOptions1"), &QAction::triggered, this, usageText);
    connect(controls.menuItem("FFmpegDocumentation1"), &QAction::triggered, this, documentation);
    connect(controls.menuItem("HomePage1"), &QAction::triggered, this, &HelpMenu::openHomePage);
    connect(m_homePageLink, &ClickLabel::clicked, this, &HelpMenu::openHomePage);
    // The panel watches the link's mouse enter and leave events so that it can underline the link
    // while the pointer is over it.
    m_homePageLink->installEventFilter(this);
}

void HelpMenu::showHelpDocument(const HelpDocument &document)
{
    UserText error;
    // An empty path means the private folder could not be had; the reason is put into error and
    // becomes a failed result, so both kinds of failure reach the same error box.
    const QString folder = m_services.tempDir().path(&error);
    const ExtractResult written =
        folder.isEmpty() ? ExtractResult{false, {}, error}
                         : ExtractEmbeddedItem(QString::fromLatin1(document.kind),
                                               QString::fromLatin1(document.name), folder);
    // On failure nothing opens, and the error is worded in the current language.
    if (!written.ok) {
        ShowErrorMessage(m_services.window(), written.error.text(m_model.language()));
        return;
    }
    // Whether a viewer opens is the desktop's business, as for the result line.
    m_services.openUrl(QUrl::fromLocalFile(written.path));
}

void HelpMenu::openHomePage()
{
    // The address is picked by the language in use at the moment of the click.
    m_services.openUrl(QUrl(HomePageAddress(m_model.language())));
}

bool HelpMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_homePageLink && event->type() == QEvent::Enter)
        underlineLink(true);
    else if (watched == m_homePageLink && event->type() == QEvent::Leave)
        underlineLink(false);
    // Events are never consumed here, so the link still receives them, its clicks included.
    return QObject::eventFilter(watched, event);
}

void HelpMenu::underlineLink(bool underlined)
{
    // Only the style changes: the palette, and so the navy, is left alone.
    QFont font = m_homePageLink->font();
    // Works on a copy of the font, changing only the underline, then sets it back.
    font.setUnderline(underlined);
    m_homePageLink->setFont(font);
}

} // namespace vexo
