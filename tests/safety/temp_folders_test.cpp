// The private temporary folder: where it goes when TMPDIR is wrong, its name
// with the owner's process id, and which leftovers a new run removes.
#include "core/temp/private_folder.h"
#include "core/temp/stale_folders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexo;

namespace {

// The id of a process that has ended.
qint64 endedProcessId()
{
    // QProcess::processId() is only non-zero while the child runs, so the id is taken in the
    // started handler; once waitForFinished returns, that id belongs to a process that has ended,
    // and a folder named with it looks like a leftover of a dead run.
    QProcess p;
    qint64 pid = 0;
    QObject::connect(&p, &QProcess::started, [&] { pid = p.processId(); });
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    return pid;
}

// mkdir's mode is narrowed by the umask, so chmod sets the exact bits afterwards; the cleanup
// under test tells its own folders (0700) from others (0755) by these bits.
bool makeFolder(const QString &path, mode_t mode)
{
    return ::mkdir(QFile::encodeName(path).constData(), mode) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TempFoldersTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function and every data row, so a TMPDIR set by one row never reaches
    // the next.
    void cleanup() { qunsetenv("TMPDIR"); }
    void systemFolderIsNeverRelative_data();
    void systemFolderIsNeverRelative();
    void privateFolderCarriesOwnerAndAvoidsWorkingFolder();
    void removesOnlyStaleFoldersOfOurs();
};

// Every unusable TMPDIR (missing, relative, a file, empty) must fall back to /tmp; only an
// existing folder is kept. "<made>" is replaced by the path of a folder made for that row.
void TempFoldersTest::systemFolderIsNeverRelative_data()
{
    QTest::addColumn<QByteArray>("tmpdir");
    QTest::addColumn<bool>("kept");
    QTest::newRow("missing folder") << QByteArray("/nonexistent/vexo-tmp") << false;
    QTest::newRow("relative name") << QByteArray("tmp") << false;
    QTest::newRow("a file, not a folder") << QByteArray("/etc/passwd") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("existing folder") << QByteArray("<made>") << true;
}

void TempFoldersTest::systemFolderIsNeverRelative()
{
    QFETCH(QByteArray, tmpdir);
    QFETCH(bool, kept);
    QTemporaryDir made;
    if (tmpdir == "<made>")
        tmpdir = QFile::encodeName(made.path());
    qputenv("TMPDIR", tmpdir);
    // For "relative name" this expects "/tmp", not "tmp" resolved against the working folder.
    QCOMPARE(SystemTempFolder(), kept ? QFile::decodeName(tmpdir) : QStringLiteral("/tmp"));
}

void TempFoldersTest::privateFolderCarriesOwnerAndAvoidsWorkingFolder()
{
    QTemporaryDir work;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    // With the working folder set to an empty folder and TMPDIR missing, a fallback that used a
    // relative path would create the private folder inside `work`, which the check on `work` would
    // catch.
    qputenv("TMPDIR", "/nonexistent/vexo-tmp");
    PrivateFolder temp;
    UserText error;
    const QString path = temp.path(&error);
    // The working folder is restored before any check, so a failing QVERIFY cannot leave later
    // tests in `work`.
    QDir::setCurrent(before);
    QVERIFY2(!path.isEmpty(), qPrintable(error.text(Language::English)));
    QVERIFY2(path.startsWith(QStringLiteral("/tmp/") + TempFolderPrefix(::getpid())),
             qPrintable(path));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    temp.remove();
    QVERIFY(!QDir(path).exists());
}

// Of the folders below, exactly one must go: the 0700 folder named with a dead id. A live id, mode
// 0755, a name without the prefix, a symlink and (as root) another owner each keep a folder.
void TempFoldersTest::removesOnlyStaleFoldersOfOurs()
{
    QTemporaryDir base;
    const qint64 dead = endedProcessId();
    QVERIFY(dead > 0);
    const QString stale = base.filePath(TempFolderPrefix(dead) + "aB3xYz");
    const QString live = base.filePath(TempFolderPrefix(::getpid()) + "aB3xYz");
    const QString open = base.filePath(TempFolderPrefix(dead) + "open00");
    const QString other = base.filePath(TempFolderPrefix(dead) + "other0");
    const QString link = base.filePath(TempFolderPrefix(dead) + "link00");
    const QString oldName = base.filePath(QStringLiteral("vexo-Ab12Cd"));
    const QString victim = base.filePath(QStringLiteral("victim"));
    for (const QString &f : {stale, live, oldName, victim})
        QVERIFY(makeFolder(f, 0700));
    QVERIFY(makeFolder(open, 0755)); // not a private folder of ours
    // The link has our prefix and a dead id but points at `victim`; removing through it would
    // empty `victim`.
    QVERIFY(QFile::link(victim, link));
    for (const QString &f : {stale, live, victim}) {
        for (const char *name : {"ffmpeg", "tagstamp", ".ffmpeg.part"}) {
            QFile file(QDir(f).filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    const bool asRoot = ::getuid() == 0;
    if (asRoot) {
        QVERIFY(makeFolder(other, 0700));
        // Run only as root, since only root can hand the folder to another user; it must then
        // survive as not ours.
        QCOMPARE(::chown(QFile::encodeName(other).constData(), 65534, 65534), 0);
    }

    // The return value counts removed folders: one here.
    QCOMPARE(RemoveStaleTempFolders(base.path()), 1);
    QVERIFY(!QDir(stale).exists());
    for (const QString &f : {live, open, oldName, victim})
        QVERIFY2(QDir(f).exists(), qPrintable(f));
    QVERIFY(QFileInfo(link).isSymLink());
    // `victim` still holds its three files, so the link was not followed.
    QCOMPARE(QDir(victim).entryList(QDir::Files | QDir::Hidden).size(), 3);
    if (asRoot)
        QVERIFY(QDir(other).exists());
}

QTEST_GUILESS_MAIN(TempFoldersTest)
#include "temp_folders_test.moc"
