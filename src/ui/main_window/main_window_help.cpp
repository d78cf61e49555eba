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

void TForm1::connectHelpLinks()
{
    connect(ButtonOption, &QPushButton::clicked, this, &TForm1::ButtonOptionClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &TForm1::ButtonHelpClick);
    connect(Label6, &ClickLabel::clicked, this, &TForm1::Label6Click);
    Label6->installEventFilter(this);
}

void TForm1::ButtonOptionClick()
{
    showHelpDocument(HelpDocumentFor(HelpDocumentId::UsageText));
}

void TForm1::ButtonHelpClick()
{
    showHelpDocument(HelpDocumentFor(HelpDocumentId::Documentation));
}

void TForm1::showHelpDocument(const HelpDocument &document)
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

void TForm1::HomePage1Click()
{
    openUrl(QUrl(HomePageAddress(language())));
}

void TForm1::Label6Click()
{
    HomePage1Click();
}

bool TForm1::openUrl(const QUrl &url)
{
    return m_urlOpener ? m_urlOpener(url) : QDesktopServices::openUrl(url);
}

void TForm1::Label6MouseEnter()
{
    // Only the style changes: the palette, and so the navy, is left alone.
    QFont font = Label6->font();
    font.setUnderline(true);
    Label6->setFont(font);
}

void TForm1::Label6MouseLeave()
{
    QFont font = Label6->font();
    font.setUnderline(false);
    Label6->setFont(font);
}

void TForm1::AboutVexoVOVOzezeze1Click()
{
    // Shown beside this window, never modal; one already open comes forward.
    TForm2 *about = aboutBox();
    about->show();
    about->raise();
    about->activateWindow();
}
