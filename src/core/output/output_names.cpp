#include "core/output/output_names.h"

#include <algorithm>
#include <array>

namespace vexo {

QString ReplaceExtension(const QString &fileName, const QString &ext)
{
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
    struct Row
    {
        const char *ext;
        const char *filter;
    };
    static constexpr std::array<Row, 4> rows{{
        {".flv", "Flash Video File (*.flv)"},
        {".mpg", "Mpeg Video File (*.mpg *.mpeg)"},
        {".avi", "Mpeg 4 (DivX) Video File (*.avi)"},
        {".wmv", "Wmv Video File (*.wmv)"},
    }};
    for (const Row &r : rows) {
        if (outputExt == QLatin1String(r.ext))
            return QString::fromLatin1(r.filter);
    }
    return {};
}

} // namespace vexo
