// Tells the desktop that something the user waits for has happened, as a
// notification over the session bus; where no notification service runs
// (or no bus), nothing happens and nothing waits.
#pragma once

#include <QString>

namespace vexo {

class DesktopNotifier
{
public:
    // `summary` is the notification's title line, `body` its text.
    static void notify(const QString &summary, const QString &body);
};

} // namespace vexo
