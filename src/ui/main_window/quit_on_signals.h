// Shutdown, logout, kill and Ctrl+C close the main window as the user would.
#pragma once

class QWidget;

namespace vexo {

// From now on SIGTERM, SIGHUP and SIGINT close `window` (its close handler
// stops the job and removes the temporary folder) and end the message loop,
// so that nothing of the program's is left running or lying about. The
// signals get their earlier actions back when the window is destroyed. When
// they cannot be caught, standard error says so and the window goes on.
void CloseOnQuitSignals(QWidget *window);

} // namespace vexo
