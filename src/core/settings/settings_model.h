// The state behind the main window's settings: the record, the shared
// values, the interface language, the bit rate kept aside by "Same Quality"
// and the chooser's colour. It runs the rules that tie the settings together
// and loads and saves option files; a window shows what it emits and routes
// the user's changes to it.
#pragma once

#include "core/lang/result.h"
#include "core/settings/settings.h"
#include "core/settings/settings_controls.h"

#include <QObject>
#include <QString>

namespace vexo {

class SettingsModel : public QObject
{
    Q_OBJECT
public:
    explicit SettingsModel(QObject *parent = nullptr);

    const Settings &settings() const { return m_settings; }
    const SharedValues &sharedValues() const { return m_shared; }
    Language language() const { return m_language; }
    // VideoBitrate's text from before "Same Quality" was ticked.
    const QString &savedBitrate() const { return m_savedBitrate; }
    // The chooser's selected colour (kNoColour for "None").
    quint32 padColour() const { return m_padColour; }
    bool metaDataEnabled() const { return m_shared.MetaDataEnabled; }
    bool videoBitrateEnabled() const { return m_videoBitrateEnabled; }

    // One control's new value, from its widget or from code. The rule tied to
    // it runs: the bar writes EditVolume, "Same Quality" sets the bit rate
    // aside. Lists run none; their rules follow a choice (below).
    void setText(const SettingsControl &control, const QString &text);
    void setFlag(const SettingsControl &control, bool ticked);
    void setPosition(const SettingsControl &control, int position);
    // Every control in the table's order, each as its own change.
    void setSettings(const Settings &settings);

    // The user chose a video type: it sets the output extension (announced
    // even when it stays) and whether "MetaData" can be used.
    void chooseVideoType(const QString &type);
    // The user chose a preset: its seven values, and its video type with that
    // type's rules when it has one; nothing for an unknown name.
    void choosePreset(const QString &name);
    void choosePadColour(quint32 colour);
    void setLanguage(Language language);

    // Writes the settings and the language into the option file.
    Result<void> saveOptionFile(const QString &path) const;
    // Applies the option file key by key, so that each rule runs in the
    // file's order; a colour that is no number stops it there and fails.
    // What is no option file fails and changes nothing.
    Result<void> loadOptionFile(const QString &path);

signals:
    // The control's value changed (the record holds the new one).
    void controlChanged(const SettingsControl &control);
    void languageChanged(Language language);
    void padColourChanged(quint32 colour);
    void outputExtChosen(const QString &ext);
    void metaDataEnabledChanged(bool enabled);
    void videoBitrateEnabledChanged(bool enabled);

private:
    void sameQualityChanged();
    void setVideoBitrateEnabled(bool enabled);
    void showPadColour(quint32 colour);

    Settings m_settings;
    SharedValues m_shared;
    Language m_language = kSourceLanguage;
    QString m_savedBitrate;
    quint32 m_padColour = 0;
    bool m_videoBitrateEnabled = true;
};

} // namespace vexo
