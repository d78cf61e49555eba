/*
 * Decides by a video's lower-cased extension whether it gets an HTML5 page, names that page after
 * the video, and wraps the editor's code in a fixed UTF-8 document. It also turns the prober's
 * key=value text into checked, even-sized facts. SizeText and PosterOffset then format those facts
 * for the engine.
 */
#include "core/web/html5_page.h"

#include "core/output/output_names.h"
#include "core/web/embed_code.h"
#include "core/web/player_export.h"

#include <QStringList>
#include <cmath>

namespace vexo {

namespace {

QString lowerExtension(const QString &path)
{
    // The extension is the name part from its last dot on, dot included and lower-cased, so
    // "Clip.MP4" gives ".mp4"; a name without a dot gives an empty string and counts as Other.
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

} // namespace

BrowserPlayable BrowserPlayableType(const QString &videoPath)
{
    const QString ext = lowerExtension(videoPath);
    if (ext == QLatin1String(".mp4") || ext == QLatin1String(".webm"))
        return BrowserPlayable::Yes;
    return ext == QLatin1String(".flv") ? BrowserPlayable::Flv : BrowserPlayable::Other;
}

UserText UnplayableVideoMessage(const QString &videoPath)
{
    switch (BrowserPlayableType(videoPath)) {
    case BrowserPlayable::Yes:
        break;
    case BrowserPlayable::Flv:
        return {MessageId::WebPageFlv, {}};
    case BrowserPlayable::Other:
        return {MessageId::WebPageOtherType, {FileNamePart(videoPath)}};
    }
    return {};
}

QString Html5PageFileName(const QString &videoPath)
{
    return ReplaceExtension(videoPath, QStringLiteral(".html"));
}

QByteArray Html5PageText(const QString &codeText, const QString &title, Language language)
{
    QString code = codeText;
    // Folding CR LF to LF first keeps existing CR LF pairs from becoming CR CR LF when every LF is
    // then widened.
    code.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    code.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QStringList head{
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral("<html lang=\"%1\">").arg(QLatin1String(LanguageRowOf(language).code)),
        QStringLiteral("<head>"),
        QStringLiteral("<meta charset=\"utf-8\">"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
        QStringLiteral("<title>") + EscapedForHtml(title) + QStringLiteral("</title>"),
        // A phone's narrow screen shrinks the picture instead of cutting it.
        QStringLiteral("<style>figure{margin:0}video{max-width:100%;height:auto}</style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
    };
    const QStringList tail{QLatin1String(kPageComment), QStringLiteral("</body>"),
                           QStringLiteral("</html>")};
    const QString crlf = QStringLiteral("\r\n");
    // The code sits between head and tail as it stands, so the comment line starts on a line of
    // its own only when the code ends with a line end.
    return (head.join(crlf) + crlf + code + tail.join(crlf) + crlf).toUtf8();
}

std::optional<VideoFacts> ParseVideoFacts(const QString &probeOutput)
{
    VideoFacts facts;
    int shapeNum = 1, shapeDen = 1;
    for (const QString &line : probeOutput.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        bool ok = false;
        // The zero test keeps the first width and height seen; a value that fails to parse leaves
        // 0, so a later line can still fill it.
        if (key == QLatin1String("width") && facts.width == 0)
            facts.width = value.toInt(&ok);
        else if (key == QLatin1String("height") && facts.height == 0)
            facts.height = value.toInt(&ok);
        else if (key == QLatin1String("sample_aspect_ratio")) {
            const int num = value.section(QLatin1Char(':'), 0, 0).toInt();
            const int den = value.section(QLatin1Char(':'), 1, 1).toInt();
            // A zero, missing or unreadable part, as in "0:1", keeps the square 1:1 shape; of
            // several valid lines the last one wins.
            if (num > 0 && den > 0) {
                shapeNum = num;
                shapeDen = den;
            }
        } else if (key == QLatin1String("duration")) {
            const double seconds = value.toDouble(&ok);
            // Each later valid duration line overwrites an earlier one; zero, negative, infinite
            // or unreadable values leave the length unknown.
            if (ok && std::isfinite(seconds) && seconds > 0)
                facts.seconds = seconds;
        }
    }
    // Browsers draw square pixels: the page gets the picture's shape as shown.
    const double shown = double(facts.width) * shapeNum / shapeDen;
    if (facts.width <= 0 || facts.height <= 0 || shown > 65536 || facts.height > 65536)
        return std::nullopt;
    // Widths are rounded to the nearest even number and heights cut down to even, at least 2: 720
    // stored with 16:15 shows as 768; 853 gives 426.5, rounded to 427, so 854; height 481 becomes
    // 480.
    facts.width = std::max(2, int(std::lround(shown / 2)) * 2);
    facts.height = std::max(2, facts.height & ~1);
    return facts;
}

QString SizeText(const VideoFacts &facts)
{
    return QString::number(facts.width) + QLatin1Char('x') + QString::number(facts.height);
}

QString PosterOffset(const VideoFacts &facts)
{
    // A tenth of the length to three decimals: 95.5 s gives "9.550", an unknown length "0.000".
    return QString::number(facts.seconds.value_or(0) / 10, 'f', 3);
}

} // namespace vexo
