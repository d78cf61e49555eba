// The settings side of the main window, bound to the settings model: each
// settings control shows the model's value and reports the user's changes to
// it; the digit filter and typing limits, the panel rules (switches, types,
// cover panels), presets, option files, the pad colour and the two rows of
// extra options.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vexo {

struct SettingsControl;
class SettingsModel;
class WindowControls;
class WindowServices;

class SettingsPanel : public QObject
{
    Q_OBJECT
public:
    SettingsPanel(WindowControls &controls, SettingsModel &model, WindowServices &services,
                  QObject *parent = nullptr);

signals:
    // The user chose an audio type in its list; `type` is the list's text.
    void audioTypeChosen(const QString &type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keeps the model in step with what the user does to a settings control.
    void bindSetting(const SettingsControl &control, QWidget *widget);
    // Writes the model's value of a settings control into its widget, when it differs.
    void showControl(const SettingsControl &control);
    // Guards every control the settings table marks digits-only.
    void filterDigits();
    void filterDigits(QWidget *control, int typingLimit);
    void connectPanelRules();

    void applyVideoSwitch();
    void applyAudioSwitch();
    void videoTypeChosen();
    // Brings a cover panel to the front (hiding its controls) or sends it back.
    void setCoverPanelInFront(std::string_view panelName, bool inFront);
    // A preset typed or picked in Preset fills its seven settings.
    void applyPreset();
    void choosePadColour();
    void showPadColour(quint32 colour);
    // Option files: save the settings and language, or load and apply them.
    void saveOptionFile();
    void openOptionFile();
    void applyExtraRows();
    void addOptionsToggled();
    void refreshEditLine();
    void showOptions();

    WindowControls &m_controls;
    SettingsModel &m_model;
    WindowServices &m_services;
    QSet<QObject *> m_digitFiltered;
    // Maximum lengths of typing into fields (all of them digit-filtered).
    QHash<QObject *, int> m_typingLimits;
    // Each option-file dialog proposes the name last chosen in it.
    QString m_lastOptionSave = QStringLiteral("MyOptions");
    QString m_lastOptionOpen;

    QCheckBox *m_videoSwitch;
    QCheckBox *m_audioSwitch;
    QComboBox *m_videoTypeList;
    QComboBox *m_audioTypeList;
    QComboBox *m_presetList;
    QCheckBox *m_addOptionsBox;
    QLineEdit *m_addOptionsEdit;
    QPushButton *m_engineOptionsButton;
    QPushButton *m_engineHelpButton;
    QCheckBox *m_editLineBox;
    QLineEdit *m_editLine;
    QPushButton *m_showOptionsButton;
    QPushButton *m_refreshButton;
};

} // namespace vexo
