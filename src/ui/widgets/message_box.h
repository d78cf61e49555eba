// The program's plain message box: application title, one OK button, no icon.
#pragma once

#include <QString>

class QWidget;

namespace vexo {

void ShowPlainMessage(QWidget *parent, const QString &text);

} // namespace vexo
