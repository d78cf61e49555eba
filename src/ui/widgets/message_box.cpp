/*
 * Wraps QMessageBox in modal dialogs that each carry the application title and show their text as
 * plain text after ShownLineBreaks. The three notices differ only by icon and share showMessage.
 * AskToReplace returns true only for Yes, and AskWithChoices maps the clicked button back to its
 * index in the choices.
 */
#include "ui/widgets/message_box.h"

#include "core/lang/app_title.h"
#include "core/lang/line_breaks.h"

#include <QMessageBox>
#include <QPushButton>

namespace vexo {

namespace {

void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    // exec() runs a local event loop, so the caller waits here until the box is closed.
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
    // No is the default, so Enter alone never answers Yes.
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

int AskWithChoices(QWidget *parent, const QString &text, const QStringList &choices,
                   int escapeChoice)
{
    QMessageBox box(QMessageBox::Question, AppTitle(), ShownLineBreaks(text), QMessageBox::NoButton,
                    parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> buttons;
    for (const QString &choice : choices)
        buttons << box.addButton(choice, QMessageBox::AcceptRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    if (escapeChoice >= 0 && escapeChoice < buttons.size())
        box.setEscapeButton(buttons[escapeChoice]);
    box.exec();
    // When no button of this list was clicked, or the list is empty, indexOf gives -1 and
    // escapeChoice is returned as given, even if it lies outside the list.
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return chosen < 0 ? escapeChoice : int(chosen);
}

} // namespace vexo
