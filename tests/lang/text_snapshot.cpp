/*
 * Builds the snapshot lines from the program's own tables: every caption row, every message row, a
 * fixed list of system errors and the home page address. Each gets one key and then one line per
 * language, in recordOrder's order. add formats each line, and escaped keeps any text on a single
 * line with no stray tabs.
 */
#include "text_snapshot.h"

#include "core/about/help_links.h"
#include "core/lang/caption_table.h"
#include "core/lang/messages.h"

#include <array>
#include <cerrno>
#include <vector>

using namespace vexo;

namespace {

struct Named
{
    int value;
    const char *name;
};

// The system errors the reason table words itself, by their names.
constexpr Named kReasons[] = {
    {ENOENT, "ENOENT"}, {EACCES, "EACCES"},   {EPERM, "EPERM"},
    {ENOSPC, "ENOSPC"}, {EDQUOT, "EDQUOT"},   {EROFS, "EROFS"},
    {EISDIR, "EISDIR"}, {ENOTDIR, "ENOTDIR"}, {ENAMETOOLONG, "ENAMETOOLONG"},
    {EFBIG, "EFBIG"},   {EIO, "EIO"},         {ELOOP, "ELOOP"},
    {EEXIST, "EEXIST"}, {EBUSY, "EBUSY"},     {ETXTBSY, "ETXTBSY"},
};

QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // Doubling the backslash keeps the escapes unambiguous: a real line break becomes the two
        // characters backslash and n, while a backslash followed by n becomes three.
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// English first, then the others in the table's order.
std::vector<Language> recordOrder()
{
    // The source language leads and is skipped in the loop, so it appears exactly once whether or
    // not the table lists it.
    std::vector<Language> order{kSourceLanguage};
    for (const LanguageRow &row : kLanguages)
        if (row.language != kSourceLanguage)
            order.push_back(row.language);
    return order;
}

void add(QStringList &lines, const QString &key, Language language, const QString &text)
{
    // escaped has already turned any tab in the text into a backslash and t, so the second tab on
    // a line always ends the language code.
    lines << key + u'\t' + QLatin1String(LanguageRowOf(language).code) + u'\t' + escaped(text);
}

} // namespace

QStringList InterfaceTextLines()
{
    QStringList lines;
    for (const CaptionRow &row : kCaptionTable) {
        const QString key = QStringLiteral("caption/%1/%2")
                                .arg(row.window == CaptionWindow::Main ? "Main" : "Editor",
                                     QLatin1String(row.control()));
        for (const Language language : recordOrder())
            add(lines, key, language, CaptionText(row, language));
    }
    for (const MessageRow &row : kMessages) {
        // Messages are keyed by their English disambiguation string; two messages sharing one
        // would produce the same key.
        const QString key = QStringLiteral("message/") + QLatin1String(row.english.disambiguation);
        for (const Language language : recordOrder())
            add(lines, key, language, MessageText(row.id, language));
    }
    for (const Named &reason : kReasons) {
        const QString key = QStringLiteral("reason/") + QLatin1String(reason.name);
        for (const Language language : recordOrder())
            add(lines, key, language, SystemErrorText(reason.value, language));
    }
    // The home page address is recorded once per language under the single key "homepage".
    for (const Language language : recordOrder())
        add(lines, QStringLiteral("homepage"), language, HomePageAddress(language));
    return lines;
}
