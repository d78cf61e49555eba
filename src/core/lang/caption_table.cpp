/*
 * Turns a caption row into its text in a language, with each %1 replaced by AppTitle().
 */
#include "core/lang/caption_table.h"

#include "core/lang/app_title.h"

namespace vexo {

QString CaptionText(const CaptionRow &row, Language language)
{
    return FillPlaceholders(Translate(language, CaptionContext(row.window), row.english),
                            {AppTitle()});
}

} // namespace vexo
