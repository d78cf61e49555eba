#include "core/lang/user_language.h"

namespace vexo {

QString NativeLanguageName(const QLocale &locale)
{
    // The locale of the language alone: its country would add a qualifier
    // such as "canadien".
    return QLocale(locale.language()).nativeLanguageName();
}

QString UserLanguageName()
{
    return NativeLanguageName(QLocale::system());
}

} // namespace vexo
