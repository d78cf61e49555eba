// The application's title: the main window's caption and the title of every
// message box the program shows.
#pragma once

#include <QString>

namespace vexo {

// The product's name and version, the version from the build (VEXO_VERSION).
#define VEXO_PRODUCT_NAME "Vexo VOV Ozezeze " VEXO_VERSION

inline QString AppTitle()
{
    return QStringLiteral(VEXO_PRODUCT_NAME);
}

} // namespace vexo
