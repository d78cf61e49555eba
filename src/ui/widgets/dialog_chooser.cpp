#include "ui/widgets/dialog_chooser.h"

#include "core/lang/messages.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
    const QString folder = QFileDialog::getExistingDirectory(parent, prompt);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QColor> QtDialogChooser::chooseColour(QWidget *parent, const QColor &initial)
{
    // The palette and custom colours of the toolkit's dialog, plus "None".
    QDialog dialog(parent);
    dialog.setWindowTitle(MessageText(MessageId::PadColourTitle, french()));
    auto *picker = new QColorDialog(initial, &dialog);
    picker->setWindowFlags(Qt::Widget);
    picker->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton *none = buttons->addButton(MessageText(MessageId::PadColourNone, french()),
                                           QDialogButtonBox::ResetRole);
    bool noneChosen = false;
    QObject::connect(none, &QPushButton::clicked, &dialog, [&] {
        noneChosen = true;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(picker);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (noneChosen)
        return QColor();
    return picker->currentColor();
}
