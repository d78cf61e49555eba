// What the Help menu hands to the desktop: the product's home page address
// in each interface language, and the two engine documents it writes out.
#pragma once

#include "core/lang/language.h"

#include <QString>
#include <array>

namespace vexo {

// The home page of the interface language in force.
QString HomePageAddress(Language language);

// The link label's caption: the French page, shown in both languages.
QString HomePageCaption();

// An embedded document, by the kind and name it is carried under.
struct HelpDocument
{
    const char *kind;
    const char *name;
};

enum class HelpDocumentId
{
    UsageText,    // the engine's option list, plain text
    Documentation // the engine's manual, one HTML page
};

inline constexpr std::array<HelpDocument, 2> kHelpDocuments{{
    {"TEXT", "ffmpegtxt"},
    {"HTML", "ffmpegdoc"},
}};

inline const HelpDocument &HelpDocumentFor(HelpDocumentId id)
{
    return kHelpDocuments[static_cast<std::size_t>(id)];
}

} // namespace vexo
