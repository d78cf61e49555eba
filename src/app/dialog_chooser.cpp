/*
 * Implements the chooser with Qt's own dialogs: opening and saving share one configured
 * QFileDialog, while folders and colours use the static calls, and every method answers
 * std::nullopt when the user cancels.
 */
#include "app/dialog_chooser.h"

#include <QColorDialog>
#include <QFileDialog>

namespace {

// Open mode accepts only an existing file and save mode any name; an empty suffix or initial name
// in the request leaves the dialog's own default.
std::optional<QString> runFileDialog(QWidget *parent, const FileRequest &request,
                                     QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString(), request.startFolder, request.filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The filters carry both letter cases; their names say enough.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setSizeGripEnabled(true);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
    // A dialog closed without acceptance, or accepted with no selection, counts as cancelled;
    // otherwise the first selected path is the answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtDialogChooser::openFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogChooser::saveFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

std::optional<QString> QtDialogChooser::chooseFolder(QWidget *parent, const QString &prompt)
{
    // The static dialog answers a cancel with an empty path, which becomes std::nullopt here.
    const QString folder = QFileDialog::getExistingDirectory(parent, prompt);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QColor> QtDialogChooser::chooseColour(QWidget *parent, const QColor &initial)
{
    const QColor colour = QColorDialog::getColor(initial, parent);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}
