// The main window: builds its controls from the control table and owns the
// parts that handle them (the file names, the settings panel bound to the
// model, the job, publishing and help), routing between them. It speaks the
// interface language and keeps the About box and the HTML code editor.
#pragma once

#include "core/settings/settings.h"
#include "core/settings/settings_model.h"
#include "ui/main_window/window_controls.h"
#include "ui/main_window/window_services.h"

#include <QMainWindow>
#include <memory>

class AboutBox;
class HtmlCodeEditor;
class QUrl;
namespace vexo {
class FileNameFields;
class HelpMenu;
class JobPanel;
class KeyboardAccess;
class Publisher;
class SettingsPanel;
struct LanguageStep;
} // namespace vexo

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    vexo::SettingsModel &model() { return *m_model; }
    const vexo::SettingsModel &model() const { return *m_model; }
    // The settings exactly as the controls show them.
    const vexo::Settings &settings() const { return m_model->settings(); }
    // Writes every setting into its control; check boxes and edits that
    // change run their handlers, lists do not.
    void applySettings(const vexo::Settings &settings) { m_model->setSettings(settings); }
    const vexo::SharedValues &sharedValues() const { return m_model->sharedValues(); }

    // Replaces the dialogs (tests answer them themselves).
    void setDialogChooser(std::unique_ptr<vexo::DialogChooser> chooser);
    vexo::DialogChooser &dialogChooser() { return m_services.chooser(); }

    // The About box and the HTML code editor; each one not given is made
    // when it is first needed (tests give their own).
    void setCompanionWindows(AboutBox *about, HtmlCodeEditor *editor);

    // Hides the last job's result and disables the HTML page items.
    void clearResult();

    // Takes the names as a drop of those files on the window does: one
    // goes into the input field; for several the user is asked whether to
    // convert them all or take only the last.
    void openDroppedFiles(const QStringList &names);

    // The last job's options and the command line of the child run last.
    const QString &commandOptions() const;
    const QString &commandLine() const;
    // The private folder the tools are written to (tests point it elsewhere).
    vexo::PrivateFolder &tempDir() { return m_services.tempDir(); }

    // Hands a document or web address to the desktop; tests watch it instead
    // of starting a viewer. Unset: QDesktopServices::openUrl.
    using UrlOpener = vexo::WindowServices::UrlOpener;
    void setUrlOpener(UrlOpener opener) { m_services.setUrlOpener(std::move(opener)); }

    // Where the start language is read; null is the user's locale. Tests
    // give their own name.
    using LanguageNameSource = QString (*)();
    static void setUserLanguageSource(LanguageNameSource source) { s_userLanguageSource = source; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void firstShown();
    void askAboutSeveralFiles(const QStringList &names);
    void closeDown();
    // The interface language of every two-language text.
    vexo::Language language() const { return m_model->language(); }
    // Each entry of the Language menu switches the model to its language.
    void connectLanguageMenu();
    // The model switched to `language`: the catalogues follow, and the
    // windows are told.
    void applyLanguage(vexo::Language language);
    // Captions and places from the language shown to the model's.
    void retranslate();
    void applyLanguageStep(const vexo::LanguageStep &step);
    // Each focusable control's accessible name from the captions shown now.
    void nameControlsForAccess();
    AboutBox *aboutBox();
    HtmlCodeEditor *htmlEditor();
    void showAboutBox();
    static inline LanguageNameSource s_userLanguageSource = nullptr;

    vexo::WindowServices m_services;
    vexo::SettingsModel *m_model;
    QWidget *m_client;
    vexo::WindowControls m_controls;
    vexo::SettingsPanel *m_settingsPanel;
    vexo::FileNameFields *m_fileNames;
    vexo::JobPanel *m_jobPanel;
    vexo::Publisher *m_publisher;
    vexo::HelpMenu *m_helpMenu;
    vexo::KeyboardAccess *m_keyboard;
    AboutBox *m_about = nullptr;
    HtmlCodeEditor *m_editor = nullptr;
    bool m_shown = false;
    // The language the captions are shown in, which the next switch starts from.
    vexo::Language m_shownLanguage = vexo::kSourceLanguage;
};
