// The About box driven for real, offscreen and with SDL's dummy sound driver:
// its layout, what showing and hiding start and stop, the music's module
// loaded at the first showing only (and a box without it), the strip's course
// and its transparent ground, and a picture of the box after some burning.
#include "ui/about/about_box.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace vexo;

namespace {

QTimer *timer(AboutBox &box, const char *name)
{
    return box.findChild<QTimer *>(QLatin1String(name));
}

QWidget *control(AboutBox &box, const char *name)
{
    return box.findChild<QWidget *>(QLatin1String(name));
}

bool running(AboutBox &box)
{
    return timer(box, "Timer1")->isActive() && timer(box, "Timer2")->isActive() && box.music() &&
           box.music()->isPlaying();
}

bool stopped(AboutBox &box)
{
    return !timer(box, "Timer1")->isActive() && !timer(box, "Timer2")->isActive() &&
           (!box.music() || (!box.music()->isPlaying() && !box.music()->hasSong()));
}

double songSeconds(AboutBox &box)
{
    return box.music() ? box.music()->positionSeconds() : -1;
}

// Whether this process has the library mapped, by a part of its file name.
bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

void showBox(AboutBox &box)
{
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
}

} // namespace

class AboutBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetMusicModulePath(QStringLiteral(VEXO_MUSIC_MODULE)); }

    // Runs first, before any box of this process was shown.
    void audioLibrariesComeWithTheFirstShowing()
    {
        AboutBox box;
        QVERIFY(!box.music());
        QVERIFY(!mapped("libSDL2"));
        QVERIFY(!mapped("libopenmpt"));
        showBox(box);
        QVERIFY(running(box));
        QVERIFY(mapped("libSDL2"));
        QVERIFY(mapped("libopenmpt"));
    }

    void boxWithoutTheModuleShowsSilent()
    {
        SetMusicModulePath(QStringLiteral("/nonexistent/vexo-music.so"));
        AboutBox box;
        showBox(box);
        SetMusicModulePath(QStringLiteral(VEXO_MUSIC_MODULE));
        QVERIFY(!box.music());
        QVERIFY(timer(box, "Timer1")->isActive() && timer(box, "Timer2")->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(box.fire().pixel(200, 398) != 0, 5000);
        box.hide();
        QVERIFY(stopped(box));
        showBox(box); // still silent, still no crash
        QVERIFY(!box.music());
        box.hide();
    }

    void controlsSitWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("fire") << "Image1" << QRect(-8, 8, 400, 425);
        QTest::newRow("still picture") << "Image2" << QRect(0, 8, 389, 300);
        QTest::newRow("credits strip") << "Image3" << QRect(392, 356, 1900, 13);
    }
    void controlsSitWhereTheyBelong()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        AboutBox box;
        QWidget *w = control(box, qPrintable(name));
        QVERIFY(w);
        QCOMPARE(w->geometry(), geometry);
    }

    void boxStartsHiddenAndStill()
    {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About Vexo VOV Ozezeze 2.6..."));
        QCOMPARE(box.size(), QSize(388, 389));
        QCOMPARE(box.pos(), QPoint(379, 188));
        QVERIFY(box.windowFlags() & Qt::Tool);
        QVERIFY(!box.isVisible());
        QVERIFY(stopped(box));
        // The fire's pace: 64 ticks a second, whatever the system's timer could do faster.
        QCOMPARE(timer(box, "Timer1")->interval(), 16);
        QCOMPARE(timer(box, "Timer1")->timerType(), Qt::PreciseTimer);
        QCOMPARE(timer(box, "Timer2")->interval(), 25);
        auto *label = box.findChild<QLabel *>(QStringLiteral("Label2"));
        QCOMPARE(label->pos(), QPoint(224, 312));
        QVERIFY(label->width() >= 92 && label->height() >= 13);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    void showingStartsAndHidingStopsEverything()
    {
        AboutBox box;
        showBox(box);
        QVERIFY(running(box));
        QVERIFY(box.music()->hasSong());
        QTRY_VERIFY_WITH_TIMEOUT(box.fire().pixel(200, 398) != 0, 5000); // the fire takes
        QTRY_VERIFY_WITH_TIMEOUT(control(box, "Image3")->x() < 380, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(songSeconds(box) > 1.5, 10000);

        box.close(); // the close button hides the box
        QVERIFY(!box.isVisible());
        QVERIFY(stopped(box));
        QCOMPARE(control(box, "Image3")->pos(), QPoint(392, 356));

        showBox(box);
        QVERIFY(running(box));
        QVERIFY2(songSeconds(box) < 1.0, // from the start again
                 qPrintable(QString::number(songSeconds(box))));
        QCOMPARE(control(box, "Image3")->x(), 392);
        box.hide();
        QVERIFY(stopped(box));
    }

    void showingAgainWhileShownRestartsNothing()
    {
        AboutBox box;
        showBox(box);
        QTRY_VERIFY_WITH_TIMEOUT(songSeconds(box) > 0.5, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(control(box, "Image3")->x() < 385, 5000);
        const int stripAt = control(box, "Image3")->x();
        box.show();
        box.raise();
        QVERIFY(songSeconds(box) > 0.5);
        QVERIFY(control(box, "Image3")->x() <= stripAt);
        QVERIFY(running(box));
    }

    void stripStartsOverAfterFullCycle()
    {
        AboutBox box;
        showBox(box);
        timer(box, "Timer2")->stop(); // ticks counted here alone
        QWidget *strip = control(box, "Image3");
        for (int tick = 0; tick < 2311; ++tick)
            box.scrollCredits();
        QCOMPARE(strip->pos(), QPoint(-1919, 356));
        box.scrollCredits();
        QCOMPARE(strip->pos(), QPoint(392, 356));
    }

    void stripGroundIsTransparentAndTheLineFits()
    {
        AboutBox box;
        auto *strip = box.findChild<QLabel *>(QStringLiteral("Image3"));
        const QImage image = strip->pixmap().toImage();
        QCOMPARE(image.size(), QSize(1900, 13));
        QCOMPARE(qAlpha(image.pixel(0, 12)), 0);
        int green = 0;
        int black = 0;
        int first = image.width();
        int last = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qAlpha(c) == 0)
                    continue;
                first = std::min(first, x);
                last = std::max(last, x);
                QVERIFY2(qRed(c) == 0, "no red left but the transparent ground");
                if (c == qRgb(0, 255, 0))
                    ++green;
                else if (c == qRgb(0, 0, 0))
                    ++black;
            }
        }
        QVERIFY(green > 1000);
        QVERIFY(black > green);
        // The line stands whole in the middle of the strip, nothing cut at either end.
        const int rightMargin = image.width() - 1 - last;
        QVERIFY2(first > 2 && rightMargin > 2 && std::abs(first - rightMargin) <= 2,
                 qPrintable(QStringLiteral("%1 .. %2").arg(first).arg(last)));
    }

    // Saves a picture of the box burning, for a look by eye.
    void burningBoxPicture()
    {
        AboutBox box;
        showBox(box);
        timer(box, "Timer1")->stop();
        timer(box, "Timer2")->stop();
        for (int tick = 0; tick < 60; ++tick)
            box.burnFire();
        for (int tick = 0; tick < 250; ++tick)
            box.scrollCredits();
        const QImage shot = box.grab().toImage();
        QVERIFY(shot.save(QStringLiteral(VEXO_SCREENSHOT_PATH)));
        // Flames in the band below the picture, black where the picture ends.
        int burning = 0;
        for (int x = 0; x < shot.width(); ++x)
            burning += qRed(shot.pixel(x, 375)) > 100;
        QVERIFY2(burning > 100, qPrintable(QString::number(burning)));
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
