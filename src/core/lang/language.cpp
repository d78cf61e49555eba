/*
 * Picks the start language: the row whose native name equals the given name exactly, else English.
 */
#include "core/lang/language.h"

namespace vexo {

Language StartLanguage(const QString &userLanguageName)
{
    for (const LanguageRow &row : kLanguages)
        if (userLanguageName == QString::fromUtf8(row.nativeName))
            return row.language;
    return kSourceLanguage;
}

} // namespace vexo
