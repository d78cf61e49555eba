// The FLV Player menu: the HTML code editor, player export and the HTML pages.
#include "ui/main_window/publisher.h"

#include "core/items/embedded_items.h"
#include "core/settings/settings_model.h"
#include "core/web/html5_export.h"
#include "core/web/player_export.h"
#include "ui/main_window/file_name_fields.h"
#include "ui/main_window/window_controls.h"
#include "ui/main_window/window_services.h"
#include "ui/web/html_code_editor.h"
#include "ui/widgets/message_box.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

namespace vexo {

// ------------------------------------------------------ player and page export

namespace {

// What an export ends with: an error, a confirmation, or neither (cancelled).
struct ExportOutcome
{
    // Empty when the export failed in no way.
    UserText error;
    // Empty when there is nothing to confirm; both fields empty means the user cancelled.
    QString message;
};

// Asks for a folder, then writes the embedded player chosen into it.
ExportOutcome playerIntoChosenFolder(DialogChooser &chooser, QWidget *parent, EmbedPlayer player,
                                     Language language)
{
    const std::optional<QString> chosen =
        chooser.chooseFolder(parent, ChooseFolderPrompt(language));
    // A cancelled dialog and an empty choice both end quietly, with no message.
    if (!chosen || chosen->isEmpty())
        return {};
    const QString folder = FolderWithSlash(*chosen);
    const Result<QString> written =
        ExtractEmbeddedItem(QLatin1String(kPlayerItemKind), PlayerItemName(player), folder);
    if (!written)
        return {written.error(), {}};
    return {{}, PlayerExtractedMessage(language, folder)};
}

// Writes the chosen player and an HTML page into the output video's folder, with the page code
// taken from the editor.
ExportOutcome pageNextToVideo(HtmlCodeEditor *editor, const QString &outputPath, EmbedPlayer player,
                              Language language)
{
    // Without an editor, nothing is written and nothing is shown.
    if (!editor)
        return {};
    // The editor builds the code from the main window's values; the page
    // takes it from the clipboard, where it stays afterwards.
    if (player == EmbedPlayer::Player2)
        editor->choosePlayer2();
    else
        editor->choosePlayer1();
    // The code has to reach the clipboard before it is read back on the next line.
    editor->copyToClipboard();
    const QByteArray page = PageText(QGuiApplication::clipboard()->text());

    // The player first: when it cannot be written, no page is.
    const QString folder = OutputFolderPart(outputPath);
    const Result<QString> written =
        ExtractEmbeddedItem(QLatin1String(kPlayerItemKind), PlayerItemName(player), folder);
    if (!written)
        return {written.error(), {}};
    // The page's file name is derived from the output path too.
    const Result<void> pageWritten = WritePageFile(PageFileName(outputPath), page);
    if (!pageWritten)
        return {pageWritten.error(), {}};
    return {{}, PageExtractedMessage(language, folder)};
}

} // namespace

// Looks up the three page items by name and owns the HTML5 export as a child object.
Publisher::Publisher(WindowControls &controls, SettingsModel &model, WindowServices &services,
                     const FileNameFields &names, EditorSource editor, QObject *parent)
    : QObject(parent), m_model(model), m_services(services), m_names(names),
      m_editor(std::move(editor)), m_pageForPlayer1Item(controls.menuItem("ForPlayer1")),
      m_pageForPlayer2Item(controls.menuItem("ForPlayer2")),
      m_pageForHtml5Item(controls.menuItem("ForHTML5")),
      m_html5Export(new Html5PageExport(services.tempDir(), this))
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
    connect(m_pageForHtml5Item, &QAction::triggered, this, &Publisher::writeHtml5Page);
    connect(m_html5Export, &Html5PageExport::finished, this, &Publisher::html5PageWritten);
    // With no result file yet, all three page items start disabled.
    setResultFile({});
}

// The callbacks read the model and the output field each time they are called, not once here.
void Publisher::attachEditor(HtmlCodeEditor *editor)
{
    editor->setMainWindowValues([this] { return m_model.settings().VideoSize; },
                                [this] { return m_names.outputName(); });
}

// The HTML5 item also stays off while an export runs, even when there is a file.
void Publisher::setResultFile(const QString &file)
{
    m_pageForPlayer1Item->setEnabled(!file.isEmpty());
    m_pageForPlayer2Item->setEnabled(!file.isEmpty());
    m_pageForHtml5Item->setEnabled(!file.isEmpty() && !m_html5Export->isRunning());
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
    const ExportOutcome done = playerIntoChosenFolder(m_services.chooser(), m_services.window(),
                                                      player, m_model.language());
    showOutcome(done.error, done.message);
}

void Publisher::writePage(EmbedPlayer player)
{
    // For the video the output field names: typed after the job, it may be
    // an existing video that needs no converting again.
    const QString video = m_names.outputName();
    // Uses the output field's name at the time of the click; with no editor, pageNextToVideo shows
    // nothing.
    const ExportOutcome done = pageNextToVideo(m_editor(), video, player, m_model.language());
    showOutcome(done.error, done.message);
}

// Checks in turn for an empty output name, an unplayable video, a path that is no regular file,
// and files that would be replaced; any one of them stops before the export starts.
void Publisher::writeHtml5Page()
{
    const Language language = m_model.language();
    QWidget *window = m_services.window();
    const QString video = m_names.outputName();
    if (video.isEmpty()) {
        ShowPlainMessage(window, MessageText(MessageId::JobNoOutput, language));
        return;
    }
    if (const UserText why = UnplayableVideoMessage(video); !why.isEmpty()) {
        ShowPlainMessage(window, why.text(language));
        return;
    }
    if (const QFileInfo file(video); !file.isFile()) {
        // A path that exists but is no regular file gets its own message; otherwise the file is
        // missing.
        const MessageId why = file.exists() ? MessageId::FileNotRegular : MessageId::FileMissing;
        ShowErrorMessage(window, FileFailure(why, video).text(language));
        return;
    }
    // The question the save dialog asks, for each file that would be replaced.
    for (const QString &file : {Html5PageFileName(video), PosterNameFor(video)}) {
        if (QFileInfo::exists(file) &&
            !AskToReplace(window, MessageText(MessageId::ReplaceExistingFile, language,
                                              {QFileInfo(file).fileName()})))
            return;
    }
    HtmlCodeEditor *editor = m_editor();
    // Disabled so that a second export cannot start; the busy cursor pushed here is popped in
    // html5PageWritten, so the two calls have to stay paired.
    m_pageForHtml5Item->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // Without an editor, the page title falls back to kStartTitle.
    m_html5Export->start({video, editor ? editor->title() : QLatin1String(kStartTitle), language});
}

void Publisher::html5PageWritten(const Html5PageResult &result)
{
    QGuiApplication::restoreOverrideCursor();
    // Back to what the other page items show.
    m_pageForHtml5Item->setEnabled(m_pageForPlayer1Item->isEnabled());
    showOutcome(result.error,
                result.error.isEmpty()
                    ? PageExtractedMessage(m_model.language(), OutputFolderPart(result.page))
                    : QString());
}

// An error wins over a confirmation; when both are empty, nothing is shown.
void Publisher::showOutcome(const UserText &error, const QString &message)
{
    if (!error.isEmpty())
        ShowErrorMessage(m_services.window(), error.text(m_model.language()));
    else if (!message.isEmpty())
        ShowPlainMessage(m_services.window(), message);
}

} // namespace vexo
