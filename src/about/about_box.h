// The About box: a small black tool window of the main window, created
// hidden at start and shown on request.
#pragma once

#include <QWidget>

class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
};
