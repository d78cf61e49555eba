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
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QRect area = event->rect() & m_image->rect();
        painter.drawImage(area.topLeft(), *m_image, area);
    }

private:
    const QImage *m_image;
};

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

TForm2::TForm2(QWidget *parent)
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
    Image1 = new FirePicture(&m_fireImage, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(kFireAt, QSize(400, 425)));

    Image2 = pictureLabel(this, "Image2", QPixmap::fromImage(artwork::AboutPicture()), QPoint(0, 8),
                          QSize(389, 300));

    const QPixmap strip = transparentStrip(artwork::CreditsStrip());
    Image3 = pictureLabel(this, "Image3", strip, QPoint(kStripStartLeft, kStripTop), strip.size());

    Label2 = new QLabel(QStringLiteral("Vexo VOV Ozezeze"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    QFont bold = Label2->font();
    bold.setPixelSize(11);
    bold.setBold(true);
    Label2->setFont(bold);
    QPalette white = Label2->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label2->setPalette(white);
    const QSize hint = Label2->sizeHint();
    Label2->setGeometry(224, 312, qMax(92, hint.width()), qMax(13, hint.height()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kFireTickMs);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(25);
    connect(Timer2, &QTimer::timeout, this, &TForm2::Timer2Timer);
}

void TForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window system's own show events (after a minimised main window
    // comes back) are no new showing.
    if (!event->spontaneous())
        FormShow();
}

void TForm2::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TForm2::FormShow()
{
    // Double buffering needs no step here: Qt paints every widget off screen
    // and shows whole frames.
    FirePalette = BuildFirePalette();
    m_random =
        SeededFireRandom(quint64(std::chrono::system_clock::now().time_since_epoch().count()));
    m_fire.clear();
    m_fireImage.setColorTable(colourTable(FirePalette));
    Image1->update();

    if (const std::optional<QByteArray> song =
            ReadEmbeddedItem(QStringLiteral("xm"), QStringLiteral("COMP1")))
        m_music.loadSong(*song);
    m_music.playSong();

    Timer1->start();
    Timer2->start();
}

void TForm2::FormHide()
{
    Timer1->stop();
    Timer2->stop();
    Image3->move(kStripStartLeft, kStripTop);
    m_music.stopSong();
    m_music.freeSong();
}

void TForm2::Timer1Timer()
{
    m_fire.step(m_random);
    m_fire.step(m_random);
    // Only the burning rows below the still picture change what is seen.
    Image1->update(kFireSeen);
}

void TForm2::Timer2Timer()
{
    Image3->move(NextStripLeft(Image3->x()), kStripTop);
}
