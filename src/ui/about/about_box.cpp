/*
 * Runs the About box: a black tool window stacking the animated fire image, the still picture, the
 * credits strip and a name label. Each non-spontaneous show rebuilds the fire palette, reseeds the
 * random source, clears the fire, plays music when a player loaded, and starts two timers. Each
 * non-spontaneous hide stops the timers, puts the strip back, and stops and frees the song. The
 * fire timer advances m_fire, whose buffer the indexed m_fireImage reads in place, and repaints
 * only the visible rows; the credits timer moves the strip.
 */
#include "ui/about/about_box.h"

#include "core/items/embedded_items.h"
#include "core/lang/app_title.h"
#include "ui/about/about_artwork.h"

#include <QHideEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <chrono>

using namespace vexo;

namespace {

constexpr int kStripTop = 356;
constexpr QPoint kFireAt{-8, 8};
// The part of the fire bitmap that burns and shows: from the still picture's
// lower edge down to the box's bottom.
constexpr QRect kFireSeen{0, 300, FireBitmap::kSize, 81};

// Image1: paints the fire bitmap, whose palette turns indices into colours.
class FirePicture final : public QWidget
{
public:
    FirePicture(const QImage *image, QWidget *parent) : QWidget(parent), m_image(image) {}

protected:
    // Only the part of the dirty area that lies on the image is drawn; the rest is left untouched.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QRect area = event->rect() & m_image->rect();
        painter.drawImage(area.topLeft(), *m_image, area);
    }

private:
    // Not owned: it points at the AboutBox's m_fireImage.
    const QImage *m_image;
};

// Entry i of the palette becomes colour index i of the indexed image.
QList<QRgb> colourTable(const FirePaletteTable &palette)
{
    QList<QRgb> colours;
    colours.reserve(qsizetype(palette.size()));
    for (const FirePaletteEntry &e : palette)
        colours << qRgb(e.red, e.green, e.blue);
    return colours;
}

// The strip is drawn with the colour of its bottom-left pixel left out.
QPixmap transparentStrip(const QImage &strip)
{
    const QRgb key = strip.pixel(0, strip.height() - 1);
    // Converting to ARGB32 first makes each scanline an array of 32-bit QRgb values, which the
    // cast below relies on; every pixel equal to the key becomes fully transparent.
    QImage keyed = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (row[x] == key)
                row[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(keyed);
}

QLabel *pictureLabel(QWidget *parent, const char *name, const QPixmap &pixmap, QPoint at,
                     QSize size)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setPixmap(pixmap);
    label->setGeometry(QRect(at, size));
    return label;
}

} // namespace

// m_fireImage is built on m_fire's own bits without copying them, so each fire step is what the
// next paint shows.
AboutBox::AboutBox(QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_fireImage(m_fire.bits(), FireBitmap::kSize, FireBitmap::kSize, FireBitmap::kBytesPerLine,
                  QImage::Format_Indexed8)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About " VEXO_PRODUCT_NAME "..."));
    setFixedSize(388, 389);
    move(379, 188);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    // Black until the first showing builds the real palette.
    m_fireImage.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));

    // Created in painting order, bottom first.
    m_firePicture = new FirePicture(&m_fireImage, this);
    m_firePicture->setObjectName(QStringLiteral("Image1"));
    m_firePicture->setGeometry(QRect(kFireAt, QSize(400, 425)));

    m_stillPicture = pictureLabel(this, "Image2", QPixmap::fromImage(artwork::AboutPicture()),
                                  QPoint(0, 8), QSize(389, 300));

    const QPixmap strip = transparentStrip(artwork::CreditsStrip());
    m_creditsStrip =
        pictureLabel(this, "Image3", strip, QPoint(kStripStartLeft, kStripTop), strip.size());

    m_nameLabel = new QLabel(QStringLiteral("Vexo VOV Ozezeze"), this);
    m_nameLabel->setObjectName(QStringLiteral("Label2"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    QFont bold = m_nameLabel->font();
    bold.setPixelSize(11);
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    QPalette white = m_nameLabel->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_nameLabel->setPalette(white);
    const QSize hint = m_nameLabel->sizeHint();
    // At least 92 x 13, wider or taller when the label's text needs it.
    m_nameLabel->setGeometry(224, 312, qMax(92, hint.width()), qMax(13, hint.height()));

    m_fireTimer = new QTimer(this);
    m_fireTimer->setObjectName(QStringLiteral("Timer1"));
    m_fireTimer->setInterval(kFireTickMs);
    // A precise timer keeps the fire's tick near kFireTickMs rather than letting the system
    // coarsen it.
    m_fireTimer->setTimerType(Qt::PreciseTimer);
    connect(m_fireTimer, &QTimer::timeout, this, &AboutBox::burnFire);
    m_creditsTimer = new QTimer(this);
    m_creditsTimer->setObjectName(QStringLiteral("Timer2"));
    m_creditsTimer->setInterval(25);
    connect(m_creditsTimer, &QTimer::timeout, this, &AboutBox::scrollCredits);
}

void AboutBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window system's own show events (after a minimised main window
    // comes back) are no new showing.
    if (!event->spontaneous())
        startShowing();
}

void AboutBox::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        stopShowing();
}

void AboutBox::startShowing()
{
    // Double buffering needs no step here: Qt paints every widget off screen
    // and shows whole frames.
    m_firePalette = BuildFirePalette();
    m_random =
        SeededFireRandom(quint64(std::chrono::system_clock::now().time_since_epoch().count()));
    m_fire.clear();
    m_fireImage.setColorTable(colourTable(m_firePalette));
    m_firePicture->update();

    // The player is loaded at most once; if that fails, later showings run without music.
    if (!m_musicLoadTried) {
        m_musicLoadTried = true;
        m_music = LoadMusicPlayer();
    }
    if (m_music) {
        // The song is read and loaded on each showing, because stopShowing frees it.
        if (const std::optional<QByteArray> song =
                ReadEmbeddedItem(QStringLiteral("xm"), QStringLiteral("COMP1")))
            m_music->loadSong(*song);
        m_music->playSong();
    }

    m_fireTimer->start();
    m_creditsTimer->start();
}

void AboutBox::stopShowing()
{
    m_fireTimer->stop();
    m_creditsTimer->stop();
    // Resetting the strip here makes each showing start the credits from the same left edge.
    m_creditsStrip->move(kStripStartLeft, kStripTop);
    if (m_music) {
        m_music->stopSong();
        m_music->freeSong();
    }
}

void AboutBox::burnFire()
{
    // The fire advances two steps on each tick.
    m_fire.step(m_random);
    m_fire.step(m_random);
    // Only the burning rows below the still picture change what is seen.
    m_firePicture->update(kFireSeen);
}

void AboutBox::scrollCredits()
{
    // NextStripLeft gives the next position from the current x.
    m_creditsStrip->move(NextStripLeft(m_creditsStrip->x()), kStripTop);
}
