/*
 * Splits the option text into argument words at blanks and double quotes, with no other escaping.
 */
#include "core/encoding/command_words.h"

namespace vexo {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QStringList SplitCommandWords(const QString &text)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    // Example: -vf "a b" "" gives the words -vf, a b and an empty word, since a quote marks a word
    // even when nothing follows it. An unclosed quote runs to the end of the text.
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (isBlank(c) && !quoted) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

} // namespace vexo
