// Texts of a finished job's result line: the shortened file name and the
// human-readable file size.
#pragma once

#include "core/lang/language.h"

#include <QLocale>
#include <QString>

namespace vexo {

// A name of 20 characters or more becomes its first 5, "..." and its last 10.
QString ShortenName(const QString &name);

// Byte count as "N Octets", "N Ko", "N Mo" or "N Go", the number rounded to at
// most two decimals with the locale's decimal separator.
QString FormatFileSize(qint64 bytes, const QLocale &locale = QLocale());

// The whole result line, in French or English.
QString ResultLineText(const QString &outputPath, qint64 bytes, Language language,
                       const QLocale &locale = QLocale());

} // namespace vexo
