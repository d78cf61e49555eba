// The HTML code editor: a tool window of the main window that composes the
// code embedding a player in a page; created hidden at start.
#pragma once

#include <QWidget>

class TForm3 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
};
