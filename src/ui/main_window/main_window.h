// The main window: the file names of a job, the encoding settings, the
// extra-options rows and the job's status area. It mirrors its settings
// model into the controls and routes the user's changes to it.
#pragma once

#include "core/platform/temp_dir.h"
#include "core/settings/settings.h"
#include "core/settings/settings_model.h"
#include "ui/main_window/control_table.h"
#include "ui/widgets/dialog_chooser.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <array>
#include <functional>
#include <memory>
#include <string_view>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QTimer;
class QUrl;
namespace vexo {
class ClickLabel;
class ConsoleWindow;
class EncodingJob;
struct EncodingJobResult;
struct EngineProgress;
struct HelpDocument;
struct LanguageStep;
} // namespace vexo

class AboutBox;
class HtmlCodeEditor;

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
    vexo::DialogChooser &dialogChooser() { return *m_chooser; }

    // The About box and the HTML code editor; each one not given is made
    // when it is first needed (tests give their own).
    void setCompanionWindows(AboutBox *about, HtmlCodeEditor *editor);

    // Hides the last job's result and disables the HTML page items.
    void clearResult();

    // Takes the names as a drop of those files on the window does.
    void openDroppedFiles(const QStringList &names) { takeDroppedFiles(names); }

    // The last job's options and the command line of the child run last.
    const QString &commandOptions() const;
    const QString &commandLine() const;
    // The private folder the tools are written to (tests point it elsewhere).
    vexo::TempDir &tempDir() { return m_tempDir; }

    // Hands a document or web address to the desktop; tests watch it instead
    // of starting a viewer. Unset: QDesktopServices::openUrl.
    using UrlOpener = std::function<bool(const QUrl &)>;
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }

    // Where the start language is read; null is the user's locale. Tests
    // give their own name.
    using LanguageNameSource = QString (*)();
    static void setUserLanguageSource(LanguageNameSource source) { s_userLanguageSource = source; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void browseInput();
    void browseOutput();
    void deriveOutputName();
    void openFromMenu();
    void saveFromMenu();
    void exitFromMenu();
    void addOptionsToggled();
    void refreshEditLine();
    void showOptions();
    void startEncoding();
    void moveProgressBlock();
    void playResult();
    // Rules of the settings panel
    void applyVideoSwitch();
    void applyAudioSwitch();
    void audioTypeChosen();
    void videoTypeChosen();
    void choosePadColour();
    // A preset typed or picked in Preset fills its seven settings.
    void applyPreset();
    // Option files: save the settings and language, or load and apply them.
    void saveOptionFile();
    void openOptionFile();
    // Shows the HTML code editor on Player 1.
    void showHtmlCodeEditor();
    // Write a player into a chosen folder.
    void exportPlayer1();
    void exportPlayer2();
    // Write the page and its player next to the output video.
    void writePageForPlayer1();
    void writePageForPlayer2();
    // Help menu, the two buttons beside the options field and the link label
    void showEngineOptions();
    void showEngineDocumentation();
    void openHomePage();
    void homePageLinkClicked();
    void showAboutBox();

private:
    void firstShown();
    // The interface language of every two-language text.
    vexo::Language language() const { return m_model->language(); }
    // The model switched to `language`: the catalogues follow, and the
    // windows are told.
    void applyLanguage(vexo::Language language);
    // Captions and places from the language shown to the model's.
    void retranslate();
    void applyLanguageStep(const vexo::LanguageStep &step);
    AboutBox *aboutBox();
    HtmlCodeEditor *htmlEditor();
    static inline LanguageNameSource s_userLanguageSource = nullptr;
    void closeDown();
    void takeDroppedFiles(const QStringList &names);
    void setBusy(bool busy);
    // Runs the job and waits for its outcome while the window stays live.
    vexo::EncodingJobResult runJob(const QString &input, const QString &output);
    void showEngineProgress(const vexo::EngineProgress &progress);
    void showJobMessage(bool error, const QString &text);
    // True when the key is discarded.
    bool discardsKey(QKeyEvent *event);

    void buildMenu();
    // One entry per language, in the language table's order.
    void buildLanguageMenu();
    // Makes every control of the control table, in its order, then gives
    // each its look and connects the handlers.
    void buildControls();
    QWidget *createControl(const vexo::WindowControl &control);
    void applyLooks();
    void applyTabOrder();
    void applyExtraRows();

    // The control or menu entry of that name in the control tables; the
    // checked forms take names known when the program is compiled.
    template <typename T = QWidget> T *control(vexo::ControlName name) const
    {
        return qobject_cast<T *>(m_controls[name.row]);
    }
    QAction *menuItem(vexo::MenuName name) const
    {
        return qobject_cast<QAction *>(m_menuEntries[name.row]);
    }
    // Null for a name that is in no table.
    QWidget *controlNamed(std::string_view name) const;
    QObject *menuEntryNamed(std::string_view name) const;

    // Keeps the model in step with what the user does to a settings control.
    void bindSetting(const vexo::SettingsControl &control, QWidget *widget);
    // Writes the model's value of a settings control into its widget, when it differs.
    void showControl(const vexo::SettingsControl &control);
    // Guards every control the settings table marks digits-only.
    void filterDigits();
    void filterDigits(QWidget *control);
    void connectPanelRules();
    void connectHelpLinks();
    // Writes an embedded document afresh into the private folder and opens it.
    void showHelpDocument(const vexo::HelpDocument &document);
    bool openUrl(const QUrl &url);
    void pointerOnLink();
    void pointerOffLink();
    // Brings a cover panel to the front (hiding its controls) or sends it back.
    void setCoverPanelInFront(std::string_view panelName, bool inFront);
    // A colour was chosen: it becomes the pad colour and the swatch's colour.
    void padColourPicked(quint32 colour);
    void showPadColour(quint32 colour);

    vexo::SettingsModel *m_model = nullptr;
    // The language the captions are shown in, which the next switch starts from.
    vexo::Language m_shownLanguage = vexo::kSourceLanguage;
    QWidget *m_client = nullptr;
    // By row of vexo::kWindowControls and vexo::kMenuEntries.
    std::array<QWidget *, vexo::kWindowControls.size()> m_controls{};
    std::array<QObject *, vexo::kMenuEntries.size()> m_menuEntries{};
    std::unique_ptr<vexo::DialogChooser> m_chooser;
    AboutBox *m_about = nullptr;
    HtmlCodeEditor *m_editor = nullptr;
    QSet<QObject *> m_digitFiltered;
    // Maximum lengths of typing into fields (all of them digit-filtered).
    QHash<QObject *, int> m_typingLimits;
    QString m_lastOutputName = QStringLiteral("video");
    // Each option-file dialog proposes the name last chosen in it.
    QString m_lastOptionSave = QStringLiteral("MyOptions");
    QString m_lastOptionOpen;
    bool m_shown = false;

    // The encoding job
    vexo::TempDir m_tempDir;
    UrlOpener m_urlOpener;
    vexo::ConsoleWindow *m_console = nullptr;
    vexo::EncodingJob *m_job = nullptr;
    bool m_busy = false;
    bool m_closing = false;
    QString m_resultFile;
    // While a page is written: the video it is for, read by the editor in
    // place of Edit2.
    QString m_pageVideo;

    // Menu
    QAction *m_openItem = nullptr;
    QAction *m_saveItem = nullptr;
    QAction *m_exitItem = nullptr;
    QAction *m_pageForPlayer1Item = nullptr;
    QAction *m_pageForPlayer2Item = nullptr;

    // File names
    QLineEdit *m_inputEdit = nullptr;
    QLineEdit *m_outputEdit = nullptr;
    QPushButton *m_browseInputButton = nullptr;
    QPushButton *m_browseOutputButton = nullptr;

    // Extra options
    QCheckBox *m_addOptionsBox = nullptr;
    QLineEdit *m_addOptionsEdit = nullptr;
    QPushButton *m_engineOptionsButton = nullptr;
    QPushButton *m_engineHelpButton = nullptr;
    QCheckBox *m_editLineBox = nullptr;
    QLineEdit *m_editLine = nullptr;
    QPushButton *m_showOptionsButton = nullptr;
    QPushButton *m_refreshButton = nullptr;

    // Job status and result
    vexo::ClickLabel *m_encodeButton = nullptr;
    vexo::ClickLabel *m_homePageLink = nullptr;
    QLabel *m_busyLabel = nullptr;
    QWidget *m_progressTrack = nullptr;
    QWidget *m_progressBlock = nullptr;
    QLabel *m_progressLabel = nullptr;
    vexo::ClickLabel *m_playIcon = nullptr;
    vexo::ClickLabel *m_resultLine = nullptr;
    QTimer *m_progressTimer = nullptr;

    // vexo::Settings controls the window reads by kind
    QCheckBox *m_videoSwitch = nullptr;
    QCheckBox *m_audioSwitch = nullptr;
    QCheckBox *m_metaDataBox = nullptr;
    QComboBox *m_audioTypeList = nullptr;

    // Controls and state of the settings panel rules
    QLabel *m_outputHeading = nullptr;
    QComboBox *m_videoTypeList = nullptr;
    QComboBox *m_videoBitrateList = nullptr;
    QComboBox *m_presetList = nullptr;
    QWidget *m_padColourPanel = nullptr;
};
