// The program's message boxes: application title, one OK button; the plain
// one has no icon, the others tell an error or a job's outcome by theirs; and
// the questions before a file is replaced and with several answers.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vexo {

void ShowPlainMessage(QWidget *parent, const QString &text);
void ShowErrorMessage(QWidget *parent, const QString &text);
void ShowInformationMessage(QWidget *parent, const QString &text);

// The question asked before a file of the user's is replaced: Yes or No,
// No unless chosen. True for Yes.
bool AskToReplace(QWidget *parent, const QString &text);

// A question answered by one of `choices`, one button each, the first the
// default. Returns the index chosen; `escapeChoice` when the box is closed
// or Escape is pressed.
int AskWithChoices(QWidget *parent, const QString &text, const QStringList &choices,
                   int escapeChoice);

} // namespace vexo
