// The main window's pictures, painted with QPainter on ARGB images: no image
// files, no randomness, so every build shows the same artwork.
#include "ui/main_window/artwork_painting.h"

#include "core/lang/app_title.h"
#include "ui/widgets/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <array>
#include <cmath>

namespace vexo {

namespace {

// The palette shared by all pictures, matched to the window's blue headings,
// the red "Options :" heading and the green result line.
const QColor kNavy(18, 36, 96);
const QColor kBlue(36, 82, 186);
const QColor kSky(92, 150, 236);
const QColor kPale(228, 234, 251);
const QColor kRule(200, 209, 236);
const QColor kRed(206, 40, 44);
const QColor kGreen(34, 150, 52);

QImage canvas(int w, int h, QColor fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void smooth(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont pictureFont(qreal pixelSize, bool bold)
{
    return SansFont(qRound(pixelSize), bold, FontUse::Pictures);
}

// Largest bold size, at most maxSize, at which text fits in width.
QFont fittedFont(const QString &text, qreal width, int maxSize, bool bold)
{
    for (int size = maxSize; size > 8; --size) {
        const QFont f = pictureFont(size, bold);
        if (QFontMetricsF(f).horizontalAdvance(text) <= width)
            return f;
    }
    return pictureFont(8, bold);
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// A horizontal hairline that fades out towards both ends.
void fadingRule(QPainter &p, qreal x0, qreal x1, qreal y, QColor c)
{
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0.0, withAlpha(c, 0));
    g.setColorAt(0.12, c);
    g.setColorAt(0.85, c);
    g.setColorAt(1.0, withAlpha(c, 0));
    p.fillRect(QRectF(x0, y, x1 - x0, 1), g);
}

// A strip of film with sprocket holes and small tinted frames, drawn along
// the x axis between top and top + 34.
void filmStrip(QPainter &p, qreal x0, qreal x1, qreal top)
{
    const qreal h = 34;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 16, 46, 225));
    p.drawRect(QRectF(x0, top, x1 - x0, h));

    p.setBrush(QColor(210, 222, 250, 150));
    for (qreal x = x0 + 3; x < x1; x += 10) {
        p.drawRoundedRect(QRectF(x, top + 2.5, 5, 3.5), 1, 1);
        p.drawRoundedRect(QRectF(x, top + h - 6, 5, 3.5), 1, 1);
    }

    // Each frame is a tiny scene: a sky and a hill in one of a few tints.
    static constexpr std::array<std::array<int, 6>, 5> tints{{
        {120, 170, 240, 40, 90, 170},
        {250, 180, 120, 150, 70, 90},
        {130, 210, 220, 30, 120, 120},
        {180, 160, 240, 70, 60, 150},
        {240, 220, 150, 110, 130, 60},
    }};
    int i = 0;
    for (qreal x = x0 + 4; x + 30 < x1; x += 36, ++i) {
        const auto &t = tints[static_cast<std::size_t>(i) % tints.size()];
        const QRectF frame(x, top + 9, 30, 16);
        QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
        sky.setColorAt(0, QColor(t[0], t[1], t[2], 170));
        sky.setColorAt(1, QColor(255, 255, 255, 120));
        p.setBrush(sky);
        p.drawRect(frame);
        p.save();
        p.setClipRect(frame, Qt::IntersectClip);
        p.setBrush(QColor(t[3], t[4], t[5], 180));
        p.drawEllipse(QRectF(x - 6 + (i % 3) * 5, top + 18, 34, 16));
        p.restore();
    }
}

} // namespace

namespace artwork::painting {

QImage Banner()
{
    QImage img = canvas(362, 167, Qt::white);
    QPainter p(&img);
    smooth(p);

    const QRectF card(8, 8, 346, 146);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, 14, 14);

    // Soft shadow on the white column, stacked translucent outlines.
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 5; ++i) {
        p.setPen(QPen(QColor(20, 40, 110, 14 - 2 * i), 2));
        p.drawRoundedRect(card.adjusted(-i + 1, -i + 2.5, i - 1, i + 1), 14 + i, 14 + i);
    }

    QLinearGradient body(card.topLeft(), card.bottomRight());
    body.setColorAt(0.0, kNavy);
    body.setColorAt(0.55, kBlue);
    body.setColorAt(1.0, kSky);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(cardPath);

    p.save();
    p.setClipPath(cardPath);

    // Light from the upper right: two faint rings and a gloss over the top.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 22), 14));
    p.drawEllipse(QPointF(330, 20), 70, 70);
    p.setPen(QPen(QColor(255, 255, 255, 14), 8));
    p.drawEllipse(QPointF(330, 20), 104, 104);
    QLinearGradient gloss(0, card.top(), 0, card.top() + 70);
    gloss.setColorAt(0, QColor(255, 255, 255, 46));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(-60, -120, 480, 190));

    // The film runs slightly uphill under the title.
    p.save();
    p.translate(181, 128);
    p.rotate(-6);
    filmStrip(p, -200, 200, -17);
    p.restore();
    p.restore();

    // Emblem: a lit disc with a play triangle.
    const QPointF c(56, 62);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(c, 37, 37);
    QRadialGradient disc(c.x() - 10, c.y() - 12, 44);
    disc.setColorAt(0, Qt::white);
    disc.setColorAt(0.7, QColor(214, 228, 255));
    disc.setColorAt(1, QColor(160, 188, 240));
    p.setBrush(disc);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    p.drawEllipse(c, 31, 31);
    QPainterPath play;
    play.moveTo(c.x() - 10, c.y() - 17);
    play.lineTo(c.x() + 18, c.y());
    play.lineTo(c.x() - 10, c.y() + 17);
    play.closeSubpath();
    QLinearGradient playFill(c.x(), c.y() - 17, c.x(), c.y() + 17);
    playFill.setColorAt(0, kSky);
    playFill.setColorAt(1, kNavy);
    p.setBrush(playFill);
    p.setPen(QPen(kNavy, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(play);

    // Title, fitted to the space right of the emblem.
    const QString title = QStringLiteral("Vexo VOV Ozezeze");
    const qreal textLeft = 102;
    const qreal textRight = 342;
    const QFont titleFont = fittedFont(title, textRight - textLeft, 26, true);
    const QFontMetricsF tm(titleFont);
    const qreal baseline = 56;
    p.setFont(titleFont);
    p.setPen(QColor(0, 10, 40, 110));
    p.drawText(QPointF(textLeft + 1.2, baseline + 1.5), title);
    p.setPen(Qt::white);
    p.drawText(QPointF(textLeft, baseline), title);

    // Tag line on the left, version badge at the title's right end.
    const QFont tagFont = pictureFont(13, false);
    p.setFont(tagFont);
    p.setPen(QColor(196, 214, 255));
    p.drawText(QPointF(textLeft + 1, baseline + 24), QStringLiteral("Video Converter"));

    const QString version = QStringLiteral(VEXO_VERSION);
    const QFont versionFont = pictureFont(15, true);
    const qreal vw = QFontMetricsF(versionFont).horizontalAdvance(version);
    const qreal titleRight = textLeft + tm.horizontalAdvance(title);
    const QRectF badge(titleRight - vw - 18, baseline + 9, vw + 18, 21);
    QLinearGradient badgeFill(badge.topLeft(), badge.bottomLeft());
    badgeFill.setColorAt(0, QColor(236, 84, 80));
    badgeFill.setColorAt(1, kRed.darker(115));
    p.setBrush(badgeFill);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.drawRoundedRect(badge, 10.5, 10.5);
    p.setFont(versionFont);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, version);

    p.end();
    return img;
}

QImage OptionsBackground()
{
    // Exactly the cover panels' colour, so a panel brought to the front
    // leaves no visible edge; decoration stays outside their rectangles.
    const QColor base(252, 252, 255);
    QImage img = canvas(302, 511, base);
    QPainter p(&img);
    smooth(p);
    p.setPen(Qt::NoPen);

    // Header strip under "Options :" and the preset box.
    QLinearGradient header(0, 0, 0, 38);
    header.setColorAt(0, QColor(226, 232, 250));
    header.setColorAt(1, QColor(244, 246, 254));
    p.fillRect(QRectF(0, 0, 302, 38), header);
    QLinearGradient headerRule(0, 0, 302, 0);
    headerRule.setColorAt(0, QColor(238, 150, 150));
    headerRule.setColorAt(0.35, kRule);
    headerRule.setColorAt(1, kRule);
    p.fillRect(QRectF(0, 38, 302, 1), headerRule);
    p.fillRect(QRectF(0, 39, 302, 1), Qt::white);

    // Title rows of the two groups: a tint fading to the right, an accent
    // bar at the left and a rule underneath.
    for (const qreal top : {42.0, 342.0}) {
        const QRectF band(3, top, 297, 28);
        QLinearGradient tint(band.topLeft(), band.topRight());
        tint.setColorAt(0, kPale);
        tint.setColorAt(0.7, QColor(240, 243, 253));
        tint.setColorAt(1, withAlpha(base, 0));
        p.setBrush(tint);
        p.drawRoundedRect(band, 4, 4);
        QLinearGradient bar(0, top, 0, top + 28);
        bar.setColorAt(0, kSky);
        bar.setColorAt(1, kBlue);
        p.setBrush(bar);
        p.drawRoundedRect(QRectF(3, top + 3, 3, 22), 1.5, 1.5);
        QLinearGradient rule(band.topLeft(), band.topRight());
        rule.setColorAt(0, kRule);
        rule.setColorAt(0.8, kRule);
        rule.setColorAt(1, withAlpha(kRule, 0));
        p.fillRect(QRectF(3, top + 27, 297, 1), rule);
    }

    // Rails down the left of each group, in the margin the panels leave.
    QLinearGradient rail(0, 70, 0, 338);
    rail.setColorAt(0, kRule);
    rail.setColorAt(1, withAlpha(kRule, 60));
    p.fillRect(QRectF(4, 70, 1, 268), rail);
    QLinearGradient audioRail(0, 370, 0, 506);
    audioRail.setColorAt(0, kRule);
    audioRail.setColorAt(1, withAlpha(kRule, 60));
    p.fillRect(QRectF(4, 370, 1, 136), audioRail);

    // Start offset and duration sit between two faint separators.
    fadingRule(p, 12, 292, 164, QColor(220, 226, 244));
    fadingRule(p, 12, 292, 215, QColor(220, 226, 244));
    fadingRule(p, 0, 302, 508, kRule);

    // Soft edge against the white column.
    p.fillRect(QRectF(0, 0, 1, 511), QColor(190, 200, 230));
    p.fillRect(QRectF(1, 0, 1, 511), QColor(222, 228, 246, 200));
    p.fillRect(QRectF(2, 0, 1, 511), QColor(238, 241, 252, 160));

    p.end();
    return img;
}

QImage EncodeButton()
{
    QImage img = canvas(36, 40);
    QPainter p(&img);
    smooth(p);
    const QPointF c(18, 19.5);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 30, 90, 50));
    p.drawEllipse(c + QPointF(0.6, 1.6), 16.5, 16.5);

    QLinearGradient body(0, 3, 0, 36);
    body.setColorAt(0, kSky);
    body.setColorAt(1, kNavy);
    p.setBrush(body);
    p.setPen(QPen(kNavy, 1));
    p.drawEllipse(c, 16, 16);
    QLinearGradient gloss(0, 4, 0, 20);
    gloss.setColorAt(0, QColor(255, 255, 255, 120));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(c.x() - 12, c.y() - 15, 24, 15));

    // A turning arrow round a play triangle: convert, then play.
    const qreal r = 10.5;
    p.setPen(QPen(Qt::white, 2.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 120 * 16, 290 * 16);
    // Arrow head at the arc's end (50 degrees), pointing on anticlockwise.
    const qreal a = qDegreesToRadians(50.0);
    const QPointF radial(std::cos(a), -std::sin(a));
    const QPointF along(-std::sin(a), -std::cos(a));
    const QPointF end = c + r * radial - 1.0 * along;
    QPainterPath head;
    head.moveTo(end + 3.4 * radial);
    head.lineTo(end + 5.8 * along);
    head.lineTo(end - 3.4 * radial);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);

    QPainterPath play;
    play.moveTo(c.x() - 3.5, c.y() - 5.5);
    play.lineTo(c.x() + 5.5, c.y());
    play.lineTo(c.x() - 3.5, c.y() + 5.5);
    play.closeSubpath();
    p.drawPath(play);

    p.end();
    return img;
}

QImage ProgressTrack()
{
    QImage img = canvas(174, 11, Qt::white);
    QPainter p(&img);
    smooth(p);
    const QRectF groove(0.5, 0.5, 173, 10);
    QLinearGradient fill(0, 0, 0, 11);
    fill.setColorAt(0, QColor(226, 231, 247));
    fill.setColorAt(0.45, QColor(248, 249, 255));
    fill.setColorAt(1, Qt::white);
    p.setBrush(fill);
    p.setPen(QPen(QColor(164, 178, 218), 1));
    p.drawRoundedRect(groove, 3, 3);
    // Faint marks where the moving block comes to rest.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 220, 240));
    for (int x = 2 + 23 + 11; x < 170; x += 23)
        p.drawRect(QRectF(x - 0.5, 8, 1, 1.5));
    p.end();
    return img;
}

QImage PlayIcon()
{
    QImage img = canvas(13, 18);
    QPainter p(&img);
    smooth(p);
    QPainterPath tri;
    tri.moveTo(1.5, 2);
    tri.lineTo(11.8, 9);
    tri.lineTo(1.5, 16);
    tri.closeSubpath();
    QLinearGradient fill(0, 2, 0, 16);
    fill.setColorAt(0, QColor(124, 214, 104));
    fill.setColorAt(1, kGreen.darker(115));
    p.setBrush(fill);
    p.setPen(QPen(QColor(16, 100, 30), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tri);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 4.8), QPointF(3, 10));
    p.end();
    return img;
}

QImage SaveIcon()
{
    QImage img = canvas(22, 21);
    QPainter p(&img);
    smooth(p);

    // Disk body with the upper right corner cut off.
    QPainterPath body;
    body.moveTo(3.5, 1.5);
    body.lineTo(16.5, 1.5);
    body.lineTo(20.5, 5.5);
    body.lineTo(20.5, 17.5);
    body.quadTo(20.5, 19.5, 18.5, 19.5);
    body.lineTo(3.5, 19.5);
    body.quadTo(1.5, 19.5, 1.5, 17.5);
    body.lineTo(1.5, 3.5);
    body.quadTo(1.5, 1.5, 3.5, 1.5);
    QLinearGradient fill(0, 1, 0, 20);
    fill.setColorAt(0, QColor(74, 122, 214));
    fill.setColorAt(1, QColor(26, 56, 140));
    p.setBrush(fill);
    p.setPen(QPen(kNavy, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(body);

    // Metal shutter with its window.
    p.setPen(Qt::NoPen);
    QLinearGradient metal(0, 2, 0, 8);
    metal.setColorAt(0, QColor(238, 241, 248));
    metal.setColorAt(1, QColor(188, 196, 214));
    p.setBrush(metal);
    p.drawRect(QRectF(6, 2, 10, 6.5));
    p.setBrush(QColor(40, 60, 110));
    p.drawRect(QRectF(12, 3, 2.5, 4.5));

    // Paper label with two written lines.
    p.setBrush(QColor(250, 251, 255));
    p.drawRoundedRect(QRectF(4.5, 11, 13, 8), 1, 1);
    p.setBrush(QColor(150, 170, 220));
    p.drawRect(QRectF(6.5, 13, 9, 1));
    p.drawRect(QRectF(6.5, 15.5, 9, 1));

    p.end();
    return img;
}

QImage OpenIcon()
{
    QImage img = canvas(22, 21);
    QPainter p(&img);
    smooth(p);
    const QColor outline(132, 88, 20);

    // Back of the folder with its tab.
    QPainterPath back;
    back.moveTo(1.5, 4.5);
    back.quadTo(1.5, 3, 3, 3);
    back.lineTo(7.5, 3);
    back.lineTo(9.5, 5);
    back.lineTo(17, 5);
    back.quadTo(18.5, 5, 18.5, 6.5);
    back.lineTo(18.5, 18.5);
    back.lineTo(1.5, 18.5);
    back.closeSubpath();
    QLinearGradient backFill(0, 3, 0, 18);
    backFill.setColorAt(0, QColor(236, 186, 82));
    backFill.setColorAt(1, QColor(204, 146, 44));
    p.setBrush(backFill);
    p.setPen(QPen(outline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(back);

    // A sheet peeking out.
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(150, 160, 190), 0.8));
    p.drawRect(QRectF(4.5, 6.5, 12, 8));

    // Front flap, tilted open.
    QPainterPath front;
    front.moveTo(4.5, 9.5);
    front.lineTo(20.8, 9.5);
    front.lineTo(18.5, 18.5);
    front.lineTo(1.5, 18.5);
    front.closeSubpath();
    QLinearGradient frontFill(0, 9, 0, 19);
    frontFill.setColorAt(0, QColor(255, 222, 128));
    frontFill.setColorAt(1, QColor(236, 178, 64));
    p.setBrush(frontFill);
    p.setPen(QPen(outline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(front);

    p.end();
    return img;
}

QImage DropArrow()
{
    QImage img = canvas(9, 19);
    QPainter p(&img);
    smooth(p);
    QLinearGradient face(0, 0, 0, 19);
    face.setColorAt(0, QColor(248, 249, 254));
    face.setColorAt(1, QColor(214, 220, 236));
    p.fillRect(QRectF(0, 0, 9, 19), face);
    p.fillRect(QRectF(0, 0, 1, 19), QColor(166, 174, 198));
    // Pixel rows rather than a path: at this size a smoothed triangle blurs.
    for (int row = 0; row < 3; ++row)
        p.fillRect(QRect(3 + row, 8 + row, 5 - 2 * row, 1), kNavy);
    p.end();
    return img;
}

const std::array<PaintedPicture, 8> &Pictures()
{
    static const std::array<PaintedPicture, 8> pictures{{
        {"Banner", Banner},
        {"OptionsBackground", OptionsBackground},
        {"EncodeButton", EncodeButton},
        {"ProgressTrack", ProgressTrack},
        {"PlayIcon", PlayIcon},
        {"SaveIcon", SaveIcon},
        {"OpenIcon", OpenIcon},
        {"DropArrow", DropArrow},
    }};
    return pictures;
}

} // namespace artwork::painting

} // namespace vexo
