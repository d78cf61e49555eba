/*
 * Hands out the main window's pictures from the pixel table the program carries. Each public
 * function asks for its picture by name and gets the stored premultiplied ARGB words wrapped as a
 * pixmap.
 */
#include "ui/main_window/artwork.h"

#include "ui/main_window/carried_pictures.h"

#include <QImage>
#include <cstring>

namespace vexo {

namespace artwork {

namespace {

// The image reads the program's own copy in place: nothing is painted,
// decoded or copied.
QPixmap carried(const char *name)
{
    // Linear search by name over the table. The line stride is width times 4 because each pixel is
    // one 32-bit word and rows follow each other with no padding.
    for (const CarriedPicture &picture : kCarriedPictures)
        if (std::strcmp(picture.name, name) == 0)
            return QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(picture.pixels),
                                             picture.width, picture.height, picture.width * 4,
                                             QImage::Format_ARGB32_Premultiplied));
    // A name with no row in the table yields a null pixmap rather than an error.
    return QPixmap();
}

} // namespace

QPixmap Banner()
{
    return carried("Banner");
}

QPixmap OptionsBackground()
{
    return carried("OptionsBackground");
}

QPixmap EncodeButton()
{
    return carried("EncodeButton");
}

QPixmap ProgressTrack()
{
    return carried("ProgressTrack");
}

QPixmap PlayIcon()
{
    return carried("PlayIcon");
}

QPixmap SaveIcon()
{
    return carried("SaveIcon");
}

QPixmap OpenIcon()
{
    return carried("OpenIcon");
}

QPixmap DropArrow()
{
    return carried("DropArrow");
}

} // namespace artwork

} // namespace vexo
