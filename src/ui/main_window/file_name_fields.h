// The file names of a job: the input and output fields with their browse
// buttons and File menu items, dropped files, and the output name that
// follows the input, the output type and the video switch.
#pragma once

#include "core/encoding/job_rules.h"

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexo {

class SettingsModel;
class WindowControls;
class WindowServices;

class FileNameFields : public QObject
{
    Q_OBJECT
public:
    FileNameFields(WindowControls &controls, SettingsModel &model, WindowServices &services,
                   QObject *parent = nullptr);

    QString inputName() const;
    QString outputName() const;
    // Takes the names as a drop of those files on the window does.
    void takeDroppedFiles(const QStringList &names);
    // While a job runs neither the names nor their buttons can change.
    void setEditable(bool editable);
    void focusField(JobFocus field);
    // The user chose an audio type: the output name takes its extension.
    void followAudioType(const QString &type);

signals:
    // The user browsed for a name (chosen or not) or dropped files: the
    // last job's result is no longer what the fields show.
    void namesTouched();

private:
    void browseInput();
    void browseOutput();
    void deriveOutputName();
    void followVideoSwitch();

    SettingsModel &m_model;
    WindowServices &m_services;
    QLineEdit *m_inputEdit;
    QLineEdit *m_outputEdit;
    QPushButton *m_browseInputButton;
    QPushButton *m_browseOutputButton;
    QLabel *m_outputHeading;
    QString m_lastOutputName = QStringLiteral("video");
};

} // namespace vexo
