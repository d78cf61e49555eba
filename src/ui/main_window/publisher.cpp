// The FLV Player menu: the HTML code editor, player export and the HTML page.
#include "core/platform/embedded_items.h"
#include "core/web/player_export.h"
#include "ui/main_window/main_window.h"
#include "ui/web/html_code_editor.h"
#include "ui/widgets/message_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

using namespace vexo;

// ---------------------------------------------------------------- player menu

void MainWindow::showHtmlCodeEditor()
{
    HtmlCodeEditor *editor = htmlEditor();
    // Shown without blocking this window, then always on Player 1.
    editor->show();
    editor->raise();
    editor->activateWindow();
    editor->choosePlayer1();
}

// ------------------------------------------------------ player and page export

namespace {

// What an export ends with: an error, a confirmation, or neither (cancelled).
struct ExportOutcome
{
    UserText error;
    QString message;
};

ExportOutcome exportPlayer(DialogChooser &chooser, QWidget *parent, EmbedPlayer player,
                           Language language)
{
    const std::optional<QString> chosen =
        chooser.chooseFolder(parent, ChooseFolderPrompt(language));
    if (!chosen || chosen->isEmpty())
        return {};
    const QString folder = FolderWithSlash(*chosen);
    const ExtractResult written =
        ExtractEmbeddedItem(QLatin1String(kPlayerItemKind), PlayerItemName(player), folder);
    if (!written.ok)
        return {written.error, {}};
    return {{}, PlayerExtractedMessage(language, folder)};
}

ExportOutcome exportPage(HtmlCodeEditor *editor, const QString &outputPath, EmbedPlayer player,
                         Language language)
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
    return {{}, PageExtractedMessage(language, folder)};
}

} // namespace

void MainWindow::exportPlayer1()
{
    const ExportOutcome done =
        exportPlayer(dialogChooser(), this, EmbedPlayer::Player1, language());
    if (!done.error.isEmpty())
        showJobMessage(true, done.error.text(language()));
    else if (!done.message.isEmpty())
        ShowPlainMessage(this, done.message);
}

void MainWindow::exportPlayer2()
{
    const ExportOutcome done =
        exportPlayer(dialogChooser(), this, EmbedPlayer::Player2, language());
    if (!done.error.isEmpty())
        showJobMessage(true, done.error.text(language()));
    else if (!done.message.isEmpty())
        ShowPlainMessage(this, done.message);
}

void MainWindow::writePageForPlayer1()
{
    // The page is for the video the result line names, whatever was typed since.
    m_pageVideo = m_resultFile.isEmpty() ? m_outputEdit->text() : m_resultFile;
    const ExportOutcome done =
        exportPage(htmlEditor(), m_pageVideo, EmbedPlayer::Player1, language());
    m_pageVideo.clear();
    if (!done.error.isEmpty())
        showJobMessage(true, done.error.text(language()));
    else if (!done.message.isEmpty())
        ShowPlainMessage(this, done.message);
}

void MainWindow::writePageForPlayer2()
{
    // The page is for the video the result line names, whatever was typed since.
    m_pageVideo = m_resultFile.isEmpty() ? m_outputEdit->text() : m_resultFile;
    const ExportOutcome done =
        exportPage(htmlEditor(), m_pageVideo, EmbedPlayer::Player2, language());
    m_pageVideo.clear();
    if (!done.error.isEmpty())
        showJobMessage(true, done.error.text(language()));
    else if (!done.message.isEmpty())
        ShowPlainMessage(this, done.message);
}
