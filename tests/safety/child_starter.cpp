// Test helper: starts `sleep 600` as a job's child, the way the window does,
// says so on standard output, and waits to be killed.
#include "core/encoding/child_process_runner.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

using namespace vexo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ChildProcessRunner job;
    QObject::connect(&job, &ChildProcessRunner::finished, &app, [] { QCoreApplication::exit(1); });
    job.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    QTimer::singleShot(0, [&job] {
        if (job.isRunning()) {
            std::puts("started");
            std::fflush(stdout);
        }
    });
    return app.exec();
}
