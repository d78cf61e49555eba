// The dialogs the windows open (files, folders, colours) behind one small
// interface, so that tests can answer them without a real dialog. A dialog
// the user cancels gives no value.
#pragma once

#include "core/lang/language.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace vexo {

struct FileRequest
{
    QString filter;        // Qt filter text, entries separated by ";;"
    QString initialName;   // file name proposed when the dialog opens
    QString startFolder;   // empty: where the toolkit puts it
    QString defaultSuffix; // without its dot; empty: none added
    // The name the caller makes of a chosen one; a save dialog's overwrite
    // question asks about that name. Unset: the chosen name itself.
    std::function<QString(const QString &)> finalName;
};

class DialogChooser
{
public:
    virtual ~DialogChooser() = default;
    virtual std::optional<QString> openFile(QWidget *parent, const FileRequest &request) = 0;
    // Asks before replacing an existing file.
    virtual std::optional<QString> saveFile(QWidget *parent, const FileRequest &request) = 0;
    virtual std::optional<QString> chooseFolder(QWidget *parent, const QString &prompt) = 0;
    // An invalid colour means the user chose "None".
    virtual std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) = 0;

    // The language of the texts the chooser writes itself.
    void setLanguage(vexo::Language language) { m_language = language; }
    vexo::Language language() const { return m_language; }

private:
    vexo::Language m_language = vexo::kSourceLanguage;
};

// The desktop's own dialogs.
class QtDialogChooser final : public DialogChooser
{
public:
    std::optional<QString> openFile(QWidget *parent, const FileRequest &request) override;
    std::optional<QString> saveFile(QWidget *parent, const FileRequest &request) override;
    std::optional<QString> chooseFolder(QWidget *parent, const QString &prompt) override;
    std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) override;
};

} // namespace vexo
