/*
 * Loads one translator per non-source language on first use and looks texts up in them, falling
 * back to the English written in the code. Translate and UseCatalogues both reach the translators
 * through catalogueOf, whose function-local static builds them all once. UseCatalogues also
 * remembers which translator it installed, so a change of language swaps it rather than stacking
 * another.
 */
#include "core/lang/catalogue.h"

#include "core/lang/qt_catalogue.h"

#include <QCoreApplication>
#include <QTranslator>

namespace vexo {

namespace {

// One per language, loaded from the program's resources; the source
// language's stays empty. A catalogue that cannot be loaded leaves its
// language's texts in English.
struct Catalogues
{
    Catalogues()
    {
        for (std::size_t i = 0; i < kLanguages.size(); ++i)
            if (kLanguages[i].language != kSourceLanguage)
                (void)byRow[i].load(
                    QStringLiteral(":/i18n/vexo_%1.qm").arg(QLatin1String(kLanguages[i].code)));
    }
    std::array<QTranslator, kLanguages.size()> byRow;
};

QTranslator &catalogueOf(Language language)
{
    static Catalogues catalogues;
    // The static_assert in language.h keeps every language's index inside this array.
    return catalogues.byRow[LanguageIndex(language)];
}

} // namespace

QString Translate(Language language, const char *context, const SourceText &source)
{
    if (language != kSourceLanguage) {
        const QString text =
            catalogueOf(language).translate(context, source.text, source.disambiguation);
        // An empty result means the catalogue lacks this text or never loaded, so the English text
        // is returned.
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source.text);
}

QString FillPlaceholders(const QString &pattern, const QStringList &args)
{
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Only one digit is read: with one argument "a", "%12" gives "a2", and a trailing "%"
        // stays as written.
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int n = pattern.at(i + 1).digitValue();
            if (n >= 1 && n <= args.size()) {
                text += args.at(n - 1);
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

void UseCatalogues(Language language)
{
    // Kept across calls so the previous language's translator can be removed.
    static QTranslator *installed = nullptr;
    QTranslator *wanted = language == kSourceLanguage ? nullptr : &catalogueOf(language);
    if (installed != wanted) {
        if (installed)
            QCoreApplication::removeTranslator(installed);
        // If installation fails, installed stays null, so the next call tries again.
        installed = wanted && QCoreApplication::installTranslator(wanted) ? wanted : nullptr;
    }
    UseQtCatalogue(language);
}

} // namespace vexo
