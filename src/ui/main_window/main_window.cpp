#include "ui/main_window/main_window.h"

#include "core/encoding/encoding_job.h"
#include "core/encoding/option_string.h"
#include "core/lang/app_title.h"
#include "core/platform/file_names.h"
#include "core/platform/user_language.h"
#include "core/settings/option_file.h"
#include "core/settings/panel_rules.h"
#include "core/settings/settings_controls.h"
#include "ui/about/about_box.h"
#include "ui/main_window/console_window.h"
#include "ui/main_window/extra_rows.h"
#include "ui/web/html_code_editor.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/list_text.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/widget_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <algorithm>

using namespace vexo;

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_chooser(std::make_unique<QtDialogChooser>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppTitle());
    setAcceptDrops(true);

    m_model = new SettingsModel(this);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setFixedSize(718, 511);
    m_client->setFont(SansFont(11));
    SetBackground(m_client, Qt::white);
    setCentralWidget(m_client);

    buildMenu();
    buildControls();
    filterDigits();
    connectPanelRules();
    connectHelpLinks();
    applyTabOrder();
    // The controls started from the model's values; from here on they show its changes.
    connect(m_model, &SettingsModel::controlChanged, this, &MainWindow::showControl);

    m_progressTimer = new QTimer(this);
    m_progressTimer->setObjectName(QStringLiteral("Timer1"));
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &MainWindow::moveProgressBlock);
    m_console = new ConsoleWindow(this);
    m_job = new EncodingJob(m_tempDir, this);
    connect(m_job, &EncodingJob::toolStarted, m_console, &ConsoleWindow::attach);
    connect(m_job, &EncodingJob::consoleText, m_console, &ConsoleWindow::append);
    connect(m_job, &EncodingJob::progress, this, &MainWindow::showEngineProgress);

    // Dropped files go to the window as a whole, never into one field.
    for (QLineEdit *edit : m_client->findChildren<QLineEdit *>())
        edit->setAcceptDrops(false);
    for (QComboBox *combo : m_client->findChildren<QComboBox *>())
        combo->setAcceptDrops(false);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(298, 171);
}

MainWindow::~MainWindow() = default;

// ---------------------------------------------------------------- mirror

void MainWindow::bindSetting(const SettingsControl &c, QWidget *w)
{
    switch (c.kind) {
    case SettingsControlKind::Edit:
        connect(static_cast<QLineEdit *>(w), &QLineEdit::textChanged, m_model,
                [this, &c](const QString &text) { m_model->setText(c, text); });
        break;
    case SettingsControlKind::List:
        connect(static_cast<QComboBox *>(w)->lineEdit(), &QLineEdit::textChanged, m_model,
                [this, &c](const QString &text) { m_model->setText(c, text); });
        break;
    case SettingsControlKind::CheckBox:
        connect(static_cast<QCheckBox *>(w), &QCheckBox::toggled, m_model,
                [this, &c](bool ticked) { m_model->setFlag(c, ticked); });
        break;
    case SettingsControlKind::TrackBar:
        connect(static_cast<QSlider *>(w), &QSlider::valueChanged, m_model,
                [this, &c](int position) { m_model->setPosition(c, position); });
        break;
    }
}

void MainWindow::showControl(const SettingsControl &c)
{
    QWidget *w = controlNamed(c.name);
    const Settings &s = m_model->settings();
    switch (c.kind) {
    case SettingsControlKind::Edit:
        if (auto *edit = static_cast<QLineEdit *>(w); edit->text() != s.*c.text)
            edit->setText(s.*c.text);
        break;
    case SettingsControlKind::List:
        // A copy: writing the list passes its text through the model on the way.
        if (auto *combo = static_cast<QComboBox *>(w); combo->currentText() != s.*c.text)
            SetListText(combo, QString(s.*c.text));
        break;
    case SettingsControlKind::CheckBox:
        static_cast<QCheckBox *>(w)->setChecked(s.*c.flag);
        break;
    case SettingsControlKind::TrackBar:
        static_cast<QSlider *>(w)->setValue(s.*c.position);
        break;
    }
}

void MainWindow::setDialogChooser(std::unique_ptr<DialogChooser> chooser)
{
    m_chooser = std::move(chooser);
    m_chooser->setLanguage(language());
}

void MainWindow::setCompanionWindows(AboutBox *about, HtmlCodeEditor *editor)
{
    m_about = about;
    m_editor = editor;
    // The editor reads the current size and output path whenever a player is
    // chosen, and speaks the window's language.
    if (m_editor) {
        m_editor->setMainWindowValues(
            [this] { return settings().VideoSize; },
            [this] { return m_pageVideo.isEmpty() ? m_outputEdit->text() : m_pageVideo; });
        m_editor->setLanguageSource([this] { return language(); });
    }
}

AboutBox *MainWindow::aboutBox()
{
    // Not made at start: its pictures cost more than the main window's own.
    if (!m_about)
        m_about = new AboutBox(this);
    return m_about;
}

HtmlCodeEditor *MainWindow::htmlEditor()
{
    if (!m_editor) {
        setCompanionWindows(m_about, new HtmlCodeEditor(this));
    }
    return m_editor;
}

// ---------------------------------------------------------------- events

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_digitFiltered.contains(watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (discardsKey(key))
            return true;
        const int limit = m_typingLimits.value(watched);
        const auto *edit = qobject_cast<QLineEdit *>(watched);
        return limit > 0 && edit &&
               TypingLimitDiscards(edit->text().size(), edit->selectedText().size(), key->text(),
                                   limit);
    }
    if (watched == m_homePageLink && event->type() == QEvent::Enter)
        pointerOnLink();
    else if (watched == m_homePageLink && event->type() == QEvent::Leave)
        pointerOffLink();
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::discardsKey(QKeyEvent *event)
{
    return DigitFilterDiscards(event->key(), event->text());
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        firstShown();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    closeDown();
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList names;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            names << url.toLocalFile();
    }
    event->acceptProposedAction();
    takeDroppedFiles(names);
}

void MainWindow::firstShown()
{
    const QString name = s_userLanguageSource ? s_userLanguageSource() : UserLanguageName();
    // Only a language other than English switches: the window is built in English.
    if (const Language start = StartLanguage(name); start != kSourceLanguage)
        m_model->setLanguage(start);
}

void MainWindow::closeDown()
{
    m_closing = true;
    m_job->stop();
    m_console->close();
    m_tempDir.remove();
}

void MainWindow::takeDroppedFiles(const QStringList &names)
{
    if (names.isEmpty())
        return;
    // Each name runs the output derivation in turn; the last one stays.
    for (const QString &name : names)
        m_inputEdit->setText(name);
    clearResult();
}

void MainWindow::clearResult()
{
    m_resultFile.clear();
    m_playIcon->hide();
    m_resultLine->clear();
    m_resultLine->adjustSize();
    m_pageForPlayer1Item->setEnabled(false);
    m_pageForPlayer2Item->setEnabled(false);
}

void MainWindow::browseInput()
{
    FileRequest request;
    request.filter = OpenVideoFilter();
    const std::optional<QString> name = m_chooser->openFile(this, request);
    // A cancelled dialog keeps the name but still ends the last result.
    if (name)
        m_inputEdit->setText(*name);
    clearResult();
}

void MainWindow::browseOutput()
{
    FileRequest request;
    request.filter = SaveVideoFilter(sharedValues().OutputExt);
    request.initialName = m_lastOutputName;
    // No default suffix: the extension of the output type is added below,
    // and the dialog's overwrite question is about that name.
    const Settings &s = settings();
    const QString ext = OutputTypeExtension(sharedValues().OutputExt, s.CheckVideo, s.ComboBoxAT);
    request.finalName = [ext](const QString &chosen) { return SavedOutputName(chosen, ext); };
    const std::optional<QString> name = m_chooser->saveFile(this, request);
    if (name) {
        m_lastOutputName = *name;
        m_outputEdit->setText(SavedOutputName(*name, ext));
    }
    clearResult();
}

void MainWindow::deriveOutputName()
{
    const Settings &s = settings();
    m_outputEdit->setText(DeriveOutputName(m_inputEdit->text(), sharedValues().OutputExt,
                                           s.CheckVideo, s.ComboBoxAT, QDir::homePath()));
}

void MainWindow::openFromMenu()
{
    // The menu works also while a job has disabled the button.
    browseInput();
}

void MainWindow::saveFromMenu()
{
    browseOutput();
}

void MainWindow::exitFromMenu()
{
    close();
}

void MainWindow::applyExtraRows()
{
    const ExtraRowsLayout l = ExtraRows(m_addOptionsBox->isChecked(), m_editLineBox->isChecked());
    for (QWidget *w :
         {static_cast<QWidget *>(m_addOptionsEdit), static_cast<QWidget *>(m_engineOptionsButton),
          static_cast<QWidget *>(m_engineHelpButton)})
        w->setVisible(l.addRowVisible);
    m_editLineBox->move(m_editLineBox->x(), l.checkBoxEditTop);
    m_editLine->move(m_editLine->x(), l.editLineTop);
    m_showOptionsButton->move(m_showOptionsButton->x(), l.editButtonsTop);
    m_refreshButton->move(m_refreshButton->x(), l.editButtonsTop);
    for (QWidget *w :
         {static_cast<QWidget *>(m_editLine), static_cast<QWidget *>(m_showOptionsButton),
          static_cast<QWidget *>(m_refreshButton)})
        w->setVisible(l.editRowVisible);
}

void MainWindow::addOptionsToggled()
{
    applyExtraRows();
    if (m_addOptionsBox->isChecked())
        m_addOptionsEdit->setFocus();
}

void MainWindow::refreshEditLine()
{
    applyExtraRows();
    // A fresh line replaces whatever the user typed; unticking keeps it.
    if (m_editLineBox->isChecked()) {
        m_editLine->setText(BuildOptions(settings(), sharedValues().PadColorHex));
        m_editLine->setCursorPosition(0);
    }
}

void MainWindow::showOptions()
{
    if (m_editLineBox->isChecked())
        ShowPlainMessage(this, BuildOptions(settings(), sharedValues().PadColorHex));
}

// ---------------------------------------------------------------- panel rules

void MainWindow::connectPanelRules()
{
    connect(m_videoSwitch, &QCheckBox::toggled, this, &MainWindow::applyVideoSwitch);
    connect(m_audioSwitch, &QCheckBox::toggled, this, &MainWindow::applyAudioSwitch);
    // Only the user's changes of a list run its rule, never a text set by code.
    connect(m_audioTypeList->lineEdit(), &QLineEdit::textEdited, this,
            &MainWindow::audioTypeChosen);
    connect(m_audioTypeList, &QComboBox::textActivated, this, &MainWindow::audioTypeChosen);
    connect(m_videoTypeList->lineEdit(), &QLineEdit::textEdited, this,
            &MainWindow::videoTypeChosen);
    connect(m_videoTypeList, &QComboBox::textActivated, this, &MainWindow::videoTypeChosen);
    connect(m_presetList->lineEdit(), &QLineEdit::textEdited, this, &MainWindow::applyPreset);
    connect(m_presetList, &QComboBox::textActivated, this, &MainWindow::applyPreset);

    connect(m_model, &SettingsModel::outputExtChosen, this, [this](const QString &ext) {
        m_outputEdit->setText(WithOutputExtension(m_outputEdit->text(), ext));
    });
    connect(m_model, &SettingsModel::metaDataEnabledChanged, m_metaDataBox, &QWidget::setEnabled);
    connect(m_model, &SettingsModel::videoBitrateEnabledChanged, m_videoBitrateList,
            &QWidget::setEnabled);
    connect(m_model, &SettingsModel::padColourChanged, this, &MainWindow::showPadColour);
    connect(m_model, &SettingsModel::languageChanged, this, &MainWindow::applyLanguage);
}

void MainWindow::setCoverPanelInFront(std::string_view panelName, bool inFront)
{
    QWidget *panel = controlNamed(panelName);
    if (inFront)
        panel->raise();
    else
        panel->lower();
    // Covered controls are hidden as well, so that neither the focus chain
    // nor a click can reach them; they keep their values.
    for (const CoveredControl &covered : kCoveredControls) {
        // The chooser is never seen, covered or not.
        if (panelName == covered.panel && covered.control != std::string_view("NxColorPicker1"))
            controlNamed(covered.control)->setVisible(!inFront);
    }
}

void MainWindow::applyVideoSwitch()
{
    const Settings &s = settings();
    const SwitchView view = ViewForSwitches(s.CheckVideo, s.CheckAudio);
    m_audioTypeList->setVisible(view.comboBoxATVisible);
    m_outputHeading->setText(OutputHeading(s.CheckVideo, language()));
    m_outputHeading->adjustSize();
    m_outputEdit->setText(
        OutputNameForVideoSwitch(m_outputEdit->text(), s.CheckVideo, s.ComboBoxAT));
    m_videoTypeList->setVisible(view.comboBoxVTVisible);
    for (const char *panel : kVideoCoverPanels)
        setCoverPanelInFront(panel, view.videoPanelsInFront);
}

void MainWindow::applyAudioSwitch()
{
    const SwitchView view = ViewForSwitches(settings().CheckVideo, settings().CheckAudio);
    m_audioTypeList->setVisible(view.comboBoxATVisible);
    setCoverPanelInFront(kAudioCoverPanel, view.audioPanelInFront);
}

void MainWindow::audioTypeChosen()
{
    // The list's own text: a typed change reaches the model only after this.
    m_outputEdit->setText(WithOutputExtension(m_outputEdit->text(),
                                              QLatin1Char('.') + m_audioTypeList->currentText()));
}

void MainWindow::videoTypeChosen()
{
    m_model->chooseVideoType(m_videoTypeList->currentText());
}

void MainWindow::choosePadColour()
{
    const quint32 picked = m_model->padColour();
    const QColor current(RedOf(picked), GreenOf(picked), BlueOf(picked));
    const std::optional<QColor> chosen = m_chooser->chooseColour(this, current);
    if (!chosen)
        return;
    // A chooser answers "None" with a colour that holds none.
    padColourPicked(chosen->isValid() ? ColourValue(chosen->red(), chosen->green(), chosen->blue())
                                      : kNoColour);
}

void MainWindow::padColourPicked(quint32 colour)
{
    m_model->choosePadColour(colour);
}

void MainWindow::showPadColour(quint32 colour)
{
    SetBackground(m_padColourPanel, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
}

// ---------------------------------------------------------------- option files

void MainWindow::saveOptionFile()
{
    FileRequest request;
    request.filter = OptionFileFilter();
    request.initialName = m_lastOptionSave;
    request.startFolder = QDir::homePath();
    request.defaultSuffix = QLatin1String(kOptionFileSuffix);
    const std::optional<QString> name = m_chooser->saveFile(this, request);
    if (!name)
        return;
    m_lastOptionSave = *name;
    const UserText failure = m_model->saveOptionFile(*name);
    if (!failure.isEmpty())
        ShowPlainMessage(this, failure.text(language()));
}

void MainWindow::openOptionFile()
{
    FileRequest request;
    request.filter = OptionFileFilter();
    request.initialName = m_lastOptionOpen;
    request.startFolder = QDir::homePath();
    request.defaultSuffix = QLatin1String(kOptionFileSuffix);
    const std::optional<QString> name = m_chooser->openFile(this, request);
    if (!name)
        return;
    m_lastOptionOpen = *name;
    const UserText failure = m_model->loadOptionFile(*name);
    if (!failure.isEmpty())
        ShowPlainMessage(this, failure.text(language()));
}

// ---------------------------------------------------------------- presets

void MainWindow::applyPreset()
{
    m_model->choosePreset(m_presetList->currentText());
}
