// A real signal to the program while a job runs: the window closes as if the
// user had closed it, the engine front and ffmpeg end, and nothing of the
// job is left: no process, no temporary folder, no output or part of one.
#include "ui/main_window/main_window.h"
#include "ui/main_window/quit_on_signals.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <unistd.h>

using namespace vexo;

namespace {

// Every process below `root`, from /proc.
QList<pid_t> descendantsOf(pid_t root)
{
    QMultiHash<pid_t, pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &e : entries) {
        bool ok = false;
        const pid_t pid = e.toInt(&ok);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!ok || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1)
            children.insert(rest[1].toInt(), pid);
    }
    QList<pid_t> found;
    QList<pid_t> todo{root};
    while (!todo.isEmpty()) {
        for (pid_t c : children.values(todo.takeFirst())) {
            found << c;
            todo << c;
        }
    }
    return found;
}

bool gone(pid_t pid)
{
    // A zombie has ended too; only its parent's bookkeeping is left.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

class JobSignalTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void signalDuringJobLeavesNothing_data();
    void signalDuringJobLeavesNothing();

private:
    QTemporaryDir m_work;
    QString m_clip;
};

void JobSignalTest::initTestCase()
{
    QVERIFY(QDir().mkdir(m_work.filePath(QStringLiteral("tmp"))));
    qputenv("TMPDIR", QFile::encodeName(m_work.filePath(QStringLiteral("tmp"))));
    m_clip = m_work.filePath(QStringLiteral("long.avi"));
    QCOMPARE(
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                           "testsrc2=size=160x120:rate=10:duration=30", "-c:v", "mpeg4", m_clip}),
        0);
}

void JobSignalTest::signalDuringJobLeavesNothing_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void JobSignalTest::signalDuringJobLeavesNothing()
{
    QFETCH(int, signal);
    auto *window = new MainWindow;
    CloseOnQuitSignals(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString output = m_work.filePath(QStringLiteral("out.flv"));
    window->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(m_clip);
    window->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(output);
    // Paced at real time, so the job surely still runs when the signal comes.
    window->findChild<QCheckBox *>(QStringLiteral("CheckBoxEdit"))->setChecked(true);
    window->findChild<QLineEdit *>(QStringLiteral("EditLine"))
        ->setText(QStringLiteral("-vf realtime"));

    QList<pid_t> tools;
    QStringList boxes;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *progress = window->findChild<QLabel *>(QStringLiteral("LabelProgress"));
        if (tools.isEmpty() && progress && !progress->text().isEmpty()) {
            tools = descendantsOf(::getpid());
            ::kill(::getpid(), signal);
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                boxes << box->text();
                box->accept();
            }
        }
    });
    poll.start();
    QElapsedTimer clock;
    clock.start();
    auto *encode = window->findChild<QWidget *>(QStringLiteral("Label4"));
    QTest::mouseClick(encode, Qt::LeftButton, {}, QPoint(5, 5));
    // The signal closes the window; the job it stops ends, and the window is
    // idle again, without a word.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(encode->isEnabled(), 15000);
    poll.stop();

    QVERIFY2(tools.size() >= 2, "the engine front and ffmpeg were not both seen running");
    QVERIFY2(clock.elapsed() < 15000, "the job went on after the signal");
    QVERIFY(!window->isVisible());
    QCOMPARE(boxes, QStringList()); // closing says nothing
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(tools.begin(), tools.end(), gone), 5000);
    QCOMPARE(QDir(m_work.filePath(QStringLiteral("tmp")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(QDir(m_work.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("long.avi")});
    delete window;
}

QTEST_MAIN(JobSignalTest)
#include "job_signal_test.moc"
