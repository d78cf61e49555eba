#include "ui/widgets/dialog_chooser.h"

#include "core/lang/messages.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexo {

namespace {

// A save dialog whose overwrite question is about the name the caller will
// really write, which may differ from the one typed.
class FinalNameDialog final : public QFileDialog
{
public:
    FinalNameDialog(QWidget *parent, const FileRequest &request, Language language)
        : QFileDialog(parent, QString(), request.startFolder, request.filter),
          m_finalName(request.finalName), m_language(language)
    {}

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (m_finalName && acceptMode() == AcceptSave && !chosen.isEmpty() &&
            !QFileInfo(chosen.constFirst()).isDir()) {
            const QFileInfo real(m_finalName(chosen.constFirst()));
            if (real.exists() &&
                QMessageBox::warning(
                    this, windowTitle(),
                    MessageText(MessageId::ReplaceExistingFile, m_language, {real.fileName()}),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
                return;
        }
        QFileDialog::accept();
    }

private:
    std::function<QString(const QString &)> m_finalName;
    Language m_language;
};

std::optional<QString> runFileDialog(QWidget *parent, const FileRequest &request,
                                     QFileDialog::AcceptMode mode, Language language)
{
    FinalNameDialog dialog(parent, request, language);
    dialog.setAcceptMode(mode);
    if (request.finalName && mode == QFileDialog::AcceptSave) {
        // The question above replaces the dialog's own, which a desktop's
        // native dialog would ask about the typed name.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    }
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
    return runFileDialog(parent, request, QFileDialog::AcceptOpen, language());
}

std::optional<QString> QtDialogChooser::saveFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave, language());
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
    dialog.setWindowTitle(MessageText(MessageId::PadColourTitle, language()));
    auto *picker = new QColorDialog(initial, &dialog);
    picker->setWindowFlags(Qt::Widget);
    picker->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton *none = buttons->addButton(MessageText(MessageId::PadColourNone, language()),
                                           QDialogButtonBox::ResetRole);
    bool noneChosen = false;
    QObject::connect(none, &QPushButton::clicked, &dialog, [&] {
        noneChosen = true;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The picker is a dialog of its own: Escape inside it would close it
    // alone and leave the buttons behind. It ends the whole chooser instead.
    QObject::connect(picker, &QDialog::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(picker);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (noneChosen)
        return QColor();
    return picker->currentColor();
}

} // namespace vexo
