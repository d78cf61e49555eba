/*
 * Keeps a job's input and output name fields in step with the user and the settings. The
 * constructor connects the fields, browse buttons, File menu items, video checkbox and the model's
 * output-extension signal to private slots, and each slot rewrites the output field through helper
 * functions from the input name, the output type and the video switch. Each browse, and each
 * non-empty drop, ends with namesTouched whether or not a name was taken. The only state kept
 * between calls is the last name chosen in the save dialog, which seeds its next opening.
 */
#include "ui/main_window/file_name_fields.h"

#include "core/lang/messages.h"
#include "core/output/output_names.h"
#include "core/platform/name_bytes.h"
#include "core/settings/panel_rules.h"
#include "core/settings/settings_model.h"
#include "ui/main_window/window_controls.h"
#include "ui/main_window/window_services.h"
#include "ui/widgets/message_box.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexo {

FileNameFields::FileNameFields(WindowControls &controls, SettingsModel &model,
                               WindowServices &services, QObject *parent)
    : QObject(parent), m_model(model), m_services(services),
      m_inputEdit(controls.control<QLineEdit>("Edit1")),
      m_outputEdit(controls.control<QLineEdit>("Edit2")),
      m_browseInputButton(controls.control<QPushButton>("Button1")),
      m_browseOutputButton(controls.control<QPushButton>("Button2")),
      m_outputHeading(controls.control<QLabel>("Label2"))
{
    // Every change to the input text, whether typed, browsed or dropped, replaces the output name
    // with a freshly derived one, so a hand edit of the output field is lost when the input
    // changes.
    connect(m_inputEdit, &QLineEdit::textChanged, this, &FileNameFields::deriveOutputName);
    connect(m_browseInputButton, &QPushButton::clicked, this, &FileNameFields::browseInput);
    connect(m_browseOutputButton, &QPushButton::clicked, this, &FileNameFields::browseOutput);
    // The menu works also while a job has disabled the buttons.
    connect(controls.menuItem("Open1"), &QAction::triggered, this, &FileNameFields::browseInput);
    connect(controls.menuItem("Save1"), &QAction::triggered, this, &FileNameFields::browseOutput);
    connect(controls.control<QCheckBox>("CheckVideo"), &QCheckBox::toggled, this,
            &FileNameFields::followVideoSwitch);
    // Only the extension of the current output name is swapped; the rest of the name stays as it
    // is.
    connect(&m_model, &SettingsModel::outputExtChosen, this, [this](const QString &ext) {
        m_outputEdit->setText(WithOutputExtension(m_outputEdit->text(), ext));
    });
}

QString FileNameFields::inputName() const
{
    return m_inputEdit->text();
}

QString FileNameFields::outputName() const
{
    return m_outputEdit->text();
}

void FileNameFields::takeDroppedFiles(const QStringList &names)
{
    // An empty drop changes nothing and emits no namesTouched, so the last result stays shown.
    if (names.isEmpty())
        return;
    // Each name runs the output derivation in turn; the last one stays.
    for (const QString &name : names)
        m_inputEdit->setText(name);
    emit namesTouched();
}

void FileNameFields::setEditable(bool editable)
{
    for (QWidget *w :
         {static_cast<QWidget *>(m_inputEdit), static_cast<QWidget *>(m_browseInputButton),
          static_cast<QWidget *>(m_outputEdit), static_cast<QWidget *>(m_browseOutputButton)})
        w->setEnabled(editable);
}

void FileNameFields::focusField(JobFocus field)
{
    (field == JobFocus::Edit1 ? m_inputEdit : m_outputEdit)->setFocus();
}

void FileNameFields::browseInput()
{
    FileRequest request;
    request.filter = OpenVideoFilter();
    // A name for which NameLostItsBytes holds is reported in an error box with the name in it and
    // never reaches the field.
    const std::optional<QString> name = m_services.chooser().openFile(m_services.window(), request);
    // A cancelled dialog keeps the name but still ends the last result.
    if (name && NameLostItsBytes(*name))
        ShowErrorMessage(m_services.window(),
                         MessageText(MessageId::NameNotUtf8, m_model.language()).arg(*name));
    else if (name)
        m_inputEdit->setText(*name);
    emit namesTouched();
}

void FileNameFields::browseOutput()
{
    FileRequest request;
    request.filter = SaveVideoFilter(m_model.sharedValues().OutputExt);
    // Starts as "video" and afterwards holds the dialog's raw choice, before any extension is
    // added.
    request.initialName = m_lastOutputName;
    // No default suffix: the extension of the output type is added below,
    // and the dialog's overwrite question is about that name.
    const Settings &s = m_model.settings();
    // The extension depends on the shared output type, the video switch and the audio type
    // together, read at the moment of browsing.
    const QString ext =
        OutputTypeExtension(m_model.sharedValues().OutputExt, s.CheckVideo, s.ComboBoxAT);
    request.finalName = [ext](const QString &chosen) { return SavedOutputName(chosen, ext); };
    const std::optional<QString> name = m_services.chooser().saveFile(m_services.window(), request);
    if (name) {
        m_lastOutputName = *name;
        // The field gets the same SavedOutputName result the dialog was given through finalName,
        // so the name that was asked about is the name that is used.
        m_outputEdit->setText(SavedOutputName(*name, ext));
    }
    emit namesTouched();
}

void FileNameFields::deriveOutputName()
{
    const Settings &s = m_model.settings();
    // The settings are read at call time, so a changed audio type or video switch shows up at the
    // next edit of the input.
    m_outputEdit->setText(DeriveOutputName(m_inputEdit->text(), m_model.sharedValues().OutputExt,
                                           s.CheckVideo, s.ComboBoxAT, QDir::homePath()));
}

// Reads the video switch from the model's settings rather than from the toggled argument, then
// resizes the heading so that its new text fits.
void FileNameFields::followVideoSwitch()
{
    const Settings &s = m_model.settings();
    m_outputHeading->setText(OutputHeading(s.CheckVideo, m_model.language()));
    m_outputHeading->adjustSize();
    m_outputEdit->setText(
        OutputNameForVideoSwitch(m_outputEdit->text(), s.CheckVideo, s.ComboBoxAT));
}

void FileNameFields::followAudioType(const QString &type)
{
    // The type comes without a dot, which is added here: "mp3" becomes ".mp3".
    m_outputEdit->setText(WithOutputExtension(m_outputEdit->text(), QLatin1Char('.') + type));
}

} // namespace vexo
