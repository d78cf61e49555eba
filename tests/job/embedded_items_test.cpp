// Writing the embedded items out: lookup, safe replacement, the private folder.
#include "core/items/embedded_items.h"
#include "core/temp/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace vexo;

class EmbeddedItemsTest : public QObject
{
    Q_OBJECT
private slots:
    void findsItemsWithoutRegardToCase();
    void writesExecutableItemsCompleteAndPrivate();
    void replacesALinkInsteadOfWritingThroughIt();
    void namesTheMissingItemOrUnwritableFile();
    void keepsItsTempFolderPrivateAndRemakesIt();
    void removesOnlyItsFilesAndFolderAtClose();
};

void EmbeddedItemsTest::findsItemsWithoutRegardToCase()
{
    // Kind and name are matched without regard to case, but both must match: "ffmpeg" exists under
    // EXEFILE and not under TEXT, so the last lookup finds nothing.
    const EmbeddedItem *item =
        FindEmbeddedItem(QStringLiteral("exefile"), QStringLiteral("FFmpeg"));
    QVERIFY(item);
    QCOMPARE(QString::fromLatin1(item->fileName), QStringLiteral("ffmpeg"));
    QVERIFY(ReadEmbeddedItem(QStringLiteral("EXEFILE"), QStringLiteral("TAGSTAMP")).has_value());
    QVERIFY(ReadEmbeddedItem(QStringLiteral("text"), QStringLiteral("ffmpegTXT")).has_value());
    QVERIFY(!FindEmbeddedItem(QStringLiteral("TEXT"), QStringLiteral("ffmpeg")));
}

void EmbeddedItemsTest::writesExecutableItemsCompleteAndPrivate()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An older copy is replaced, not appended to.
    QFile old(dir.filePath(QStringLiteral("ffmpeg")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // 50 * 1024 * 1024 / 8 is 6,553,600 bytes of 'x'; if the item were appended to it or left its
    // tail, the content comparison would fail.
    old.write(QByteArray(50 * 1024 * 1024 / 8, 'x'));
    old.close();

    const ExtractResult r =
        ExtractEmbeddedItem(QStringLiteral("EXEFILE"), QStringLiteral("ffmpeg"), dir.path());
    QVERIFY2(r.ok, qPrintable(r.error.text(Language::English)));
    QCOMPARE(r.path, dir.filePath(QStringLiteral("ffmpeg")));
    QFile written(r.path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(),
             *ReadEmbeddedItem(QStringLiteral("EXEFILE"), QStringLiteral("ffmpeg")));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(r.path).constData(), &st), 0);
    // Executable items come out 0700: readable, writable and runnable by the owner only.
    QCOMPARE(int(st.st_mode & 0777), 0700);
    // Exactly one file afterwards, so replacing the old copy leaves no second file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    const ExtractResult doc =
        ExtractEmbeddedItem(QStringLiteral("TEXT"), QStringLiteral("ffmpegtxt"), dir.path());
    QVERIFY2(doc.ok, qPrintable(doc.error.text(Language::English)));
    QCOMPARE(QFileInfo(doc.path).fileName(), QStringLiteral("ffmpeg.txt"));
    QVERIFY(!QFileInfo(doc.path).isExecutable());
    QCOMPARE(::stat(QFile::encodeName(doc.path).constData(), &st), 0);
    // Documents come out 0600 and not executable.
    QCOMPARE(int(st.st_mode & 0777), 0600);

    // A player goes to the user's own folders: readable like any new file there.
    const mode_t savedMask = ::umask(022);
    // Under umask 022 the player comes out 0644, showing players follow the umask while the items
    // above stay owner-only; the mask is restored right after.
    const ExtractResult player =
        ExtractEmbeddedItem(QStringLiteral("FLASH"), QStringLiteral("player1"), dir.path());
    ::umask(savedMask);
    QVERIFY2(player.ok, qPrintable(player.error.text(Language::English)));
    QCOMPARE(::stat(QFile::encodeName(player.path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0644);
}

void EmbeddedItemsTest::replacesALinkInsteadOfWritingThroughIt()
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim"));
    QFile v(victim);
    QVERIFY(v.open(QIODevice::WriteOnly));
    v.write("keep me");
    v.close();
    // A symbolic link named like the item points at the victim file; extraction must replace the
    // link, so the victim keeps its content.
    QVERIFY(QFile::link(victim, dir.filePath(QStringLiteral("tagstamp"))));

    const ExtractResult r =
        ExtractEmbeddedItem(QStringLiteral("EXEFILE"), QStringLiteral("tagstamp"), dir.path());
    QVERIFY2(r.ok, qPrintable(r.error.text(Language::English)));
    QVERIFY(!QFileInfo(r.path).isSymLink());
    QVERIFY(v.open(QIODevice::ReadOnly));
    QCOMPARE(v.readAll(), QByteArray("keep me"));
}

void EmbeddedItemsTest::namesTheMissingItemOrUnwritableFile()
{
    QTemporaryDir dir;
    const ExtractResult missing =
        ExtractEmbeddedItem(QStringLiteral("FLASH"), QStringLiteral("player9"), dir.path());
    QVERIFY(!missing.ok);
    // The message names the item and its kind and is worded for each language from the same error
    // value.
    QCOMPARE(missing.error.text(Language::English),
             QStringLiteral("The item \"player9\" (FLASH) is missing from this build."));
    QCOMPARE(missing.error.text(Language::French),
             QStringLiteral(
                 "L'\u00e9l\u00e9ment \u00ab player9 \u00bb (FLASH) manque \u00e0 ce programme."));

    // Two missing levels: extraction makes no folders, so writing into them fails with the
    // system's reason.
    const QString noFolder = dir.filePath(QStringLiteral("not/there"));
    const ExtractResult unwritable =
        ExtractEmbeddedItem(QStringLiteral("EXEFILE"), QStringLiteral("ffmpeg"), noFolder);
    QVERIFY(!unwritable.ok);
    // The system's reason comes in the language of the message.
    QCOMPARE(unwritable.error.text(Language::English),
             QStringLiteral("Cannot write %1/ffmpeg: No such file or directory").arg(noFolder));
    QCOMPARE(
        unwritable.error.text(Language::French),
        QStringLiteral("Impossible d'\u00e9crire %1/ffmpeg : Aucun fichier ou dossier de ce nom")
            .arg(noFolder));
    // The failures leave nothing behind in the folder, neither a file nor a made folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
}

void EmbeddedItemsTest::keepsItsTempFolderPrivateAndRemakesIt()
{
    QTemporaryDir base;
    PrivateFolder temp(base.path());
    const QString first = temp.path();
    QVERIFY(!first.isEmpty());
    QVERIFY(first.startsWith(base.path()));
    struct stat st;
    // lstat does not follow links, so the mode checked is that of the folder itself: 0700.
    QCOMPARE(::lstat(QFile::encodeName(first).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);
    QCOMPARE(temp.path(), first); // asked again: the same folder

    // Once the folder is gone, the next path() makes a new one.
    QVERIFY(QDir(first).removeRecursively());
    const QString second = temp.path();
    QVERIFY(QFileInfo(second).isDir());

    // A folder that others can open is no longer ours to run tools from.
    QVERIFY(QFile::setPermissions(second, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther));
    // A folder whose mode lets others read or enter it is dropped, and path() hands out a
    // different, new folder.
    const QString third = temp.path();
    QVERIFY(third != second);
    QVERIFY(QFileInfo(third).isDir());
}

void EmbeddedItemsTest::removesOnlyItsFilesAndFolderAtClose()
{
    QTemporaryDir base;
    PrivateFolder temp(base.path());
    const QString folder = temp.path();
    QVERIFY(ExtractEmbeddedItem(QStringLiteral("TEXT"), QStringLiteral("ffmpegtxt"), folder).ok);
    QVERIFY(ExtractEmbeddedItem(QStringLiteral("EXEFILE"), QStringLiteral("ffmpeg"), folder).ok);
    // remove() deletes the written files together with the folder.
    temp.remove();
    QVERIFY(!QFileInfo::exists(folder));

    // Nothing written: removing passes quietly.
    PrivateFolder unused(base.path());
    unused.remove();
    // The base is empty, so neither PrivateFolder left a folder or file there.
    QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
}

QTEST_GUILESS_MAIN(EmbeddedItemsTest)
#include "embedded_items_test.moc"
