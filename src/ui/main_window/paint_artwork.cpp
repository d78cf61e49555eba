// Build-time program: paints the main window's pictures and writes them as a
// C++ source of pixel arrays (carried_pictures.h), which the program is built
// with. Usage: paint_artwork OUTPUT.cpp (run with QT_QPA_PLATFORM=offscreen).
#include "ui/main_window/artwork_painting.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

using namespace vexo;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: paint_artwork OUTPUT.cpp\n");
        return 2;
    }
    QSaveFile file(args.at(1));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "paint_artwork: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QTextStream out(&file);
    out << "// Written by paint_artwork when the program was built: do not edit.\n"
           "#include \"ui/main_window/carried_pictures.h\"\n\n"
           "namespace vexo::artwork {\n\nnamespace {\n\n";
    const auto &pictures = artwork::painting::Pictures();
    QList<QSize> sizes;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage image =
            pictures[i].paint().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        sizes << image.size();
        out << "// " << pictures[i].name << ", " << image.width() << " x " << image.height()
            << "\nalignas(16) const quint32 kPixels" << i << "[] = {";
        int column = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                out << (column++ % 8 == 0 ? "\n    " : " ") << "0x"
                    << QString::number(row[x], 16).rightJustified(8, QLatin1Char('0')) << ',';
            }
        }
        out << "\n};\n\n";
    }
    out << "} // namespace\n\nconst std::array<CarriedPicture, " << pictures.size()
        << "> kCarriedPictures{{\n";
    for (std::size_t i = 0; i < pictures.size(); ++i)
        out << "    {\"" << pictures[i].name << "\", " << sizes[qsizetype(i)].width() << ", "
            << sizes[qsizetype(i)].height() << ", kPixels" << i << "},\n";
    out << "}};\n\n} // namespace vexo::artwork\n";
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        std::fprintf(stderr, "paint_artwork: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
