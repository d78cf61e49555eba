#include "core/about/help_links.h"

namespace vexo {

namespace {

struct HomePage
{
    bool french;
    const char *path;
};

constexpr char kHomeHost[] = "http://www.vexovov.net";

constexpr std::array<HomePage, 2> kHomePages{{
    {true, "/flv"},
    {false, "/flv/index2.html"},
}};

} // namespace

QString HomePageAddress(bool french)
{
    for (const HomePage &page : kHomePages) {
        if (page.french == french)
            return QLatin1String(kHomeHost) + QLatin1String(page.path);
    }
    return {};
}

QString HomePageCaption()
{
    return HomePageAddress(true);
}

} // namespace vexo
