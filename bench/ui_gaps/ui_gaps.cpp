// The longest gap in the main window's event loop while a real job runs:
// a 10 ms timer notes how late each tick comes, from the click on
// "Encode Now !" until the job's closing message box appears. With
// --several, the videos are dropped on the window together and converted
// beside themselves, several at once, until the summary appears.
// Usage: vexo-ui-gaps INPUT_VIDEO OUTPUT_FILE
//        vexo-ui-gaps --several INPUT_VIDEO...
#include "ui/main_window/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vexo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool several = argc >= 3 && QByteArrayView(argv[1]) == "--several";
    if (argc != 3 && !several) {
        std::fprintf(stderr,
                     "usage: %s INPUT_VIDEO OUTPUT_FILE\n       %s --several INPUT_VIDEO...\n",
                     argv[0], argv[0]);
        return 2;
    }
    MainWindow window;
    window.show();
    auto *client = window.centralWidget();
    QStringList inputs;
    if (several) {
        for (int i = 2; i < argc; ++i)
            inputs << QString::fromLocal8Bit(argv[i]);
    } else {
        client->findChild<QLineEdit *>(QStringLiteral("Edit1"))
            ->setText(QString::fromLocal8Bit(argv[1]));
        client->findChild<QLineEdit *>(QStringLiteral("Edit2"))
            ->setText(QString::fromLocal8Bit(argv[2]));
    }

    constexpr int kTickMs = 10;
    QElapsedTimer clock;
    qint64 last = -1;
    std::vector<qint64> gaps;
    bool measuring = false;
    bool clicked = false;
    bool busySeen = false; // the job or the run has started
    QString outcome;
    QWidget *encode = client->findChild<QWidget *>(QStringLiteral("Label4"));
    QTimer tick;
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (measuring && last >= 0)
            gaps.push_back(now - last);
        last = now;
        // The job's last message box ends the measurement; the question about
        // several files is answered "all" and measured from.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                if (several && !clicked) {
                    const QList<QAbstractButton *> buttons = box->buttons();
                    for (QAbstractButton *button : buttons)
                        if (button->text() == QLatin1String("Convert all, each beside its video")) {
                            measuring = true;
                            last = clock.elapsed();
                            button->click();
                            clicked = true;
                        }
                    continue;
                }
                measuring = false;
                outcome = box->text();
                box->accept();
            }
        // The window is idle again once the job's outcome has been shown.
        busySeen = busySeen || (clicked && !encode->isEnabled());
        if (busySeen && encode->isEnabled() && !QApplication::activeModalWidget()) {
            tick.stop();
            app.quit();
        }
    });
    clock.start();
    tick.start();
    QTimer::singleShot(200, [&] {
        if (several) {
            window.openDroppedFiles(inputs);
            return;
        }
        measuring = true;
        last = clock.elapsed();
        QTest::mouseClick(encode, Qt::LeftButton);
        clicked = true;
    });
    const qint64 started = clock.elapsed();
    app.exec();
    if (gaps.empty()) {
        std::fprintf(stderr, "no ticks were measured\n");
        return 1;
    }
    std::sort(gaps.begin(), gaps.end());
    const auto at = [&gaps](double share) {
        return gaps[std::min(gaps.size() - 1, size_t(share * double(gaps.size())))];
    };
    std::printf("%s: %s (%.1f s, %zu ticks of %d ms)\n", several ? "several files" : "job",
                qPrintable(outcome.replace('\n', ' ')), double(clock.elapsed() - started) / 1000.0,
                gaps.size(), kTickMs);
    std::printf("event loop gap: longest %lld ms, 99th percentile %lld ms, median %lld ms\n",
                static_cast<long long>(gaps.back()), static_cast<long long>(at(0.99)),
                static_cast<long long>(at(0.5)));
    return 0;
}
