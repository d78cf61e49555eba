// The main window beside other windows, offscreen, with real jobs: the
// title shows the percentage while a job runs, and a job that ends while
// another window is active is told to a notification service on a private
// session bus.
#include "core/lang/app_title.h"
#include "support/window_test_support.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

bool makeClip(const QString &path, int seconds)
{
    const QString d = QString::number(seconds);
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              "testsrc2=size=320x240:rate=25:duration=" + d, "-f", "lavfi", "-i",
                              "sine=frequency=440:duration=" + d, "-c:v", "mpeg4", "-c:a", "mp2",
                              "-shortest", path}) == 0;
}

} // namespace

// Stands for the desktop's notification service.
class NotificationReceiver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList summaries;
    QStringList bodies;

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        summaries << summary;
        bodies << body;
        return uint(bodies.size());
    }
};

class DesktopTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsThePercentageInTheTitle();
    void notifiesTheEndOnlyWhenAnotherWindowIsActive_data();
    void notifiesTheEndOnlyWhenAnotherWindowIsActive();

private:
    // Sets the names and runs "Encode Now !" to its end.
    void convert(TestWindow &ui, const QString &input, const QString &output);

    QTemporaryDir m_work;
    QString m_shortClip;
    QString m_longClip;
    QProcess m_bus;
    QString m_busAddress;
};

void DesktopTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(QDir().mkpath(m_work.filePath("tmp")));
    qputenv("TMPDIR", QFile::encodeName(m_work.filePath("tmp")));
    m_shortClip = m_work.filePath(QStringLiteral("short.avi"));
    m_longClip = m_work.filePath(QStringLiteral("long.avi"));
    QVERIFY(makeClip(m_shortClip, 1));
    QVERIFY(makeClip(m_longClip, 40));

    // A session bus of our own, before anything asks for the session bus.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return;
    m_bus.start(QStringLiteral("dbus-daemon"),
                {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    QVERIFY(m_bus.waitForStarted());
    QVERIFY(QTest::qWaitFor([this] { return m_bus.canReadLine(); }, 10000));
    m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress.toUtf8());
}

void DesktopTest::cleanupTestCase()
{
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }
}

void DesktopTest::convert(TestWindow &ui, const QString &input, const QString &output)
{
    clientControl<QLineEdit>(ui.window, "Edit1")->setText(input);
    clientControl<QLineEdit>(ui.window, "Edit2")->setText(output);
    MessageBoxReader boxes;
    QVERIFY(encodeNow(ui.window));
    QVERIFY2(QFileInfo(output).size() > 0, qPrintable(boxes.texts().join('|')));
}

void DesktopTest::showsThePercentageInTheTitle()
{
    TestWindow ui;
    QVERIFY(ui.show());
    QSignalSpy titles(ui.window, &QWidget::windowTitleChanged);
    convert(ui, m_longClip, m_work.filePath(QStringLiteral("long.flv")));
    static const QRegularExpression withPercent(QStringLiteral("^(100|[1-9]?[0-9]) % - ") +
                                                QRegularExpression::escape(vexo::AppTitle()) + '$');
    QStringList seen;
    for (const QList<QVariant> &change : titles)
        seen << change.constFirst().toString();
    QVERIFY2(std::any_of(seen.cbegin(), seen.cend(),
                         [](const QString &t) { return withPercent.match(t).hasMatch(); }),
             qPrintable(seen.join('|')));
    QCOMPARE(ui.window->windowTitle(), vexo::AppTitle());
}

void DesktopTest::notifiesTheEndOnlyWhenAnotherWindowIsActive_data()
{
    QTest::addColumn<bool>("otherWindowActive");
    QTest::newRow("another window active") << true;
    QTest::newRow("the converter active") << false;
}

void DesktopTest::notifiesTheEndOnlyWhenAnotherWindowIsActive()
{
    QFETCH(bool, otherWindowActive);
    if (m_busAddress.isEmpty())
        QSKIP("dbus-daemon is not installed: no private session bus to watch");
    QDBusConnection service =
        QDBusConnection::connectToBus(m_busAddress, QStringLiteral("notification-service"));
    QVERIFY(service.isConnected());
    NotificationReceiver receiver;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &receiver,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    TestWindow ui;
    QVERIFY(ui.show());
    QWidget other;
    other.resize(100, 100);
    if (otherWindowActive)
        other.show();
    QWidget *active = otherWindowActive ? &other : static_cast<QWidget *>(ui.window);
    active->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(active));
    // The user stays with that window while the console comes and goes.
    QTimer keepActive;
    connect(&keepActive, &QTimer::timeout, active, [active] { active->activateWindow(); });
    keepActive.start(10);
    convert(ui, m_shortClip,
            m_work.filePath(QStringLiteral("short %1.flv").arg(otherWindowActive)));

    if (otherWindowActive) {
        QTRY_COMPARE(receiver.bodies.size(), 1);
        QCOMPARE(receiver.summaries.constFirst(), vexo::AppTitle());
        QCOMPARE(receiver.bodies.constFirst(),
                 QStringLiteral("Encoding finished: short %1.flv").arg(otherWindowActive));
    } else {
        QTest::qWait(300);
        QCOMPARE(receiver.bodies.size(), 0);
    }
    service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    service.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("notification-service"));
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
