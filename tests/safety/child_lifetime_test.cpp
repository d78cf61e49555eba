// The job's children end with the program, even when it is killed outright,
// and a child whose parent died before it could ask for that ends at once.
#include "core/platform/child_lifetime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vexo;

namespace {

// The children of `parent`, from /proc.
QList<pid_t> childrenOf(pid_t parent)
{
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &e : entries) {
        bool ok = false;
        const pid_t pid = e.toInt(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1].toInt() == parent)
            found << pid;
    }
    return found;
}

// The name of the program `pid` runs.
QByteArray commandOf(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// Waits for a child of ours (the test adopts orphans) and says how it ended.
int waitStatus(pid_t pid, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        QTest::qWait(20);
    }
    return -1;
}

} // namespace

class ChildLifetimeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void childEndsWhenTheProgramIsKilled();
    void childOfAnAlreadyDeadParentEndsAtOnce();
};

void ChildLifetimeTest::initTestCase()
{
    // Orphans come to this process instead of init, so that it can see how they ended.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

void ChildLifetimeTest::childEndsWhenTheProgramIsKilled()
{
    QProcess program;
    program.start(QStringLiteral(CHILD_STARTER), {});
    QVERIFY(program.waitForReadyRead(10000));
    QCOMPARE(program.readAllStandardOutput(), QByteArray("started\n"));
    const QList<pid_t> children = childrenOf(pid_t(program.processId()));
    QCOMPARE(children.size(), 1);
    // Killed only once the child runs `sleep`, so that it has asked to end with its
    // parent; a parent killed sooner is the case of the next test.
    QTRY_COMPARE_WITH_TIMEOUT(commandOf(children[0]), QByteArray("sleep"), 10000);

    QCOMPARE(::kill(pid_t(program.processId()), SIGKILL), 0);
    QVERIFY(program.waitForFinished(5000));
    const int status = waitStatus(children[0], 5000);
    QVERIFY2(status != -1, "the child outlived the program");
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGTERM);
}

void ChildLifetimeTest::childOfAnAlreadyDeadParentEndsAtOnce()
{
    // parent -> child: the parent ends between the child's fork and its check.
    int ready[2];
    int told[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(told), 0);
    const pid_t parent = ::fork();
    QVERIFY(parent >= 0);
    if (parent == 0) {
        const pid_t self = ::getpid();
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[1]);
            char byte;
            // Until the parent has gone.
            while (::read(ready[0], &byte, 1) > 0) {
            }
            EndWithParentInChild(self);
            ::_exit(0); // the check let it live on: wrong
        }
        [[maybe_unused]] const ssize_t n = ::write(told[1], &child, sizeof child);
        ::_exit(0);
    }
    ::close(ready[0]);
    ::close(told[1]);
    pid_t orphan = 0;
    QCOMPARE(::read(told[0], &orphan, sizeof orphan), ssize_t(sizeof orphan));
    ::close(told[0]);
    int status = 0;
    QCOMPARE(::waitpid(parent, &status, 0), parent);
    // The last writer closes: the orphan, now ours, reads end of file and checks.
    ::close(ready[1]);
    QVERIFY(orphan > 0);
    status = waitStatus(orphan, 5000);
    QVERIFY(status != -1);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 127);
}

QTEST_GUILESS_MAIN(ChildLifetimeTest)
#include "child_lifetime_test.moc"
