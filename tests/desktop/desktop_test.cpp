// The main window beside other windows, offscreen, with real jobs: the
// title shows the percentage while a job runs, and a job that ends while
// another window is active is told to a notification service on a private
// session bus; so is the end of several files converted at once.
#include "core/lang/app_title.h"
#include "support/test_clip.h"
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

// Stands for the desktop's notification service.
class NotificationReceiver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Each Notify call appends here, in order; the tests read these lists.
    QStringList summaries;
    QStringList bodies;

public slots:
    // The argument order follows the desktop notifications Notify method: application name,
    // replaced id, icon, summary, body, actions, hints, timeout. It returns the new count as the
    // notification's id, so ids start at 1.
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
    void notifiesTheEndOfSeveralFiles();

private:
    // Serves notifications on the private bus while it lives; false when none can be.
    struct NotificationService;
    // Sets the names and runs "Encode Now !" to its end.
    void convert(TestWindow &ui, const QString &input, const QString &output);

    // Holds the clips and the tmp folder that TMPDIR points to, so the run's temporary files stay
    // inside it.
    QTemporaryDir m_work;
    QString m_shortClip;
    QString m_longClip;
    QProcess m_bus;
    QString m_busAddress;
};

// Makes a short and a long clip. When dbus-daemon is found, it also starts a private session bus;
// otherwise m_busAddress stays empty and the notification tests skip.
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
    // --print-address=1 writes the bus address to standard output as the first line, which is read
    // next.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    QVERIFY(m_bus.waitForStarted());
    QVERIFY(QTest::qWaitFor([this] { return m_bus.canReadLine(); }, 10000));
    m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
    // Set before any session bus connection is made, so the window and the service below share
    // this bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress.toUtf8());
}

void DesktopTest::cleanupTestCase()
{
    if (m_bus.state() != QProcess::NotRunning) {
        // Terminates the private bus and waits up to 5 s for it to end.
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }
}

// The MessageBoxReader is made before the encoding starts, so any box shown during the run is
// collected and its text is printed when no output appears.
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
    // The spy records every title the window shows during the run, not only the last one.
    QSignalSpy titles(ui.window, &QWidget::windowTitleChanged);
    convert(ui, m_longClip, m_work.filePath(QStringLiteral("long.flv")));
    // [1-9]?[0-9] covers 0 to 99, and 100 is listed apart, so "42 % - " followed by the escaped
    // title matches.
    static const QRegularExpression withPercent(QStringLiteral("^(100|[1-9]?[0-9]) % - ") +
                                                QRegularExpression::escape(vexo::AppTitle()) + '$');
    QStringList seen;
    for (const QList<QVariant> &change : titles)
        seen << change.constFirst().toString();
    QVERIFY2(std::any_of(seen.cbegin(), seen.cend(),
                         [](const QString &t) { return withPercent.match(t).hasMatch(); }),
             qPrintable(seen.join('|')));
    // Once the run is over, the title goes back to the plain application title.
    QCOMPARE(ui.window->windowTitle(), vexo::AppTitle());
}

void DesktopTest::notifiesTheEndOnlyWhenAnotherWindowIsActive_data()
{
    QTest::addColumn<bool>("otherWindowActive");
    QTest::newRow("another window active") << true;
    QTest::newRow("the converter active") << false;
}

// Uses its own named connection to the private bus, apart from the window's own connection, and
// exports the receiver under the standard notifications path and name. ok turns false at the first
// step that fails. The destructor undoes these and drops the named connection, so the next test
// can register again.
struct DesktopTest::NotificationService
{
    explicit NotificationService(const QString &address)
        : bus(QDBusConnection::connectToBus(address, QStringLiteral("notification-service")))
    {
        ok = bus.isConnected() &&
             bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &receiver,
                                QDBusConnection::ExportAllSlots) &&
             bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~NotificationService()
    {
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("notification-service"));
    }
    QDBusConnection bus;
    NotificationReceiver receiver;
    bool ok = false;
};

void DesktopTest::notifiesTheEndOnlyWhenAnotherWindowIsActive()
{
    QFETCH(bool, otherWindowActive);
    if (m_busAddress.isEmpty())
        QSKIP("dbus-daemon is not installed: no private session bus to watch");
    NotificationService service(m_busAddress);
    QVERIFY(service.ok);
    const NotificationReceiver &receiver = service.receiver;

    TestWindow ui;
    QVERIFY(ui.show());
    QWidget other;
    other.resize(100, 100);
    if (otherWindowActive)
        other.show();
    // The window that must stay active: the other one, or the converter itself.
    QWidget *active = otherWindowActive ? &other : static_cast<QWidget *>(ui.window);
    active->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(active));
    // The user stays with that window while the console comes and goes.
    QTimer keepActive;
    connect(&keepActive, &QTimer::timeout, active, [active] { active->activateWindow(); });
    keepActive.start(10);
    // The output name carries 1 or 0, so each data row writes its own file and the expected body
    // can name it.
    convert(ui, m_shortClip,
            m_work.filePath(QStringLiteral("short %1.flv").arg(otherWindowActive)));

    if (otherWindowActive) {
        // QTRY, because the call reaches the receiver over the bus only after the run has ended.
        QTRY_COMPARE(receiver.bodies.size(), 1);
        QCOMPARE(receiver.summaries.constFirst(), vexo::AppTitle());
        QCOMPARE(receiver.bodies.constFirst(),
                 QStringLiteral("Encoding finished: short %1.flv").arg(otherWindowActive));
    } else {
        // Waits 300 ms for a notification that must not come; this only shows that none arrived
        // within that time.
        QTest::qWait(300);
        QCOMPARE(receiver.bodies.size(), 0);
    }
}

void DesktopTest::notifiesTheEndOfSeveralFiles()
{
    if (m_busAddress.isEmpty())
        QSKIP("dbus-daemon is not installed: no private session bus to watch");
    NotificationService service(m_busAddress);
    QVERIFY(service.ok);
    QDir folder(m_work.filePath(QStringLiteral("several")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    // Two copies of the short clip, dropped together.
    const QStringList inputs{folder.filePath("a.avi"), folder.filePath("b.avi")};
    for (const QString &input : inputs)
        QVERIFY(QFile::copy(m_shortClip, input));

    TestWindow ui;
    QVERIFY(ui.show());
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The answerer picks the named button when the several-files question is asked.
    QuestionAnswerer answer(QStringLiteral("Convert all, each beside its video"));
    dropFiles(ui.window, inputs);
    // The user goes back to the other window once the question is answered.
    QTRY_VERIFY(answer.asked);
    QTimer keepActive;
    connect(&keepActive, &QTimer::timeout, &other, [&other] { other.activateWindow(); });
    keepActive.start(10);
    // The summary box may take up to 120 s to appear, since both files are converted one after the
    // other.
    QTRY_VERIFY_WITH_TIMEOUT(!answer.boxes.isEmpty(), 120000);
    // Exactly one notification, for the whole batch rather than one per file.
    QTRY_COMPARE(service.receiver.bodies, QStringList{QStringLiteral("2 of 2 files converted")});
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
