/*
 * Names the application, shows one empty top-level widget and runs the event loop.
 */
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexo VOV Ozezeze 2.6"));
    QWidget w;
    w.show();
    return app.exec();
}
