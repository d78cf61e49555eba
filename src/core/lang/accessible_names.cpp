/*
 * Builds each focusable control's spoken name from its shown caption and the message table, then
 * puts the group title before names that clash.
 */
#include "core/lang/accessible_names.h"

namespace vexo {

namespace {

QString spokenCaption(QString caption)
{
    caption = caption.simplified();
    // Repeated so "Size : :" ends as "Size".
    while (caption.endsWith(QLatin1Char(':')))
        caption = caption.chopped(1).trimmed();
    return caption;
}

} // namespace

QStringList AccessibleNames(const std::function<QString(const char *control)> &shownCaption,
                            Language language)
{
    QStringList names;
    for (const AccessibleNameRow &row : kAccessibleNames) {
        if (!row.caption) {
            names << MessageText(row.message, language);
            continue;
        }
        const QString caption = spokenCaption(shownCaption(row.caption));
        // MessageId::Count means the caption alone; otherwise the message takes the caption and
        // the side word.
        names << (row.message == MessageId::Count
                      ? caption
                      : MessageText(row.message, language,
                                    {caption, MessageText(row.side, language)}));
    }
    // Clashes are counted on this unprefixed copy, so renaming one row never hides its twin.
    const QStringList plain = names;
    for (std::size_t i = 0; i < kAccessibleNames.size(); ++i) {
        const char *group = kAccessibleNames[i].group;
        if (group && plain.count(plain[qsizetype(i)]) > 1)
            names[qsizetype(i)] =
                MessageText(MessageId::AccessPartOf, language,
                            {spokenCaption(shownCaption(group)), plain[qsizetype(i)]});
    }
    return names;
}

} // namespace vexo
