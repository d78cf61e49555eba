/*
 * Builds job file names by string work alone, with only '/' as a separator. DeriveOutputName
 * strips the input's folders and swaps in the video extension. For audio-only output it swaps
 * again for the audio type, then joins the home folder. The save filter comes from the shared
 * output-format table.
 */
#include "core/output/output_names.h"

#include "common/output_formats.h"

#include <algorithm>

namespace vexo {

QString ReplaceExtension(const QString &fileName, const QString &ext)
{
    // Taking the later of the last '.' and the last '/' stops a dot in a folder name from counting
    // as an extension. "a.b/c" gets `ext` appended, while "c.avi" has ".avi" replaced.
    const qsizetype at = std::max(fileName.lastIndexOf(u'.'), fileName.lastIndexOf(u'/'));
    if (at >= 0 && fileName.at(at) == u'.')
        return fileName.left(at) + ext;
    return fileName + ext;
}

QString FileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString DeriveOutputName(const QString &input, const QString &outputExt, bool videoEnabled,
                         const QString &audioType, const QString &homeFolder)
{
    QString name = ReplaceExtension(FileNamePart(input), outputExt);
    if (!videoEnabled)
        name = ReplaceExtension(name, QLatin1Char('.') + audioType);
    // A home folder that already ends in '/' is not given a second one.
    if (homeFolder.endsWith(u'/'))
        return homeFolder + name;
    return homeFolder + QLatin1Char('/') + name;
}

QString OutputTypeExtension(const QString &outputExt, bool videoEnabled, const QString &audioType)
{
    return videoEnabled ? outputExt : QLatin1Char('.') + audioType;
}

QString SavedOutputName(const QString &chosen, const QString &ext)
{
    // A name that is nothing but the extension still gets one.
    if (chosen.endsWith(ext, Qt::CaseInsensitive) &&
        !FileNamePart(chosen).startsWith(ext, Qt::CaseInsensitive))
        return chosen;
    return chosen + ext;
}

QString OpenVideoFilter()
{
    // Both cases: file systems here tell them apart, and some dialogs do too.
    return QStringLiteral("Any Video Files (*.MPG *.MPEG *.AVI *.DIVX *.FLV *.WMV *.ASF *.MOV *.RM "
                          "*.mpg *.mpeg *.avi *.divx *.flv *.wmv *.asf *.mov *.rm);;"
                          "Any Files... (*)");
}

QString SaveVideoFilter(const QString &outputExt)
{
    // Only video rows match, so an audio extension yields the empty filter.
    for (const OutputFormat &row : kOutputFormats) {
        if (row.kind == OutputKind::Video && outputExt == QLatin1String(row.extension))
            return QString::fromLatin1(row.saveFilter);
    }
    return {};
}

} // namespace vexo
