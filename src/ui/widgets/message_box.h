// The program's plain message box: application title, one OK button, no icon.
#pragma once

#include <QString>

class QWidget;

void ShowPlainMessage(QWidget *parent, const QString &text);
