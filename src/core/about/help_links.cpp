#include "core/about/help_links.h"

namespace vexo {

namespace {

struct HomePage
{
    Language language;
    const char *path;
};

constexpr char kHomeHost[] = "http://www.vexovov.net";

// A language without a page of its own opens the English one.
constexpr std::array<HomePage, 2> kHomePages{{
    {Language::French, "/flv"},
    {Language::English, "/flv/index2.html"},
}};

QString address(const HomePage &page)
{
    return QLatin1String(kHomeHost) + QLatin1String(page.path);
}

} // namespace

QString HomePageAddress(Language language)
{
    for (const HomePage &page : kHomePages) {
        if (page.language == language)
            return address(page);
    }
    return HomePageAddress(Language::English);
}

QString HomePageCaption()
{
    return HomePageAddress(Language::French);
}

} // namespace vexo
