// The languages the interface speaks, as data. English is the language of
// the texts written in the code and of the windows as built; every other
// language is one row here and one catalogue,
// resources/translations/vexo_<code>.ts.
#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace vexo {

enum class Language
{
    English,
    French,
};

inline constexpr Language kSourceLanguage = Language::English;

// Where the three places that follow the words of a language stand: the
// width of the encode button's click area, and how far the pad and crop
// headings stand right of their places as built.
struct LanguageLayout
{
    int encodeAreaWidth;
    int padHeadingOffset;
    int cropHeadingOffset;
};

struct LanguageRow
{
    Language language;
    const char *code;        // names its catalogues: vexo_<code>.qm and Qt's qtbase_<code>.qm
    const char *nativeName;  // the user's language name (UserLanguageName) that starts in it
    const char *menuEntry;   // objectName of its entry in the Language menu
    const char *menuCaption; // that entry's caption, the same in every language
    LanguageLayout layout;
};

// In the order of the Language menu. Texts are UTF-8.
inline constexpr std::array<LanguageRow, 2> kLanguages{{
    // The click area covers the longer French caption of the encode button;
    // the headings keep "Bande" and "Redimension" over the middle of their fields.
    {Language::French, "fr", "français", "Francais1", "Francais", {200, 3, -20}},
    {Language::English, "en", "English", "English1", "English", {150, 0, 0}},
}};

constexpr std::size_t LanguageIndex(Language language)
{
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].language == language)
            return i;
    return kLanguages.size();
}

constexpr const LanguageRow &LanguageRowOf(Language language)
{
    return kLanguages[LanguageIndex(language)];
}

namespace language_table_checks {

constexpr bool sameText(const char *a, const char *b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// Each language, numbered from 0 without a gap, has one row, and no two
// share a code, a name or a menu entry.
constexpr bool eachLanguageOnce()
{
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (LanguageIndex(kLanguages[i].language) != i ||
            std::size_t(kLanguages[i].language) >= kLanguages.size())
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (sameText(kLanguages[i].code, kLanguages[j].code) ||
                sameText(kLanguages[i].nativeName, kLanguages[j].nativeName) ||
                sameText(kLanguages[i].menuEntry, kLanguages[j].menuEntry))
                return false;
    }
    return LanguageIndex(kSourceLanguage) < kLanguages.size();
}

static_assert(eachLanguageOnce(), "every language needs one row of its own");

} // namespace language_table_checks

// The language the interface starts in for the user's language name: the
// one whose native name it is, exactly; English for any other.
Language StartLanguage(const QString &userLanguageName);

} // namespace vexo
