// What the main window offers a keyboard-only user beyond the focus chain:
// Alt+letter keys on every menu entry in the language shown, F10 for the
// menu bar, the desktop's standard keys for the usual entries, Ctrl+Return
// to start the job from anywhere, and fields that Alt combinations never
// type into.
#pragma once

#include <QObject>

class QMainWindow;

namespace vexo {

class WindowControls;

class KeyboardAccess : public QObject
{
    Q_OBJECT
public:
    KeyboardAccess(QMainWindow *window, WindowControls &controls);

    // Marks every menu entry's Alt key anew, from the captions it shows now.
    void markMenus();

signals:
    void startRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *m_window;
};

} // namespace vexo
