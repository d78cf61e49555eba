// The fire's palette and burning step and the strip's course, without widgets.
#include "core/about/fire_animation.h"

#include <QTest>

using namespace vexo;

namespace {

// Fuel that never reaches the pixels a case looks at: every spark on column 399, cold.
int coldFuelFarRight(int bound)
{
    // Bound 2 is a fuel pixel's on/off draw and gets 0, so no fuel is lit; bound 400 is the column
    // draw and gets 399.
    return bound == 2 ? 0 : bound - 1;
}

using Pixels = QList<QList<int>>; // {x, y, value} rows

// The burning rule as written: row by row from the top, left to right, each
// pixel written in place at once.
void burnRowByRow(QList<QList<int>> &image)
{
    // Rows kBurnTop up to kFuelTop - 1 are burned; the last of them reads two rows down into the
    // fuel rows, which this loop never writes.
    for (int y = FireBitmap::kBurnTop; y < FireBitmap::kFuelTop; ++y) {
        // Columns 0 and kSize - 1 serve only as neighbours, which keeps x - 1 and x + 1 in range.
        for (int x = 1; x < FireBitmap::kSize - 1; ++x) {
            // The pixel straight below, (x, y + 1), is left out of the eight, and the row-y
            // neighbour at x - 1 already holds its new value from this pass.
            const int sum = image[y][x - 1] + image[y][x] + image[y][x + 1] + image[y + 1][x - 1] +
                            image[y + 1][x + 1] + image[y + 2][x - 1] + image[y + 2][x] +
                            image[y + 2][x + 1];
            // Floored at 0 so a sum under 8 cannot go negative; eight neighbours at 255 sum to
            // 2040, and 2040 / 8 - 1 = 254.
            image[y][x] = sum / 8 == 0 ? 0 : sum / 8 - 1;
        }
    }
}

} // namespace

// Drives FireBitmap and the palette and strip helpers directly, with scripted or seeded random
// draws instead of chance.
class FireAnimationTest : public QObject
{
    Q_OBJECT
private slots:
    // Entries 0 to 7 are black, then red, green and blue each climb from 0 to 255 over 24 entries
    // (8-31, 32-55, 56-79), and all above is white. The rows fit 255 × step / 23 rounded down:
    // entry 19 is step 11, 121.95, kept as 121.
    void paletteEntriesFollowTheRamps_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("0 black") << 0 << 0 << 0 << 0;
        QTest::newRow("7 black") << 7 << 0 << 0 << 0;
        QTest::newRow("8 red ramp starts at 0") << 8 << 0 << 0 << 0;
        QTest::newRow("9 red ramp step") << 9 << 11 << 0 << 0;
        QTest::newRow("19 red rounds down") << 19 << 121 << 0 << 0;
        QTest::newRow("31 red full") << 31 << 255 << 0 << 0;
        QTest::newRow("32 green ramp starts") << 32 << 255 << 0 << 0;
        QTest::newRow("43 green mid") << 43 << 255 << 121 << 0;
        QTest::newRow("55 yellow") << 55 << 255 << 255 << 0;
        QTest::newRow("56 blue ramp starts") << 56 << 255 << 255 << 0;
        QTest::newRow("79 white") << 79 << 255 << 255 << 255;
        QTest::newRow("80 white") << 80 << 255 << 255 << 255;
        QTest::newRow("255 white") << 255 << 255 << 255 << 255;
    }
    void paletteEntriesFollowTheRamps()
    {
        QFETCH(int, entry);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        const FirePaletteEntry e = BuildFirePalette()[std::size_t(entry)];
        QCOMPARE(int(e.red), red);
        QCOMPARE(int(e.green), green);
        QCOMPARE(int(e.blue), blue);
        QCOMPARE(int(e.flags), 0);
    }

    // Pixel (1, 300): its left neighbour lies in column 0, which the burn never
    // writes, so the eight-pixel sum can be set up exactly.
    void newPixelIsEightPixelSumOverEightLessOne_data()
    {
        // Each row lists {x, y, value} pixels set on an otherwise cold bitmap, and the value
        // expected at (1, 300) after one step.
        QTest::addColumn<Pixels>("pixels");
        QTest::addColumn<int>("expected");
        const Pixels eightHot{{0, 300, 255}, {1, 300, 255}, {2, 300, 255}, {0, 301, 255},
                              {2, 301, 255}, {0, 302, 255}, {1, 302, 255}, {2, 302, 255}};
        QTest::newRow("eight at 255 give 254") << eightHot << 254;
        QTest::newRow("pixel straight below left out") << Pixels{{1, 301, 255}} << 0;
        QTest::newRow("sum 7 gives 0, not -1") << Pixels{{2, 300, 7}} << 0;
        QTest::newRow("sum 15 gives 0") << Pixels{{0, 302, 15}} << 0;
        QTest::newRow("sum 16 gives 1") << Pixels{{2, 302, 16}} << 1;
        // Alone in the sum, 80 gives 80 / 8 - 1 = 9, and an own old value of 200 gives 25 - 1 =
        // 24.
        QTest::newRow("two rows below counts") << Pixels{{1, 302, 80}} << 9;
        QTest::newRow("own old value counts") << Pixels{{1, 300, 200}} << 24;
    }
    void newPixelIsEightPixelSumOverEightLessOne()
    {
        QFETCH(Pixels, pixels);
        QFETCH(int, expected);
        FireBitmap fire;
        for (const QList<int> &p : pixels)
            fire.setPixel(p[0], p[1], quint8(p[2]));
        // The fuel lands on column 399 at 0, far from (1, 300), so only the pixels set here feed
        // the sum.
        fire.step(coldFuelFarRight);
        QCOMPARE(int(fire.pixel(1, 300)), expected);
    }

    void burnsInPlaceRowByRowFromTheTop()
    {
        FireBitmap fire;
        for (int x = 0; x < FireBitmap::kSize; ++x) {
            fire.setPixel(x, 301, 255);
            fire.setPixel(x, 302, 255);
        }
        fire.step(coldFuelFarRight);
        // (1,300): five hot pixels below, 1275 / 8 - 1.
        QCOMPARE(int(fire.pixel(1, 300)), 158);
        // (2,300) already sees its left neighbour's new 158, not the old 0
        // (which would give 158 again), and row 301 still at its old 255.
        QCOMPARE(int(fire.pixel(2, 300)), 178);
        // Row 301 burns after row 300: three hot above the cold row 303.
        QCOMPARE(int(fire.pixel(1, 301)), 158);
    }

    void fuelRowsTakeTheRandomDraws()
    {
        QList<int> bounds;
        int draw = 0;
        // Draws come in threes per spark: column, then the switch for row kSize - 1, then the
        // switch for row kFuelTop. Spark n lands in column n × 10, lit in the bottom row when n is
        // odd and in the row above from spark 20 on.
        const FireRandom script = [&](int bound) {
            bounds << bound;
            const int spark = draw / 3;
            const int part = draw++ % 3;
            if (part == 0)
                return spark * 10;                     // column
            return part == 1 ? spark % 2 : spark / 20; // row 400, then row 399
        };
        FireBitmap fire;
        fire.step(script);
        // Exactly three draws per spark, with bounds 400, 2 and 2 in that order.
        QCOMPARE(bounds.size(), 3 * FireBitmap::kFuelSparks);
        for (int spark = 0; spark < FireBitmap::kFuelSparks; ++spark) {
            QCOMPARE(bounds[3 * spark], 400);
            QCOMPARE(bounds[3 * spark + 1], 2);
            QCOMPARE(bounds[3 * spark + 2], 2);
            QCOMPARE(int(fire.pixel(spark * 10, 400)), spark % 2 ? 255 : 0);
            QCOMPARE(int(fire.pixel(spark * 10, 399)), spark / 20 ? 255 : 0);
        }
    }

    // Any start (here random bytes everywhere) burns exactly as the rule
    // written row by row, step after step, fuel included.
    void burnsExactlyAsTheRowByRowRule()
    {
        FireBitmap fire;
        QList<QList<int>> image(FireBitmap::kSize, QList<int>(FireBitmap::kSize));
        // Seed 11 fills every byte, border columns and fuel rows included, with values in [0,
        // 256).
        const FireRandom start = SeededFireRandom(11);
        for (int y = 0; y < FireBitmap::kSize; ++y) {
            for (int x = 0; x < FireBitmap::kSize; ++x) {
                image[y][x] = start(256);
                fire.setPixel(x, y, quint8(image[y][x]));
            }
        }
        // The fuel's draws are recorded and played into the written rule.
        const FireRandom random = SeededFireRandom(3);
        QList<int> draws;
        // Each draw is passed on unchanged and remembered, so the same fuel can be laid into image
        // afterwards.
        const FireRandom recording = [&](int bound) {
            draws << random(bound);
            return draws.last();
        };
        for (int step = 0; step < 30; ++step) {
            draws.clear();
            fire.step(recording);
            // Draws are replayed three at a time in spark order and before the burn. A later spark
            // on the same column overwrites an earlier one, and this step's fuel already feeds the
            // rows above it.
            for (qsizetype i = 0; i < draws.size(); i += 3) {
                image[FireBitmap::kSize - 1][draws[i]] = draws[i + 1] ? 255 : 0;
                image[FireBitmap::kFuelTop][draws[i]] = draws[i + 2] ? 255 : 0;
            }
            burnRowByRow(image);
            for (int y = 0; y < FireBitmap::kSize; ++y) {
                for (int x = 0; x < FireBitmap::kSize; ++x) {
                    if (fire.pixel(x, y) != image[y][x])
                        QFAIL(qPrintable(QStringLiteral("step %1, pixel %2, %3: %4 instead of %5")
                                             .arg(step)
                                             .arg(x)
                                             .arg(y)
                                             .arg(fire.pixel(x, y))
                                             .arg(image[y][x])));
                }
            }
        }
    }

    void neverWritesAboveTheBandOrTheSideColumns()
    {
        // Every pixel starts at the marker, so a pixel still holding it after 40 steps was never
        // written or was rewritten with the same value.
        constexpr quint8 marker = 77;
        auto marked = [] {
            FireBitmap fire;
            for (int y = 0; y < FireBitmap::kSize; ++y)
                for (int x = 0; x < FireBitmap::kSize; ++x)
                    fire.setPixel(x, y, marker);
            return fire;
        };
        FireBitmap fire = marked();
        FireBitmap twin = marked();
        const FireRandom random = SeededFireRandom(7);
        const FireRandom twinRandom = SeededFireRandom(7);
        for (int i = 0; i < 40; ++i) {
            fire.step(random);
            twin.step(twinRandom);
        }
        for (int y = 0; y < FireBitmap::kSize; ++y) {
            // Column kSize - 1 is neither burned nor fuelled, because column draws stay below 400.
            QCOMPARE(int(fire.pixel(FireBitmap::kSize - 1, y)), int(marker));
            if (y < FireBitmap::kFuelTop)
                QCOMPARE(int(fire.pixel(0, y)), int(marker)); // fuel may land in column 0
            // The condition keeps y below kBurnTop, so rows above the band are checked in full and
            // the other rows skip this loop.
            for (int x = 0; y < FireBitmap::kBurnTop && x < FireBitmap::kSize; ++x)
                QCOMPARE(int(fire.pixel(x, y)), int(marker));
        }
        // The band did burn, and the same seed burns the same way.
        QVERIFY(fire.pixel(200, 390) != marker || fire.pixel(100, 395) != marker);
        // Compares the whole buffer, kBytesPerLine per row, so bytes past the visible pixels must
        // match too.
        QVERIFY(std::equal(fire.bits(), fire.bits() + FireBitmap::kBytesPerLine * FireBitmap::kSize,
                           twin.bits()));
    }

    // The strip steps one pixel left per call. From 392 it takes 2311 calls to reach -1919, and
    // the next call, which would give -1920, puts it back at 392: a cycle of 2312 calls.
    void stripMovesLeftAndStartsOver_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("next");
        QTest::newRow("from the start") << 392 << 391;
        QTest::newRow("across zero") << 0 << -1;
        QTest::newRow("gone from view, still running") << -1900 << -1901;
        QTest::newRow("reaching -1920 starts over") << -1919 << 392;
    }
    void stripMovesLeftAndStartsOver()
    {
        QFETCH(int, left);
        QFETCH(int, next);
        QCOMPARE(NextStripLeft(left), next);
    }
};

QTEST_APPLESS_MAIN(FireAnimationTest)
#include "fire_animation_test.moc"
