// Times one fire step of the About box on its 119 burning rows of 399 pixels,
// then shows the real box for a while and reports the share of one core the
// whole process used meanwhile (fire, strip, painting and music).
#include "core/about/fire_animation.h"
#include "ui/about/about_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace vexo;

namespace {

double threadCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void timeOneStep(int steps)
{
    FireBitmap fire;
    const FireRandom random = SeededFireRandom(1);
    for (int i = 0; i < 300; ++i) // a burning fire, not a black one
        fire.step(random);
    // The best of several rounds: other work on the machine only adds time.
    double best = 1e300;
    QElapsedTimer wall;
    wall.start();
    for (int round = 0; round < 7; ++round) {
        const double start = threadCpuMicroseconds();
        for (int i = 0; i < steps; ++i)
            fire.step(random);
        best = std::min(best, (threadCpuMicroseconds() - start) / steps);
    }
    const double wallPerStep = double(wall.nsecsElapsed()) / 1e3 / (7.0 * steps);
    std::printf("fire step (119 x 399): %.2f us CPU, best of 7 rounds of %d (wall %.2f us); "
                "goal <= 15 us: ratio %.2f\n",
                best, steps, wallPerStep, best / 15.0);
}

void measureShownBox(int seconds)
{
    AboutBox box;
    int ticks = 0;
    QObject::connect(box.findChild<QTimer *>(QStringLiteral("Timer1")), &QTimer::timeout,
                     [&ticks] { ++ticks; });
    box.show();
    // Settle first: window creation and the song's loading are no part of the pace.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    ticks = 0;
    const double cpuStart = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, qApp, &QApplication::quit);
    QApplication::exec();
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    const double share = (processCpuSeconds() - cpuStart) / elapsed * 100.0;
    std::printf("About box shown %.1f s on %s: %.1f %% of a core (goal < 5 %%: ratio %.2f); "
                "Timer1 %.1f ticks/s (the original's pace: 64)\n",
                elapsed, qPrintable(QGuiApplication::platformName()), share, share / 5.0,
                ticks / elapsed);
    box.hide();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    timeOneStep(steps > 0 ? steps : 2000);
    measureShownBox(seconds > 0 ? seconds : 10);
    return 0;
}
