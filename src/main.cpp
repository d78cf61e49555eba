// Start of the program: the application, its three windows in their order,
// the message loop until the main window closes.
#include "core/platform/app_title.h"
#include "core/platform/temp_folders.h"
#include "ui/about/about_box.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/quit_on_signals.h"
#include "ui/web/html_code_editor.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    // What a killed earlier run left behind: its private folder with the tools.
    RemoveStaleTempFolders(SystemTempFolder());

    TForm1 Form1;
    TForm2 Form2(&Form1);
    TForm3 Form3(&Form1);
    Form1.setCompanionWindows(&Form2, &Form3);

    // Shutdown, logout, kill and Ctrl+C end the program as closing its window does.
    CloseOnQuitSignals(&Form1);

    Form1.show();
    return app.exec();
}
