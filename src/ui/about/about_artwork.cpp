/*
 * Paints the About box's two images with QPainter at fixed sizes. AboutPicture layers a starry
 * gradient sky, a film strip, a sunset screen with a play button and the centred title text, each
 * helper drawing over what came before. CreditsStrip first draws the credits line as an unsmoothed
 * white mask. It then copies that mask pixel by pixel into an opaque strip: inked pixels take the
 * letter colour, their uninked neighbours the outline colour, and everything else the ground.
 */
#include "ui/about/about_artwork.h"

#include "core/lang/app_title.h"
#include "ui/widgets/fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace vexo {

namespace artwork {

namespace {

constexpr QSize kPictureSize{389, 303};
constexpr QSize kStripSize{1900, 13};
constexpr QColor kLetter{0, 255, 0};
constexpr QColor kOutline{0, 0, 0};

// Fixed-seed number stream, so the stars sit in the same places every time.
class Scatter
{
public:
    // A linear congruential step on 32-bit unsigned arithmetic; the upper bits are taken because
    // the low bits of such a stream repeat quickly. bound must be positive.
    int next(int bound)
    {
        m_state = m_state * 1103515245u + 12345u;
        return int((m_state >> 16) % unsigned(bound));
    }

private:
    // Each new Scatter starts from this seed, so paintSky draws the same stars on every call.
    unsigned m_state = 2026u;
};

QFont pictureFont(int pixelSize, bool bold)
{
    return SansFont(pixelSize, bold, FontUse::Pictures);
}

void paintSky(QPainter &p)
{
    QLinearGradient sky(0, 0, 0, kPictureSize.height());
    sky.setColorAt(0.0, QColor(10, 16, 54));
    sky.setColorAt(0.55, QColor(40, 14, 60));
    sky.setColorAt(0.86, QColor(24, 4, 16));
    sky.setColorAt(1.0, Qt::black);
    p.fillRect(QRect(QPoint(0, 0), kPictureSize), sky);

    Scatter scatter;
    for (int i = 0; i < 110; ++i) {
        const int x = scatter.next(kPictureSize.width());
        // Stars stay in the upper 190 rows, above the title text; brightness runs from 110 to 255,
        // with blue up to 30 higher but capped at 255.
        const int y = scatter.next(190);
        const int light = 110 + scatter.next(146);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(light, light, qMin(255, light + 30)));
        // About one star in five is drawn larger.
        const qreal r = scatter.next(5) == 0 ? 1.3 : 0.6;
        // The half-pixel offset centres each dot on its pixel.
        p.drawEllipse(QPointF(x + 0.5, y + 0.5), r, r);
    }
}

// A strip of film across the picture, its frames tinted like a few clips.
void paintFilm(QPainter &p, int top)
{
    constexpr int height = 50;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 24));
    p.drawRect(0, top, kPictureSize.width(), height);
    p.setBrush(QColor(58, 54, 66));
    // Sprocket holes every 14 pixels along both edges of the 50-pixel strip.
    for (int x = 4; x < kPictureSize.width(); x += 14) {
        p.drawRoundedRect(QRectF(x, top + 4, 7, 5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(x, top + height - 9, 7, 5), 1.5, 1.5);
    }
    static constexpr std::array<std::array<int, 6>, 6> kTints{{
        {{40, 110, 170, 12, 40, 80}},
        {{230, 140, 40, 120, 40, 30}},
        {{60, 160, 90, 20, 60, 40}},
        {{180, 60, 140, 60, 20, 70}},
        {{240, 200, 80, 140, 80, 20}},
        {{50, 130, 200, 20, 30, 90}},
    }};
    for (int i = 0; i < int(kTints.size()); ++i) {
        const auto &t = kTints[std::size_t(i)];
        // Six frames 64 pixels apart, 58 wide: the last spans x 326 to 384, inside the 389-pixel
        // picture.
        const QRectF frame(6 + i * 64, top + 13, 58, height - 26);
        QLinearGradient tint(frame.topLeft(), frame.bottomRight());
        tint.setColorAt(0, QColor(t[0], t[1], t[2]));
        tint.setColorAt(1, QColor(t[3], t[4], t[5]));
        p.setBrush(tint);
        p.drawRoundedRect(frame, 2, 2);
    }
}

// A screen showing a sunset, with a play button on it.
void paintScreen(QPainter &p, const QRectF &outer)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // A translucent copy offset down and right serves as the drop shadow under the bezel.
    p.drawRoundedRect(outer.translated(4, 6), 12, 12);

    QLinearGradient bezel(outer.topLeft(), outer.bottomLeft());
    bezel.setColorAt(0, QColor(120, 124, 140));
    bezel.setColorAt(1, QColor(44, 44, 56));
    p.setBrush(bezel);
    p.drawRoundedRect(outer, 12, 12);

    const QRectF screen = outer.adjusted(9, 9, -9, -9);
    // The clip keeps sky, sun, hills and glass inside the screen's rounded corners; the restore
    // further down lifts it, so the play button is drawn unclipped.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(screen, 6, 6);
    p.setClipPath(clip);

    QLinearGradient sky(screen.topLeft(), screen.bottomLeft());
    sky.setColorAt(0.0, QColor(255, 214, 110));
    sky.setColorAt(0.45, QColor(250, 128, 64));
    sky.setColorAt(1.0, QColor(150, 40, 96));
    p.fillRect(screen, sky);

    const QPointF sunCentre(screen.center().x() + 40, screen.top() + screen.height() * 0.58);
    QRadialGradient sun(sunCentre, 30);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(0.6, QColor(255, 226, 120));
    sun.setColorAt(1, QColor(255, 170, 80, 0));
    p.setBrush(sun);
    p.drawEllipse(sunCentre, 30, 30);

    const qreal b = screen.bottom();
    const qreal l = screen.left();
    const qreal w = screen.width();
    // Each hill outline takes x as a fraction of the screen width and y as a fraction of its
    // height plus a fixed drop, and is closed along the bottom edge.
    QPainterPath far;
    far.moveTo(l, b);
    for (const QPointF &pt :
         {QPointF(0, 0.55), QPointF(0.18, 0.38), QPointF(0.33, 0.52), QPointF(0.52, 0.34),
          QPointF(0.7, 0.5), QPointF(0.86, 0.4), QPointF(1.0, 0.5)})
        far.lineTo(l + pt.x() * w, screen.top() + pt.y() * screen.height() + 20);
    far.lineTo(l + w, b);
    far.closeSubpath();
    p.setBrush(QColor(110, 34, 84));
    p.drawPath(far);

    // The nearer hills are drawn second and darker, over the far ones.
    QPainterPath near;
    near.moveTo(l, b);
    for (const QPointF &pt : {QPointF(0, 0.78), QPointF(0.25, 0.62), QPointF(0.45, 0.74),
                              QPointF(0.66, 0.6), QPointF(0.85, 0.72), QPointF(1.0, 0.66)})
        near.lineTo(l + pt.x() * w, screen.top() + pt.y() * screen.height() + 10);
    near.lineTo(l + w, b);
    near.closeSubpath();
    p.setBrush(QColor(52, 14, 50));
    p.drawPath(near);

    // Glass: a faint highlight across the upper part.
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0, QColor(255, 255, 255, 70));
    glass.setColorAt(0.4, QColor(255, 255, 255, 0));
    p.fillRect(screen, glass);
    p.restore();

    // The play button sits 4 pixels above the screen's centre: a dark disc, a white ring and a
    // triangle pointing right.
    const QPointF c = screen.center() - QPointF(0, 4);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(c, 24, 24);
    p.setPen(QPen(QColor(255, 255, 255, 220), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 22, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPolygon(QPolygonF({c + QPointF(-7, -11), c + QPointF(-7, 11), c + QPointF(12, 0)}));
}

void paintTitle(QPainter &p)
{
    const QFont titleFont = pictureFont(31, true);
    const QString title = QStringLiteral("Vexo VOV Ozezeze");
    const QFontMetricsF fm(titleFont);
    // Centred with fractional metrics; the text becomes a path so it can take a shadow, an outline
    // and a gradient fill.
    const qreal x = (kPictureSize.width() - fm.horizontalAdvance(title)) / 2;
    QPainterPath path;
    path.addText(QPointF(x, 234), titleFont, title);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawPath(path.translated(2, 3));
    // The gradient runs from the top of the letters (baseline 234 minus the ascent) down to the
    // baseline.
    QLinearGradient fire(0, 234 - fm.ascent(), 0, 234);
    fire.setColorAt(0.0, QColor(255, 250, 170));
    fire.setColorAt(0.5, QColor(255, 196, 40));
    fire.setColorAt(1.0, QColor(236, 70, 20));
    p.setPen(QPen(QColor(70, 10, 10), 1.2));
    p.setBrush(fire);
    p.drawPath(path);

    auto centred = [&p](const QString &text, const QFont &font, int baseline, const QColor &c) {
        p.setFont(font);
        p.setPen(c);
        const int w = QFontMetrics(font).horizontalAdvance(text);
        p.drawText(QPoint((kPictureSize.width() - w) / 2, baseline), text);
    };
    // VEXO_VERSION is joined to the neighbouring literals at compile time, so it must expand to a
    // string literal.
    centred(QStringLiteral("version " VEXO_VERSION "  \u2013  your videos, ready for the web"),
            pictureFont(13, true), 257, QColor(214, 222, 255));
    centred(QStringLiteral("FLV  \u2022  MPEG  \u2022  AVI  \u2022  WMV  \u2022  MP3  \u2022  WAV"),
            pictureFont(11, false), 278, QColor(150, 150, 196));
}

} // namespace

QImage AboutPicture()
{
    // RGB32 carries no alpha; the sky fills every pixel before anything else is drawn.
    QImage picture(kPictureSize, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintSky(p);
    paintFilm(p, 104);
    paintScreen(p, QRectF(84, 44, 221, 140));
    paintTitle(p);
    return picture;
}

QString CreditsLine()
{
    // VEXO_PRODUCT_NAME likewise must expand to a string literal.
    return QStringLiteral(VEXO_PRODUCT_NAME
                          "   ***   your clips, ready for the web   ***   "
                          "engine: vexo-ffmpeg   ***   FLV metadata: tagstamp   ***   fire, "
                          "pictures and the tune \"comp-1\" made in code by the Vexo team   ***   "
                          "thanks to everyone who tested and translated!   ***   have fun!");
}

QImage CreditsStrip()
{
    // Letters drawn without smoothing, so the strip keeps its few flat colours
    // and the transparent ground leaves no reddish fringe.
    QFont font = pictureFont(10, true);
    font.setStyleStrategy(QFont::NoAntialias);
    // Room between letters, so each keeps an outline of its own.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const QString line = CreditsLine();
    int width = QFontMetrics(font).horizontalAdvance(line);
    // There is only one retry: if the line is still wider, drawing starts at x = 2 and its end
    // falls past the strip.
    if (width > kStripSize.width() - 4) { // a wider desktop font: close up rather than cut
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        width = QFontMetrics(font).horizontalAdvance(line);
    }

    // The letters go to a separate transparent mask first, so the pass below can tell ink from
    // ground by alpha alone.
    QImage letters(kStripSize, QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    {
        QPainter p(&letters);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QPoint(qMax(2, (kStripSize.width() - width) / 2), 9), line);
    }

    QImage strip(kStripSize, QImage::Format_RGB32);
    strip.fill(kStripGround);
    // Out-of-range coordinates count as uninked, so neighbour tests at the borders need no special
    // case.
    auto inked = [&letters](int x, int y) {
        return x >= 0 && y >= 0 && x < kStripSize.width() && y < kStripSize.height() &&
               qAlpha(letters.pixel(x, y)) != 0;
    };
    for (int y = 0; y < kStripSize.height(); ++y) {
        for (int x = 0; x < kStripSize.width(); ++x) {
            if (inked(x, y)) {
                strip.setPixelColor(x, y, kLetter);
                continue;
            }
            bool edge = false;
            // An uninked pixel becomes outline when any of its eight neighbours is inked; both
            // loops stop at the first one found.
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                    edge = inked(x + dx, y + dy);
            if (edge)
                strip.setPixelColor(x, y, kOutline);
        }
    }
    return strip;
}

} // namespace artwork

} // namespace vexo
