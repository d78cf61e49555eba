// The FLV Player menu: the HTML code editor, a player written into a chosen
// folder, and the HTML page with its player written next to the new video.
#pragma once

#include "core/web/embed_code.h"

#include <QObject>
#include <QString>
#include <functional>

class HtmlCodeEditor;
class QAction;

namespace vexo {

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
    // The video of the last job's result line (empty: none); a page is
    // written only next to one.
    void setResultFile(const QString &file);

private:
    void showHtmlCodeEditor();
    void exportPlayer(EmbedPlayer player);
    void writePage(EmbedPlayer player);

    SettingsModel &m_model;
    WindowServices &m_services;
    const FileNameFields &m_names;
    EditorSource m_editor;
    QAction *m_pageForPlayer1Item;
    QAction *m_pageForPlayer2Item;
    QString m_resultFile;
    // While a page is written: the video it is for, read by the editor in
    // place of the output field.
    QString m_pageVideo;
};

} // namespace vexo
