/*
 * Keeps the options controls and SettingsModel in step in both directions: bindSetting passes each
 * control's changes into the model, and showControl writes the model's changes back, leaving equal
 * values alone. Digit-only fields are guarded twice: an event filter drops unwanted key presses,
 * and a textEdited check takes back pastes and drops. Panel rules show and hide the type lists and
 * cover panels from the model's switch values, and pass list choices to the model. The constructor
 * connects the model's controlChanged last, after the bindings and rules. The class also handles
 * the pad colour, option files and the two extra option rows.
 */
#include "ui/main_window/settings_panel.h"

#include "core/encoding/option_string.h"
#include "core/settings/option_file.h"
#include "core/settings/panel_rules.h"
#include "core/settings/settings_controls.h"
#include "core/settings/settings_model.h"
#include "ui/main_window/extra_rows.h"
#include "ui/main_window/window_controls.h"
#include "ui/main_window/window_services.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/list_text.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/widget_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <memory>

namespace vexo {

// Each control pointer is looked up by its table name.
SettingsPanel::SettingsPanel(WindowControls &controls, SettingsModel &model,
                             WindowServices &services, QObject *parent)
    : QObject(parent), m_controls(controls), m_model(model), m_services(services),
      m_videoSwitch(controls.control<QCheckBox>("CheckVideo")),
      m_audioSwitch(controls.control<QCheckBox>("CheckAudio")),
      m_videoTypeList(controls.control<QComboBox>("ComboBoxVT")),
      m_audioTypeList(controls.control<QComboBox>("ComboBoxAT")),
      m_presetList(controls.control<QComboBox>("Preset")),
      m_addOptionsBox(controls.control<QCheckBox>("CheckBoxAdd")),
      m_addOptionsEdit(controls.control<QLineEdit>("EditAddOptions")),
      m_engineOptionsButton(controls.control<QPushButton>("ButtonOption")),
      m_engineHelpButton(controls.control<QPushButton>("ButtonHelp")),
      m_editLineBox(controls.control<QCheckBox>("CheckBoxEdit")),
      m_editLine(controls.control<QLineEdit>("EditLine")),
      m_showOptionsButton(controls.control<QPushButton>("ButtonShow")),
      m_refreshButton(controls.control<QPushButton>("ButtonRefresh"))
{
    // Bound first: the rule handlers connected later read the model, which Qt updates in
    // connection order before they run.
    for (const SettingsControl &c : kSettingsControls)
        bindSetting(c, controls.controlNamed(c.name));

    connect(m_addOptionsBox, &QCheckBox::toggled, this, &SettingsPanel::addOptionsToggled);
    connect(m_editLineBox, &QCheckBox::toggled, this, &SettingsPanel::refreshEditLine);
    connect(m_refreshButton, &QPushButton::clicked, this, &SettingsPanel::refreshEditLine);
    connect(m_showOptionsButton, &QPushButton::clicked, this, &SettingsPanel::showOptions);
    connect(controls.control<ClickLabel>("ImageSave"), &ClickLabel::clicked, this,
            &SettingsPanel::saveOptionFile);
    connect(controls.control<ClickLabel>("ImageOpen"), &ClickLabel::clicked, this,
            &SettingsPanel::openOptionFile);
    connect(controls.control<ClickLabel>("PanelColor"), &ClickLabel::clicked, this,
            &SettingsPanel::choosePadColour);

    filterDigits();
    connectPanelRules();
    // The controls started from the model's values; from here on they show its changes.
    connect(&m_model, &SettingsModel::controlChanged, this, &SettingsPanel::showControl);
}

// ---------------------------------------------------------------- mirror

void SettingsPanel::bindSetting(const SettingsControl &c, QWidget *w)
{
    // c is captured by reference, so the SettingsControl passed in must outlive the control's
    // connections.
    SettingsModel *model = &m_model;
    switch (c.kind) {
    case SettingsControlKind::Edit:
        connect(static_cast<QLineEdit *>(w), &QLineEdit::textChanged, model,
                [model, &c](const QString &text) { model->setText(c, text); });
        break;
    case SettingsControlKind::List:
        // A list reports through its line edit's textChanged, so typed text, picked items and
        // texts set by code all reach the model.
        connect(static_cast<QComboBox *>(w)->lineEdit(), &QLineEdit::textChanged, model,
                [model, &c](const QString &text) { model->setText(c, text); });
        break;
    case SettingsControlKind::CheckBox:
        connect(static_cast<QCheckBox *>(w), &QCheckBox::toggled, model,
                [model, &c](bool ticked) { model->setFlag(c, ticked); });
        break;
    case SettingsControlKind::TrackBar:
        connect(static_cast<QSlider *>(w), &QSlider::valueChanged, model,
                [model, &c](int position) { model->setPosition(c, position); });
        break;
    }
}

void SettingsPanel::showControl(const SettingsControl &c)
{
    QWidget *w = m_controls.controlNamed(c.name);
    const Settings &s = m_model.settings();
    switch (c.kind) {
    case SettingsControlKind::Edit:
        // Writing only a different text avoids setting the same text again, which would send
        // textChanged back to the model and move the cursor.
        if (auto *edit = static_cast<QLineEdit *>(w); edit->text() != s.*c.text)
            edit->setText(s.*c.text);
        break;
    case SettingsControlKind::List:
        // A copy: writing the list passes its text through the model on the way.
        if (auto *combo = static_cast<QComboBox *>(w); combo->currentText() != s.*c.text)
            SetListText(combo, QString(s.*c.text));
        break;
    case SettingsControlKind::CheckBox:
        // Qt's setChecked and setValue emit nothing when the value is unchanged, so no comparison
        // is needed here.
        static_cast<QCheckBox *>(w)->setChecked(s.*c.flag);
        break;
    case SettingsControlKind::TrackBar:
        static_cast<QSlider *>(w)->setValue(s.*c.position);
        break;
    }
}

// ---------------------------------------------------------------- digit filter

void SettingsPanel::filterDigits()
{
    for (const SettingsControl &c : kSettingsControls)
        if (c.digitsOnly)
            filterDigits(m_controls.controlNamed(c.name),
                         kWindowControls[RowOf(kWindowControls, c.name)].typingLimit);
}

void SettingsPanel::filterDigits(QWidget *control, int typingLimit)
{
    // A list's typing reaches its line edit directly or through the list, so
    // both are watched.
    auto *combo = qobject_cast<QComboBox *>(control);
    // edit is the list's line edit, or the control itself when it is a line edit; otherwise it is
    // null.
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(control);
    if (combo) {
        m_digitFiltered.insert(edit);
        edit->installEventFilter(this);
    }
    m_digitFiltered.insert(control);
    control->installEventFilter(this);
    // Not the edit's own maximum length, which would cut texts set by code.
    if (typingLimit > 0)
        m_typingLimits.insert(control, typingLimit);
    // Controls with no line edit get only the key filter.
    if (!edit)
        return;
    // A paste or a drop passes no key through the filter: its whole edit is
    // checked against the text before it (textEdited comes before textChanged).
    // The edit's own textChanged still follows, so the text is put back after it.
    auto before = std::make_shared<QString>(edit->text());
    // Records every accepted text, including texts set by code.
    connect(edit, &QLineEdit::textChanged, this, [before](const QString &text) { *before = text; });
    // Runs before textChanged, so *before still holds the text from before this edit.
    connect(edit, &QLineEdit::textEdited, this, [edit, before, typingLimit](const QString &text) {
        if (DigitEditDiscards(*before, text, typingLimit))
            QMetaObject::invokeMethod(
                edit, [edit, previous = *before] { edit->setText(previous); },
                Qt::QueuedConnection);
    });
}

// Returning true swallows the key press; only key presses on filtered objects are checked.
bool SettingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_digitFiltered.contains(watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (DigitFilterDiscards(key->key(), key->text()))
            return true;
        // value gives 0 for objects without a limit, which means no limit.
        const int limit = m_typingLimits.value(watched);
        const auto *edit = qobject_cast<QLineEdit *>(watched);
        // The limit applies only when the watched object is itself a line edit.
        return limit > 0 && edit &&
               TypingLimitDiscards(edit->text().size(), edit->selectedText().size(), key->text(),
                                   limit);
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- panel rules

void SettingsPanel::connectPanelRules()
{
    connect(m_videoSwitch, &QCheckBox::toggled, this, &SettingsPanel::applyVideoSwitch);
    connect(m_audioSwitch, &QCheckBox::toggled, this, &SettingsPanel::applyAudioSwitch);
    // Only the user's changes of a list run its rule, never a text set by code.
    // The audio list's own text goes along: a typed change reaches the model
    // only after its rule.
    const auto audioTypeChanged = [this] { emit audioTypeChosen(m_audioTypeList->currentText()); };
    connect(m_audioTypeList->lineEdit(), &QLineEdit::textEdited, this, audioTypeChanged);
    connect(m_audioTypeList, &QComboBox::textActivated, this, audioTypeChanged);
    connect(m_videoTypeList->lineEdit(), &QLineEdit::textEdited, this,
            &SettingsPanel::videoTypeChosen);
    connect(m_videoTypeList, &QComboBox::textActivated, this, &SettingsPanel::videoTypeChosen);
    connect(m_presetList->lineEdit(), &QLineEdit::textEdited, this, &SettingsPanel::applyPreset);
    connect(m_presetList, &QComboBox::textActivated, this, &SettingsPanel::applyPreset);

    // The model decides when the metadata box and the bitrate list can be used.
    connect(&m_model, &SettingsModel::metaDataEnabledChanged,
            m_controls.control<QCheckBox>("CheckBoxMD"), &QWidget::setEnabled);
    connect(&m_model, &SettingsModel::videoBitrateEnabledChanged,
            m_controls.control<QComboBox>("VideoBitrate"), &QWidget::setEnabled);
    connect(&m_model, &SettingsModel::padColourChanged, this, &SettingsPanel::showPadColour);
}

// Raising a panel covers its controls, and lowering it uncovers them; the covered controls are
// hidden or shown to match.
void SettingsPanel::setCoverPanelInFront(std::string_view panelName, bool inFront)
{
    QWidget *panel = m_controls.controlNamed(panelName);
    if (inFront)
        panel->raise();
    else
        panel->lower();
    // Covered controls are hidden as well, so that neither the focus chain
    // nor a click can reach them; they keep their values.
    for (const CoveredControl &covered : kCoveredControls) {
        // The chooser is never seen, covered or not.
        if (panelName == covered.panel && covered.control != std::string_view("NxColorPicker1"))
            m_controls.controlNamed(covered.control)->setVisible(!inFront);
    }
}

// Reads both switches from the model, which the binding has already updated at this point.
void SettingsPanel::applyVideoSwitch()
{
    const Settings &s = m_model.settings();
    const SwitchView view = ViewForSwitches(s.CheckVideo, s.CheckAudio);
    m_audioTypeList->setVisible(view.comboBoxATVisible);
    m_videoTypeList->setVisible(view.comboBoxVTVisible);
    // Every video cover panel moves together.
    for (const char *panel : kVideoCoverPanels)
        setCoverPanelInFront(panel, view.videoPanelsInFront);
}

// Only the audio list and the audio panel depend on this switch.
void SettingsPanel::applyAudioSwitch()
{
    const Settings &s = m_model.settings();
    const SwitchView view = ViewForSwitches(s.CheckVideo, s.CheckAudio);
    m_audioTypeList->setVisible(view.comboBoxATVisible);
    setCoverPanelInFront(kAudioCoverPanel, view.audioPanelInFront);
}

void SettingsPanel::videoTypeChosen()
{
    m_model.chooseVideoType(m_videoTypeList->currentText());
}

void SettingsPanel::applyPreset()
{
    m_model.choosePreset(m_presetList->currentText());
}

// ---------------------------------------------------------------- pad colour

void SettingsPanel::choosePadColour()
{
    // The model keeps the colour packed in one quint32, split here into its three channels.
    const quint32 picked = m_model.padColour();
    const QColor current(RedOf(picked), GreenOf(picked), BlueOf(picked));
    const std::optional<QColor> chosen =
        m_services.chooser().chooseColour(m_services.window(), current);
    // A cancelled chooser leaves the colour unchanged.
    if (!chosen)
        return;
    // A chooser answers "None" with a colour that holds none.
    m_model.choosePadColour(chosen->isValid()
                                ? ColourValue(chosen->red(), chosen->green(), chosen->blue())
                                : kNoColour);
}

void SettingsPanel::showPadColour(quint32 colour)
{
    // Runs on the model's padColourChanged, so every change of the colour repaints the swatch.
    SetBackground(m_controls.padColourPanel(),
                  QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
}

// ---------------------------------------------------------------- option files

void SettingsPanel::saveOptionFile()
{
    FileRequest request;
    request.filter = OptionFileFilter();
    request.initialName = m_lastOptionSave;
    request.startFolder = QDir::homePath();
    request.defaultSuffix = QLatin1String(kOptionFileSuffix);
    const std::optional<QString> name = m_services.chooser().saveFile(m_services.window(), request);
    if (!name)
        return;
    // Remembered before saving, so that even a failed save proposes the same name next time.
    m_lastOptionSave = *name;
    const Result<void> done = m_model.saveOptionFile(*name);
    if (!done)
        ShowPlainMessage(m_services.window(), done.error().text(m_model.language()));
}

void SettingsPanel::openOptionFile()
{
    FileRequest request;
    request.filter = OptionFileFilter();
    request.initialName = m_lastOptionOpen;
    request.startFolder = QDir::homePath();
    request.defaultSuffix = QLatin1String(kOptionFileSuffix);
    const std::optional<QString> name = m_services.chooser().openFile(m_services.window(), request);
    if (!name)
        return;
    // Remembered before loading, just as for saving.
    m_lastOptionOpen = *name;
    const Result<void> done = m_model.loadOptionFile(*name);
    if (!done)
        ShowPlainMessage(m_services.window(), done.error().text(m_model.language()));
}

// ---------------------------------------------------------------- extra options

void SettingsPanel::applyExtraRows()
{
    // ExtraRows gives both rows' visibility and the tops of the edit row's controls from the two
    // boxes.
    const ExtraRowsLayout l = ExtraRows(m_addOptionsBox->isChecked(), m_editLineBox->isChecked());
    for (QWidget *w :
         {static_cast<QWidget *>(m_addOptionsEdit), static_cast<QWidget *>(m_engineOptionsButton),
          static_cast<QWidget *>(m_engineHelpButton)})
        w->setVisible(l.addRowVisible);
    // Only the vertical place changes; each control keeps its x.
    m_editLineBox->move(m_editLineBox->x(), l.checkBoxEditTop);
    m_editLine->move(m_editLine->x(), l.editLineTop);
    m_showOptionsButton->move(m_showOptionsButton->x(), l.editButtonsTop);
    m_refreshButton->move(m_refreshButton->x(), l.editButtonsTop);
    for (QWidget *w :
         {static_cast<QWidget *>(m_editLine), static_cast<QWidget *>(m_showOptionsButton),
          static_cast<QWidget *>(m_refreshButton)})
        w->setVisible(l.editRowVisible);
}

void SettingsPanel::addOptionsToggled()
{
    applyExtraRows();
    // Ticking the box moves the focus straight to the options field.
    if (m_addOptionsBox->isChecked())
        m_addOptionsEdit->setFocus();
}

// Shared by ticking the box and the refresh button.
void SettingsPanel::refreshEditLine()
{
    applyExtraRows();
    // A fresh line replaces whatever the user typed; unticking keeps it.
    if (m_editLineBox->isChecked()) {
        m_editLine->setText(BuildOptions(m_model.settings(), m_model.sharedValues().PadColorHex));
        // The cursor goes to the start, so the beginning of a long line shows.
        m_editLine->setCursorPosition(0);
    }
}

void SettingsPanel::showOptions()
{
    // Nothing is shown while the edit-line box is unticked.
    if (m_editLineBox->isChecked())
        ShowPlainMessage(m_services.window(),
                         BuildOptions(m_model.settings(), m_model.sharedValues().PadColorHex));
}

} // namespace vexo
