/*
 * Builds a finished job's result line: the output's file name, cut down when long, and its size in
 * bytes, Ko, Mo or Go, put into the ResultLine message of the chosen language.
 */
#include "core/encoding/result_text.h"

#include "core/lang/messages.h"
#include "core/output/output_names.h"

namespace vexo {

namespace {

constexpr qint64 kKilo = 1024;
constexpr qint64 kMega = kKilo * kKilo;
constexpr qint64 kGiga = kMega * kKilo;

// "#.##": at most two decimals, trailing zeros and a bare separator dropped.
QString formatHashPattern(double value, const QLocale &locale)
{
    QString text = QString::number(value, 'f', 2);
    // The separator stops the loop, so 100.00 loses only its decimals: 100.0, then 100., then 100.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

} // namespace

QString ShortenName(const QString &name)
{
    if (name.size() < 20)
        return name;
    // A 25-character name keeps 5 + 3 + 10 = 18 characters.
    return name.left(5) + QStringLiteral("...") + name.right(10);
}

QString FormatFileSize(qint64 bytes, const QLocale &locale)
{
    if (bytes == 0)
        return QStringLiteral("0 Octets");
    // Up to 1024 is whole bytes; 1536 becomes 1.5 Ko, written 1,5 with a French locale.
    if (bytes <= kKilo)
        return QString::number(bytes) + QStringLiteral(" Octets");
    if (bytes <= kMega)
        return formatHashPattern(double(bytes) / kKilo, locale) + QStringLiteral(" Ko");
    if (bytes <= kGiga)
        return formatHashPattern(double(bytes) / kMega, locale) + QStringLiteral(" Mo");
    return formatHashPattern(double(bytes) / kGiga, locale) + QStringLiteral(" Go");
}

QString ResultLineText(const QString &outputPath, qint64 bytes, Language language,
                       const QLocale &locale)
{
    const QString name = ShortenName(FileNamePart(outputPath));
    const QString size = FormatFileSize(bytes, locale);
    // The line break is LF then CR, as the result line has always carried it.
    return MessageText(MessageId::ResultLine, language, {name, size});
}

} // namespace vexo
