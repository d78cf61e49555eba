// The application's title: the main window's caption and the title of every
// message box the program shows.
#pragma once

#include <QString>

inline QString AppTitle()
{
    return QStringLiteral("Vexo VOV Ozezeze 2.6");
}
