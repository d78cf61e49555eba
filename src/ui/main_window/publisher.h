// The FLV Player menu: the HTML code editor, a player written into a chosen
// folder, and the HTML pages written next to the video the output field
// names: one with its player for each Flash player, and the HTML5 page with
// its poster.
#pragma once

#include "core/lang/messages.h"
#include "core/web/embed_code.h"

#include <QObject>
#include <QString>
#include <functional>

class HtmlCodeEditor;
class QAction;

namespace vexo {

class Html5PageExport;
struct Html5PageResult;
class FileNameFields;
class SettingsModel;
class WindowControls;
class WindowServices;

class Publisher : public QObject
{
    Q_OBJECT
public:
    // The editor, made when first needed.
    using EditorSource = std::function<HtmlCodeEditor *()>;
    Publisher(WindowControls &controls, SettingsModel &model, WindowServices &services,
              const FileNameFields &names, EditorSource editor, QObject *parent = nullptr);

    // The editor reads the video size and the output name from here
    // whenever a player is chosen in it.
    void attachEditor(HtmlCodeEditor *editor);
    // The video of the last job's result line (empty: none); the pages can
    // be written once a job has succeeded, for the name in the output field.
    void setResultFile(const QString &file);

private:
    void showHtmlCodeEditor();
    void exportPlayer(EmbedPlayer player);
    void writePage(EmbedPlayer player);
    void writeHtml5Page();
    void html5PageWritten(const Html5PageResult &result);
    void showOutcome(const UserText &error, const QString &message);

    SettingsModel &m_model;
    WindowServices &m_services;
    const FileNameFields &m_names;
    EditorSource m_editor;
    QAction *m_pageForPlayer1Item;
    QAction *m_pageForPlayer2Item;
    QAction *m_pageForHtml5Item;
    Html5PageExport *m_html5Export;
};

} // namespace vexo
