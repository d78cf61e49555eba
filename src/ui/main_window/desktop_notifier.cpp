#include "ui/main_window/desktop_notifier.h"

#include "core/lang/app_title.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace vexo {

void DesktopNotifier::notify(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Not started on demand: without a running service there is no one to tell.
    call.setAutoStartService(false);
    call << AppTitle() << uint(0) << QStringLiteral("net.vexovov.Vexo") << summary << body
         << QStringList() << QVariantMap() << int(-1);
    // The reply, an id or an error, is of no use: never waited on.
    bus.send(call);
}

} // namespace vexo
