// make_html5_page: writes the HTML5 page and its poster beside a video as the
// program does for "HTML Page" > "For HTML5", with the program's own export,
// engine and page writer, so that the browser test plays exactly what a user
// publishes.
//
// make_html5_page VIDEO [TITLE]
#include "core/temp/private_folder.h"
#include "core/web/html5_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

using namespace vexo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: make_html5_page VIDEO [TITLE]\n");
        return 2;
    }
    QTemporaryDir work;
    PrivateFolder tempDir(work.path());
    Html5PageExport exporter(tempDir);
    int status = 1;
    QObject::connect(
        &exporter, &Html5PageExport::finished, &app, [&status](const Html5PageResult &result) {
            if (!result.error.isEmpty())
                std::fprintf(stderr, "%s\n", qPrintable(result.error.text(Language::English)));
            status = result.error.isEmpty() ? 0 : 1;
            QCoreApplication::exit(status);
        });
    // The editor's title at start, unless one is given.
    exporter.start(
        {args[1], args.size() == 3 ? args[2] : QStringLiteral("myvideo"), Language::English});
    if (exporter.isRunning())
        app.exec();
    return status;
}
