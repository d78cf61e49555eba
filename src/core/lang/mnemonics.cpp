/*
 * Puts '&' before a free letter or digit of each menu caption and takes such marks out again. One
 * lower-cased string of taken keys is shared across the whole list, so each entry can only claim a
 * key no earlier entry holds.
 */
#include "core/lang/mnemonics.h"

namespace vexo {

QStringList WithMnemonics(const QStringList &captions)
{
    QStringList marked;
    QString taken;
    for (const QString &caption : captions) {
        QString out;
        bool placed = false;
        for (const QChar c : caption) {
            const QChar key = c.toLower();
            // With "Open" then "Options", "O" is already taken when "Options" is reached, so the
            // mark falls on "p", giving "O&ptions".
            if (!placed && c.isLetterOrNumber() && !taken.contains(key)) {
                out += QLatin1Char('&');
                taken += key;
                placed = true;
            }
            out += c;
            if (c == QLatin1Char('&'))
                out += c;
        }
        marked << out;
    }
    return marked;
}

QString WithoutMnemonic(const QString &marked)
{
    QString plain;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        // '&&' adds one '&' and steps i past both characters; a lone '&' adds nothing, and that
        // includes a trailing one.
        if (marked[i] == QLatin1Char('&')) {
            if (i + 1 < marked.size() && marked[i + 1] == QLatin1Char('&'))
                plain += marked[++i];
            continue;
        }
        plain += marked[i];
    }
    return plain;
}

} // namespace vexo
