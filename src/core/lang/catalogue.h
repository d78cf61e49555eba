// The interface's texts in every language. English is the source, written in
// the code; each other language's catalogue, compiled from
// resources/translations/vexo_<code>.ts into the program, holds its
// translations, found by context, English text and disambiguation.
#pragma once

#include "core/lang/language.h"

#include <QString>
#include <QStringList>

namespace vexo {

// An English text and what tells it apart from the same English elsewhere:
// the layout QT_TRANSLATE_NOOP3 gives, so that lupdate finds the tables' texts.
struct SourceText
{
    const char *text;
    const char *disambiguation;
};

// `source` in `language`: its catalogue's translation, or the English text
// where the catalogue has none.
QString Translate(Language language, const char *context, const SourceText &source);

// %1, %2... of `pattern` replaced by args in one pass: a value that itself
// holds "%2" stays as it is, and a place without a value stays visible.
QString FillPlaceholders(const QString &pattern, const QStringList &args);

// Makes `language` the application's: its catalogue and Qt's own go in, those
// of the language before come out, and so every window hears of the change
// (QEvent::LanguageChange). Without Qt's catalogue Qt's texts stay English.
void UseCatalogues(Language language);

} // namespace vexo
