/*
 * Holds the live Settings record with the shared values, saved bit rate, pad colour and language,
 * and emits a signal per control change. Every write goes through setText, setFlag or setPosition,
 * which skip unchanged values and run coupled rules. TrackBar1 also writes EditVolume, and
 * CheckBoxSQ swaps VideoBitrate. The choose methods layer preset and video-type rules on top,
 * while setSettings and option loading write texts without them.
 */
#include "core/settings/settings_model.h"

#include "core/settings/option_file.h"
#include "core/settings/panel_rules.h"
#include "core/settings/presets.h"

namespace vexo {

namespace {

// Resolved when compiling: a misspelled name here fails the build, and the references compare by
// address with the rows passed to the setters.
constexpr const SettingsControl &kTrackBar1 = SettingsControlNamed("TrackBar1");
constexpr const SettingsControl &kEditVolume = SettingsControlNamed("EditVolume");
constexpr const SettingsControl &kVideoBitrate = SettingsControlNamed("VideoBitrate");
constexpr const SettingsControl &kCheckBoxSQ = SettingsControlNamed("CheckBoxSQ");
constexpr const SettingsControl &kCheckBoxMD = SettingsControlNamed("CheckBoxMD");
constexpr const SettingsControl &kComboBoxVT = SettingsControlNamed("ComboBoxVT");
constexpr const SettingsControl &kPreset = SettingsControlNamed("Preset");

} // namespace

SettingsModel::SettingsModel(QObject *parent) : QObject(parent) {}

void SettingsModel::setText(const SettingsControl &control, const QString &text)
{
    Q_ASSERT(control.text);
    QString &field = m_settings.*control.text;
    // An unchanged value emits nothing, so repeated writes while applying a record stay silent.
    if (field == text)
        return;
    field = text;
    emit controlChanged(control);
}

void SettingsModel::setFlag(const SettingsControl &control, bool ticked)
{
    Q_ASSERT(control.flag);
    bool &field = m_settings.*control.flag;
    if (field == ticked)
        return;
    field = ticked;
    // The swap runs before this control's own signal, so VideoBitrate's change is emitted first.
    if (&control == &kCheckBoxSQ)
        sameQualityChanged();
    emit controlChanged(control);
}

void SettingsModel::setPosition(const SettingsControl &control, int position)
{
    Q_ASSERT(control.position);
    int &field = m_settings.*control.position;
    if (field == position)
        return;
    field = position;
    // EditVolume is written and signalled before the bar's own change.
    if (&control == &kTrackBar1)
        setText(kEditVolume, VolumeText(position));
    emit controlChanged(control);
}

void SettingsModel::setSettings(const Settings &s)
{
    // The table has the bar first: moving it writes EditVolume, whose own text comes later.
    for (const SettingsControl &c : kSettingsControls) {
        switch (c.kind) {
        case SettingsControlKind::Edit:
        case SettingsControlKind::List:
            setText(c, s.*c.text);
            break;
        case SettingsControlKind::CheckBox:
            setFlag(c, s.*c.flag);
            break;
        case SettingsControlKind::TrackBar:
            setPosition(c, s.*c.position);
            break;
        }
    }
}

void SettingsModel::sameQualityChanged()
{
    const SameQualityState state =
        SameQualityChanged(m_settings.CheckBoxSQ, m_settings.VideoBitrate, m_savedBitrate);
    m_savedBitrate = state.SavedBitrate;
    setText(kVideoBitrate, state.VideoBitrate);
    setVideoBitrateEnabled(state.videoBitrateEnabled);
}

void SettingsModel::setVideoBitrateEnabled(bool enabled)
{
    if (m_videoBitrateEnabled == enabled)
        return;
    m_videoBitrateEnabled = enabled;
    emit videoBitrateEnabledChanged(enabled);
}

void SettingsModel::chooseVideoType(const QString &type)
{
    setText(kComboBoxVT, type);
    const bool wasEnabled = m_shared.MetaDataEnabled;
    m_shared = ChooseVideoType(m_shared, type);
    // Emitted on every choice, even when the extension stays the same; the MetaData signal fires
    // only on a change.
    emit outputExtChosen(m_shared.OutputExt);
    if (m_shared.MetaDataEnabled != wasEnabled)
        emit metaDataEnabledChanged(m_shared.MetaDataEnabled);
}

void SettingsModel::choosePreset(const QString &name)
{
    // The Preset text is written even for a name with no row.
    setText(kPreset, name);
    // The preset is applied to a copy, so each changed control is then written through its setter
    // and signalled one by one.
    Settings record = m_settings;
    if (!ApplyPreset(name, record))
        return;
    // Only the preset's own controls are written.
    for (const PresetTextField &f : kPresetTextFields)
        setText(*FindSettingsControl(f.control), record.*f.field);
    setFlag(kCheckBoxMD, record.CheckBoxMD);
    // A type comes with its rules, as if the user had chosen it.
    if (FindPreset(name)->ComboBoxVT)
        chooseVideoType(record.ComboBoxVT);
}

void SettingsModel::choosePadColour(quint32 colour)
{
    // Only a user choice updates the hex text that is saved; showPadColour alone changes just the
    // shown colour.
    m_shared.PadColorHex = ColorToHex(colour);
    showPadColour(colour);
}

void SettingsModel::showPadColour(quint32 colour)
{
    m_padColour = colour;
    emit padColourChanged(colour);
}

void SettingsModel::setLanguage(Language language)
{
    if (m_language == language)
        return;
    m_language = language;
    emit languageChanged(language);
}

Result<void> SettingsModel::saveOptionFile(const QString &path) const
{
    // Saves the record, the pad colour's hex text and the language; the model is not changed.
    return SaveOptionFile(path, OptionValuesToSave(m_settings, m_shared.PadColorHex, m_language));
}

Result<void> SettingsModel::loadOptionFile(const QString &path)
{
    const Result<IniText> ini = ReadOptionFile(path);
    // A read failure is returned before any control changes.
    if (!ini)
        return Failure(ini.error());
    for (const LoadedOption &option : OptionValuesToApply(ini.value())) {
        const OptionKey &key = *option.key;
        switch (key.kind) {
        case OptionKind::Text:
            // Lists take the text only: no preset or type rule runs.
            setText(*FindSettingsControl(key.name), option.text);
            break;
        case OptionKind::Flag:
            if (key.flag)
                setFlag(*FindSettingsControl(key.name), option.ticked);
            else if (option.ticked)
                setLanguage(Language::French); // a file never switches back to English
            break;
        case OptionKind::Colour:
            // The text is stored even when it is no valid colour, and the failure stops the loop,
            // so options before it stay applied and those after it are skipped.
            m_shared.PadColorHex = option.text;
            if (!option.colour)
                return Failure({MessageId::InvalidNumber, {option.text}});
            showPadColour(*option.colour);
            break;
        }
    }
    return {};
}

} // namespace vexo
