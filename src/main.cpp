// Start of the program: with --convert (or --help, --version, a usage
// error) a console run without any window; else the application, its main
// window, and the message loop until the main window closes.
#include "cli/console_launch.h"
#include "cli/launch_command.h"
#include "core/lang/app_title.h"
#include "core/lang/language.h"
#include "core/lang/messages.h"
#include "core/lang/user_language.h"
#include "core/platform/startup_times.h"
#include "core/temp/stale_folders.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/quit_on_signals.h"
#include "ui/widgets/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <QWindow>
#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace vexo;

namespace {

// Runs `then` once the window's first frame is painted and sent (at the
// latest after a second, for a window the system never exposes), and marks
// those steps for the start-up times.
class AfterFirstFrame final : public QObject
{
public:
    AfterFirstFrame(QWindow *window, std::function<void()> then)
        : QObject(window), m_then(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, &AfterFirstFrame::finish);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            MarkStartupStep("expose");
            watched->removeEventFilter(this);
            // The expose is handled by painting and sending the frame; this comes after.
            QTimer::singleShot(0, this, [this] {
                MarkStartupStep("first frame painted");
                finish();
            });
        }
        return false;
    }

private:
    void finish()
    {
        if (!m_then)
            return;
        const std::function<void()> then = std::move(m_then);
        m_then = nullptr;
        then();
        deleteLater();
    }

    std::function<void()> m_then;
};

} // namespace

int main(int argc, char **argv)
{
    StartStartupClock();
    QList<QByteArray> words;
    for (int i = 1; i < argc; ++i)
        words << QByteArray(argv[i]);
    const LaunchCommand command = ParseLaunchArguments(words);
    if (command.mode != LaunchMode::Window) {
        // No display is needed, nor touched.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(AppTitle());
        return RunConsoleLaunch(command, StartLanguage(UserLanguageName()));
    }

    QApplication app(argc, argv);
    MarkStartupStep("QApplication");
    // The short name becomes the windows' class, which the menu entry's
    // StartupWMClass names; no stored file follows from it. Titles and
    // message boxes show the full name.
    QApplication::setApplicationName(QStringLiteral("vexo"));
    QApplication::setApplicationDisplayName(AppTitle());
    // Lets the desktop match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("net.vexovov.Vexo"));
    // What a killed earlier run left behind: its private folder with the tools.
    RemoveStaleTempFolders(SystemTempFolder());
    MarkStartupStep("stale temp folders");

    // The About box and the editor are made when first opened.
    MainWindow window;
    MarkStartupStep("window parts");

    // Shutdown, logout, kill and Ctrl+C end the program as closing its window does.
    CloseOnQuitSignals(&window);

    window.show();
    MarkStartupStep("show");
    // Looking the icon up in the desktop's theme takes longer than building
    // the window: it waits until the window is on screen.
    new AfterFirstFrame(window.windowHandle(), [] {
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("net.vexovov.Vexo")));
        MarkStartupStep("window icon");
#ifdef __GLIBC__
        // What the start used and freed (the font configuration's parse, the
        // plugins' descriptions) goes back to the system rather than staying
        // in the heap's free lists for the whole run.
        malloc_trim(0);
        MarkStartupStep("heap trimmed");
#endif
    });
    // Files named on the command line arrive as a drop would bring them.
    QStringList dropped;
    for (const QString &file : command.files)
        if (!command.undecodableNames.contains(file))
            dropped << QFileInfo(file).absoluteFilePath();
    window.openDroppedFiles(dropped);
    if (!command.undecodableNames.isEmpty())
        QTimer::singleShot(0, &window, [&window, &command] {
            ShowErrorMessage(&window,
                             MessageText(MessageId::NameNotUtf8, StartLanguage(UserLanguageName()))
                                 .arg(command.undecodableNames.first()));
        });
    return app.exec();
}
