// The native name of the user's language, without its country, which decides
// whether the interface starts in French.
#pragma once

#include <QLocale>
#include <QString>

namespace vexo {

// The native name of `locale`'s language alone ("français" for fr_FR and
// fr_CA alike).
QString NativeLanguageName(const QLocale &locale);

// NativeLanguageName of the system locale.
QString UserLanguageName();

} // namespace vexo
