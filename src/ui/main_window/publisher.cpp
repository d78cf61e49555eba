// The FLV Player menu: the HTML code editor, player export and the HTML page.
#include "ui/main_window/publisher.h"

#include "core/platform/embedded_items.h"
#include "core/settings/settings_model.h"
#include "core/web/player_export.h"
#include "ui/main_window/file_name_fields.h"
#include "ui/main_window/window_controls.h"
#include "ui/main_window/window_services.h"
#include "ui/web/html_code_editor.h"
#include "ui/widgets/message_box.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vexo {

// ------------------------------------------------------ player and page export

namespace {

// What an export ends with: an error, a confirmation, or neither (cancelled).
struct ExportOutcome
{
    UserText error;
    QString message;
};

ExportOutcome playerIntoChosenFolder(DialogChooser &chooser, QWidget *parent, EmbedPlayer player,
                                     bool french)
{
    const std::optional<QString> chosen = chooser.chooseFolder(parent, ChooseFolderPrompt(french));
    if (!chosen || chosen->isEmpty())
        return {};
    const QString folder = FolderWithSlash(*chosen);
    const ExtractResult written =
        ExtractEmbeddedItem(QLatin1String(kPlayerItemKind), PlayerItemName(player), folder);
    if (!written.ok)
        return {written.error, {}};
    return {{}, PlayerExtractedMessage(french, folder)};
}

ExportOutcome pageNextToVideo(HtmlCodeEditor *editor, const QString &outputPath, EmbedPlayer player,
                              bool french)
{
    if (!editor)
        return {};
    // The editor builds the code from the main window's values; the page
    // takes it from the clipboard, where it stays afterwards.
    if (player == EmbedPlayer::Player2)
        editor->choosePlayer2();
    else
        editor->choosePlayer1();
    editor->copyToClipboard();
    const QByteArray page = PageText(QGuiApplication::clipboard()->text());

    // The player first: when it cannot be written, no page is.
    const QString folder = OutputFolderPart(outputPath);
    const ExtractResult written =
        ExtractEmbeddedItem(QLatin1String(kPlayerItemKind), PlayerItemName(player), folder);
    if (!written.ok)
        return {written.error, {}};
    const PageWriteResult pageWritten = WritePageFile(PageFileName(outputPath), page);
    if (!pageWritten.ok)
        return {pageWritten.error, {}};
    return {{}, PageExtractedMessage(french, folder)};
}

} // namespace

Publisher::Publisher(WindowControls &controls, SettingsModel &model, WindowServices &services,
                     const FileNameFields &names, EditorSource editor, QObject *parent)
    : QObject(parent), m_model(model), m_services(services), m_names(names),
      m_editor(std::move(editor)), m_pageForPlayer1Item(controls.menuItem("ForPlayer1")),
      m_pageForPlayer2Item(controls.menuItem("ForPlayer2"))
{
    connect(controls.menuItem("HTMLCode1"), &QAction::triggered, this,
            &Publisher::showHtmlCodeEditor);
    connect(controls.menuItem("Player1"), &QAction::triggered, this,
            [this] { exportPlayer(EmbedPlayer::Player1); });
    connect(controls.menuItem("Player2"), &QAction::triggered, this,
            [this] { exportPlayer(EmbedPlayer::Player2); });
    connect(m_pageForPlayer1Item, &QAction::triggered, this,
            [this] { writePage(EmbedPlayer::Player1); });
    connect(m_pageForPlayer2Item, &QAction::triggered, this,
            [this] { writePage(EmbedPlayer::Player2); });
    setResultFile({});
}

void Publisher::attachEditor(HtmlCodeEditor *editor)
{
    editor->setMainWindowValues(
        [this] { return m_model.settings().VideoSize; },
        [this] { return m_pageVideo.isEmpty() ? m_names.outputName() : m_pageVideo; });
}

void Publisher::setResultFile(const QString &file)
{
    m_resultFile = file;
    m_pageForPlayer1Item->setEnabled(!file.isEmpty());
    m_pageForPlayer2Item->setEnabled(!file.isEmpty());
}

void Publisher::showHtmlCodeEditor()
{
    HtmlCodeEditor *editor = m_editor();
    // Shown without blocking this window, then always on Player 1.
    editor->show();
    editor->raise();
    editor->activateWindow();
    editor->choosePlayer1();
}

void Publisher::exportPlayer(EmbedPlayer player)
{
    const bool french = m_model.french();
    const ExportOutcome done =
        playerIntoChosenFolder(m_services.chooser(), m_services.window(), player, french);
    if (!done.error.isEmpty())
        ShowErrorMessage(m_services.window(), done.error.text(french));
    else if (!done.message.isEmpty())
        ShowPlainMessage(m_services.window(), done.message);
}

void Publisher::writePage(EmbedPlayer player)
{
    const bool french = m_model.french();
    // The page is for the video the result line names, whatever was typed since.
    m_pageVideo = m_resultFile.isEmpty() ? m_names.outputName() : m_resultFile;
    const ExportOutcome done = pageNextToVideo(m_editor(), m_pageVideo, player, french);
    m_pageVideo.clear();
    if (!done.error.isEmpty())
        ShowErrorMessage(m_services.window(), done.error.text(french));
    else if (!done.message.isEmpty())
        ShowPlainMessage(m_services.window(), done.message);
}

} // namespace vexo
