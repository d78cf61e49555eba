// Checks the main window's painted pictures, as the program carries them and
// as their painters paint them here, and writes two PNGs for review: a
// contact sheet of every picture (icons also enlarged) and a mock-up of the
// window with the pictures in place, once as at start and once with the cover
// panels in front.
#include "ui/main_window/artwork.h"
#include "ui/main_window/artwork_painting.h"

#include <QFont>
#include <QPainter>
#include <QSaveFile>
#include <QtTest>
#include <functional>

using namespace vexo;

namespace {

using Painter = std::function<QPixmap()>;

// Checks every picture of the main window by pairing what the program carries with the painter
// that draws it, then checks size, opacity, repeatability and that both give the same pixels. It
// also checks that the options background is exactly one colour under each cover panel and light
// wherever text goes, and that the banner has a white border. Every test reads one static table
// built on first use by pictures(). The last test draws a contact sheet, and a mock-up made with a
// class that paints rough controls, then writes both PNGs into the folder named by
// ARTWORK_SHEET_DIR and reads the mock-up back.
struct Picture
{
    const char *name;
    // Returns a QPixmap, while painter returns a QImage, so argb() turns both into one format
    // before they are compared.
    Painter paint;       // the picture the program carries
    QImage (*painter)(); // what paints it
    // The exact pixel size hasTheSizeOfItsControl requires; a picture one pixel off fails.
    QSize size;
    // Icons need at least one fully transparent pixel; every pixel of any other picture must have
    // alpha 255.
    bool isIcon; // drawn over the window, so its background is transparent
};

// A function-local static, built on the first call and shared by every test.
// hasTheSizeOfItsControl_data stores indices into it, and carriesWhatItsPainterPaints compares its
// length with painting::Pictures().
const QList<Picture> &pictures()
{
    namespace painting = artwork::painting;
    static const QList<Picture> all{
        {"banner", artwork::Banner, painting::Banner, {362, 167}, false},
        {"optionsBackground",
         artwork::OptionsBackground,
         painting::OptionsBackground,
         {302, 511},
         false},
        {"encodeButton", artwork::EncodeButton, painting::EncodeButton, {36, 40}, true},
        {"progressTrack", artwork::ProgressTrack, painting::ProgressTrack, {174, 11}, false},
        {"playIcon", artwork::PlayIcon, painting::PlayIcon, {13, 18}, true},
        {"saveIcon", artwork::SaveIcon, painting::SaveIcon, {22, 21}, true},
        {"openIcon", artwork::OpenIcon, painting::OpenIcon, {22, 21}, true},
        {"dropArrow", artwork::DropArrow, painting::DropArrow, {9, 19}, false},
    };
    return all;
}

// Every pixel under a cover panel must equal this value exactly; qRgb sets alpha to 255, so a
// translucent pixel with the same RGB still fails.
const QRgb kPanelColour = qRgb(252, 252, 255);
// Where OptionsBackground sits in the mock-up. Subtracting it maps a panel into background
// coordinates: the first panel's x of 424 becomes 8.
const QPoint kOptionsOrigin(416, 0);
// The cover panels in window coordinates.
const QList<QRect> kCoverPanels{{424, 72, 292, 89}, {426, 224, 292, 113}, {424, 376, 292, 129}};

// Brings every picture to one pixel format, so that QImage equality and pixel reads compare like
// with like.
QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage argb(const QPixmap &pm)
{
    return argb(pm.toImage());
}

// The SansSerif hint picks a fallback when DejaVu Sans is missing; a pixel size, not a point size,
// keeps text height the same at any screen DPI.
QFont uiFont(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// QSaveFile writes the file only on commit(), so a failed save leaves no partial PNG. A failing
// QVERIFY here records the failure but returns only from this helper, so the caller carries on.
void savePng(const QImage &img, const QString &name)
{
    QSaveFile file(QStringLiteral(ARTWORK_SHEET_DIR "/") + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(img.save(&file, "PNG"));
    QVERIFY(file.commit());
}

// Rough stand-ins for the window's controls, enough to judge the pictures
// in their places.
class MockWindow
{
public:
    // Keeps a reference only, so the QPainter must outlive this object.
    explicit MockWindow(QPainter &p) : m_p(p) {}

    // Text goes into a 400×40 box anchored top-left: longer strings are clipped, and the two lines
    // the mock-up needs still fit at 11 px.
    void text(int x, int y, const QString &s, QColor c = Qt::black, bool bold = false,
              int size = 11)
    {
        m_p.setFont(uiFont(size, bold));
        m_p.setPen(c);
        m_p.drawText(QRect(x, y, 400, 40), Qt::AlignLeft | Qt::AlignTop, s);
    }
    // The border rectangle is one pixel smaller than the fill because an outline of width 1
    // reaches one pixel past the rect. Text is centred for a line of about 13 px: at h = 26 it
    // starts 6 px down.
    void edit(int x, int y, int w, int h, const QString &s = {}, QColor bg = Qt::white)
    {
        m_p.fillRect(QRect(x, y, w, h), bg);
        m_p.setPen(QColor(122, 138, 170));
        m_p.drawRect(QRect(x, y, w - 1, h - 1));
        text(x + 4, y + (h - 13) / 2, s);
    }
    // A box 21 px high with a 16×19 button inside its right border, leaving the 1-px outline
    // visible on three sides.
    void combo(int x, int y, int w, const QString &s)
    {
        edit(x, y, w, 21, s);
        m_p.fillRect(QRect(x + w - 17, y + 1, 16, 19), QColor(232, 235, 244));
        m_p.setPen(QColor(40, 50, 90));
        m_p.drawText(QRect(x + w - 17, y, 16, 21), Qt::AlignCenter, QStringLiteral("v"));
    }
    // The 12-px box is moved down 2 px to line up with its label. An empty label draws only the
    // box, used where the label is drawn separately in another place or colour.
    void check(int x, int y, const QString &s, bool on, QColor c = Qt::black)
    {
        m_p.fillRect(QRect(x, y + 2, 12, 12), Qt::white);
        m_p.setPen(QColor(110, 120, 150));
        m_p.drawRect(QRect(x, y + 2, 11, 11));
        if (on)
            m_p.fillRect(QRect(x + 3, y + 5, 6, 6), QColor(30, 50, 110));
        if (!s.isEmpty())
            text(x + 16, y + 1, s, c);
    }
    void button(int x, int y, int w, int h, const QString &s)
    {
        m_p.fillRect(QRect(x, y, w, h), QColor(236, 238, 244));
        m_p.setPen(QColor(140, 146, 166));
        m_p.drawRect(QRect(x, y, w - 1, h - 1));
        m_p.setFont(uiFont(11));
        m_p.setPen(Qt::black);
        m_p.drawText(QRect(x, y, w, h), Qt::AlignCenter, s);
    }

private:
    QPainter &m_p;
};

// 718×511 holds the 302×511 options background at x 416 (416 + 302 = 718). The cover panels are
// filled last, so when asked they hide the controls beneath them.
QImage mockUp(bool panelsInFront)
{
    QImage img(718, 511, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    MockWindow w(p);
    const QColor blue(0, 0, 255);
    const QColor navy(0, 0, 128);

    p.drawPixmap(0, 0, artwork::Banner());
    p.drawPixmap(kOptionsOrigin, artwork::OptionsBackground());
    w.text(228, 168, QStringLiteral("Home Page"), blue);

    w.text(16, 190, QStringLiteral("Imput video :"), blue, true, 13);
    w.edit(16, 208, 329, 26, QStringLiteral("/home/ann/clips/holiday.avi"), QColor(250, 255, 255));
    w.button(352, 208, 49, 26, QStringLiteral("Browse"));
    w.text(16, 254, QStringLiteral("Output video :"), blue, true, 13);
    w.edit(16, 272, 329, 26, QStringLiteral("/home/ann/holiday.flv"), QColor(250, 255, 255));
    w.button(352, 272, 49, 26, QStringLiteral("Browse"));
    w.check(32, 320, QStringLiteral("Add Options"), false);
    w.check(32, 344, QStringLiteral("Edit Command Line"), false);

    p.drawPixmap(24, 408, artwork::EncodeButton());
    w.text(64, 422, QStringLiteral("Encode Now !"), blue, true, 13);
    // A white bed a little taller than the track, then the 174×11 track stretched to 175 wide,
    // then a 9×7 light block at x = 64 + 2 + 69 = 135 over it.
    p.fillRect(QRect(64, 450, 175, 15), Qt::white);
    p.drawPixmap(QRect(64, 452, 175, 11), artwork::ProgressTrack());
    p.fillRect(QRect(64 + 2 + 23 * 3, 452, 9, 7), QColor(217, 217, 255));
    p.drawPixmap(59, 464, artwork::PlayIcon());
    w.text(75, 460, QStringLiteral("New File : holiday.flv  Size : 1.5 Mo\nClick here to Play :)"),
           QColor(0, 128, 0), true);

    w.text(424, 8, QStringLiteral("Options :"), QColor(255, 0, 0), true, 13);
    w.combo(516, 11, 137, QStringLiteral("Youtube"));
    p.drawPixmap(660, 11, artwork::SaveIcon());
    p.drawPixmap(688, 11, artwork::OpenIcon());

    w.text(432, 48, QStringLiteral("Video"), navy, true, 13);
    w.check(480, 46, {}, true);
    w.text(496, 48, QStringLiteral("Enable Video"));
    w.combo(624, 45, 83, QStringLiteral("FLV"));
    w.check(432, 80, QStringLiteral("High Quality"), true);
    w.check(528, 80, QStringLiteral("Deinterlace"), true);
    w.check(624, 80, QStringLiteral("MetaData"), true);
    w.text(432, 112, QStringLiteral("Video Size :"));
    w.text(528, 112, QStringLiteral("Video Framerate :"));
    w.text(624, 112, QStringLiteral("Video Bitrate :"));
    w.combo(432, 129, 81, QStringLiteral("320x240"));
    w.combo(528, 129, 81, QStringLiteral("30"));
    w.combo(624, 129, 81, QStringLiteral("250"));
    w.text(432, 167, QStringLiteral("Start Offset :"));
    w.edit(432, 184, 57, 21, QStringLiteral("0"));
    w.text(492, 188, QStringLiteral("sec"));
    w.text(528, 167, QStringLiteral("Duration :"));
    w.edit(528, 184, 57, 21);
    w.text(588, 188, QStringLiteral("sec"));
    w.check(432, 224, QStringLiteral("Same Quality"), false, navy);
    w.text(480, 247, QStringLiteral("Padding"));
    w.text(568, 247, QStringLiteral("Crop"));
    for (const int left : {488, 568}) {
        w.edit(left, 264, 25, 21);
        w.edit(left - 16, 288, 25, 21);
        w.edit(left + 16, 288, 25, 21);
        w.edit(left, 312, 25, 21);
    }
    // A grey frame and a black box 29 px wide, with the 9-px drop arrow placed at x = 427 + 29 − 9
    // = 447, so its right edge meets the box's inner edge at 456.
    p.fillRect(QRect(426, 288, 31, 21), QColor(160, 160, 160));
    p.fillRect(QRect(427, 289, 29, 19), Qt::black);
    p.drawPixmap(427 + 29 - 9, 289, artwork::DropArrow());
    w.text(624, 272, QStringLiteral("Aspect Ratio :"));
    w.combo(624, 288, 81, QStringLiteral("4:3"));

    w.text(432, 352, QStringLiteral("Audio"), navy, true, 13);
    w.check(480, 350, {}, true);
    w.text(496, 352, QStringLiteral("Enable Audio"));
    w.text(432, 384, QStringLiteral("Audio Bitrate :"));
    w.text(528, 384, QStringLiteral("Audio Sampling :"));
    w.text(624, 384, QStringLiteral("Audio Channel :"));
    w.combo(432, 401, 81, QStringLiteral("64"));
    w.combo(528, 401, 81, QStringLiteral("22050"));
    w.combo(624, 401, 81, QStringLiteral("1 (mono)"));
    w.text(440, 442, QStringLiteral("Volume :"));
    p.fillRect(QRect(436, 467, 142, 4), QColor(190, 196, 214));
    p.fillRect(QRect(500, 460, 10, 18), QColor(90, 110, 170));
    w.edit(584, 458, 25, 17, QStringLiteral("256"));
    w.text(613, 460, QStringLiteral("256 = Normal Volume"));
    w.text(440, 484, QStringLiteral("Min"));
    w.text(490, 484, QStringLiteral("Normal"));
    w.text(553, 484, QStringLiteral("Max"));

    // Only the second mock-up takes this branch; both pictures are otherwise drawn identically.
    if (panelsInFront) {
        for (const QRect &r : kCoverPanels)
            p.fillRect(r, QColor(kPanelColour));
    }
    return img;
}

} // namespace

class ArtworkTest : public QObject
{
    Q_OBJECT

private slots:
    void hasTheSizeOfItsControl_data();
    void hasTheSizeOfItsControl();
    void paintsTheSameEachTime();
    void carriesWhatItsPainterPaints();
    void optionsBackgroundIsPlainUnderEveryCoverPanel();
    void optionsBackgroundStaysLightForText();
    void bannerMeetsTheWhiteColumnAtItsEdges();
    void writesContactSheetAndMockUp();
};

// One row per picture, named after it and carrying its index into pictures().
void ArtworkTest::hasTheSizeOfItsControl_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < pictures().size(); ++i)
        QTest::newRow(pictures().at(i).name) << i;
}

// Counts fully transparent and fully opaque pixels; pixels with partial alpha count as neither. So
// an all-translucent picture fails "nothing painted".
void ArtworkTest::hasTheSizeOfItsControl()
{
    QFETCH(int, index);
    const Picture &pic = pictures().at(index);
    const QImage img = argb(pic.paint());
    QCOMPARE(img.size(), pic.size);

    int clear = 0;
    int solid = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const int a = qAlpha(img.pixel(x, y));
            clear += a == 0;
            solid += a == 255;
        }
    }
    QVERIFY2(solid > 0, "nothing painted");
    if (pic.isIcon)
        QVERIFY2(clear > 0, "an icon must leave the window showing around it");
    else
        QCOMPARE(solid, img.width() * img.height());
}

// Each painter is called twice, and the two images must match pixel for pixel, so any output that
// changes between calls fails.
void ArtworkTest::paintsTheSameEachTime()
{
    for (const Picture &pic : pictures())
        QVERIFY2(argb(pic.painter()) == argb(pic.painter()), pic.name);
}

// The build paints with the fonts of the machine it runs on, which are these.
void ArtworkTest::carriesWhatItsPainterPaints()
{
    // The carried picture must equal a fresh painting exactly. Then the painting module's list
    // must have as many entries as this table, so a picture added there without a row here fails.
    for (const Picture &pic : pictures())
        QVERIFY2(argb(pic.paint()) == argb(pic.painter()), pic.name);
    QCOMPARE(qsizetype(artwork::painting::Pictures().size()), pictures().size());
}

// Each panel is moved into background coordinates and must lie fully inside the image. The first
// pixel that differs ends the whole test through QFAIL, reporting its x, y and ARGB value as eight
// hex digits.
void ArtworkTest::optionsBackgroundIsPlainUnderEveryCoverPanel()
{
    const QImage img = argb(artwork::OptionsBackground());
    for (const QRect &panel : kCoverPanels) {
        const QRect r = panel.translated(-kOptionsOrigin);
        QVERIFY(img.rect().contains(r));
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (img.pixel(x, y) != kPanelColour)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3")
                                         .arg(x)
                                         .arg(y)
                                         .arg(img.pixel(x, y), 8, 16, QLatin1Char('0'))));
            }
        }
    }
}

void ArtworkTest::optionsBackgroundStaysLightForText()
{
    // Text starts right of the left margin, where the accent bars may be dark.
    const QImage img = argb(artwork::OptionsBackground());
    // Starts at the lightest grey and keeps the minimum qGray over columns 8 onward; columns 0 to
    // 7 are never checked.
    int darkest = 255;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 8; x < img.width(); ++x)
            darkest = qMin(darkest, qGray(img.pixel(x, y)));
    }
    QVERIFY2(darkest >= 160, qPrintable(QString::number(darkest)));
}

// Every pixel on all four edges must be opaque pure white, matching the white fill that mockUp
// paints around the banner.
void ArtworkTest::bannerMeetsTheWhiteColumnAtItsEdges()
{
    const QImage img = argb(artwork::Banner());
    const QRgb white = qRgb(255, 255, 255);
    for (int x = 0; x < img.width(); ++x) {
        QCOMPARE(img.pixel(x, 0), white);
        QCOMPARE(img.pixel(x, img.height() - 1), white);
    }
    for (int y = 0; y < img.height(); ++y) {
        QCOMPARE(img.pixel(0, y), white);
        QCOMPARE(img.pixel(img.width() - 1, y), white);
    }
}

void ArtworkTest::writesContactSheetAndMockUp()
{
    // Every picture at its size on a checkerboard (to show transparency),
    // and the small ones again at four times their size.
    const int scale = 4;
    // Pictures narrower than 64 px are shown four times larger, with a copy at true size beside
    // them. For example, playIcon at 13×18 takes 52×72, its copy sits 8 px to the right, and x
    // moves on by 52 + 13 + 40 = 105. Wider pictures move x on by their width + 32. A row wraps
    // once the next picture would pass x 984, and the next row starts 36 px below the tallest
    // picture-plus-label in the row.
    QImage sheet(1000, 720, QImage::Format_ARGB32);
    sheet.fill(QColor(236, 236, 236));
    {
        QPainter p(&sheet);
        QImage checker(16, 16, QImage::Format_ARGB32);
        checker.fill(QColor(255, 255, 255));
        // Pixels where exactly one of x < 8 and y < 8 holds turn grey, giving four 8-px squares
        // that tile as a checkerboard.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x < 8) != (y < 8))
                    checker.setPixel(x, y, qRgb(210, 210, 210));
        const QBrush checkerBrush(checker);
        p.setFont(uiFont(11, true));
        int x = 16;
        int y = 16;
        int rowHeight = 0;
        for (const Picture &pic : pictures()) {
            const QPixmap pm = pic.paint();
            const QSize shown = pm.width() < 64 ? pm.size() * scale : pm.size();
            if (x + shown.width() > sheet.width() - 16) {
                x = 16;
                y += rowHeight + 36;
                rowHeight = 0;
            }
            p.setPen(Qt::black);
            p.drawText(x, y + 11,
                       QString::fromLatin1(pic.name) +
                           QStringLiteral(" %1x%2").arg(pm.width()).arg(pm.height()));
            const QRect target(QPoint(x, y + 18), shown);
            p.fillRect(target, checkerBrush);
            p.drawPixmap(target, pm);
            if (shown != pm.size())
                p.drawPixmap(x + shown.width() + 8, y + 18, pm);
            x += shown.width() + (shown != pm.size() ? pm.width() + 40 : 32);
            rowHeight = qMax(rowHeight, shown.height() + 18);
        }
    }
    savePng(sheet, QStringLiteral("artwork_sheet.png"));

    // Two 718×511 mock-ups side by side with 16-px margins and a 16-px gap: 16 + 718 + 16 + 718 +
    // 16 = 1484, which is 718·2 + 48.
    QImage both(718 * 2 + 48, 511 + 32, QImage::Format_ARGB32);
    both.fill(QColor(90, 90, 90));
    {
        QPainter p(&both);
        p.drawImage(16, 16, mockUp(false));
        p.drawImage(718 + 32, 16, mockUp(true));
    }
    savePng(both, QStringLiteral("artwork_mockup.png"));

    // Reading the PNG back proves it decodes and has the size that was drawn.
    const QImage back(QStringLiteral(ARTWORK_SHEET_DIR "/artwork_mockup.png"));
    QCOMPARE(back.size(), both.size());
}

QTEST_MAIN(ArtworkTest)
#include "artwork_test.moc"
