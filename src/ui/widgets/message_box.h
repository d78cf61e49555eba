// The program's message boxes: application title, one OK button; the plain
// one has no icon, the others tell an error or a job's outcome by theirs; and
// the one question before a file is replaced.
#pragma once

#include <QString>

class QWidget;

namespace vexo {

void ShowPlainMessage(QWidget *parent, const QString &text);
void ShowErrorMessage(QWidget *parent, const QString &text);
void ShowInformationMessage(QWidget *parent, const QString &text);

// The question asked before a file of the user's is replaced: Yes or No,
// No unless chosen. True for Yes.
bool AskToReplace(QWidget *parent, const QString &text);

} // namespace vexo
