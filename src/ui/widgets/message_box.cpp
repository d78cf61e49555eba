#include "ui/widgets/message_box.h"

#include "core/lang/app_title.h"
#include "core/lang/line_breaks.h"

#include <QMessageBox>

namespace vexo {

namespace {

void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, AppTitle(), ShownLineBreaks(text), QMessageBox::Ok, parent);
    // File names and tool messages are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void ShowPlainMessage(QWidget *parent, const QString &text)
{
    showMessage(parent, QMessageBox::NoIcon, text);
}

void ShowErrorMessage(QWidget *parent, const QString &text)
{
    showMessage(parent, QMessageBox::Critical, text);
}

void ShowInformationMessage(QWidget *parent, const QString &text)
{
    showMessage(parent, QMessageBox::Information, text);
}

bool AskToReplace(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, AppTitle(), ShownLineBreaks(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

} // namespace vexo
