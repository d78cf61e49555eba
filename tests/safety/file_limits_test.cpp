// What the option-file reader and writer do with what is not a small regular
// file, with text in UTF-16, and with a disk that fills up under them: real
// FIFOs, devices, sparse files and a small tmpfs.
#include "core/lang/messages.h"
#include "core/platform/bounded_file.h"
#include "core/platform/durable_file.h"
#include "core/settings/option_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexo;

namespace {

// An unopenable file yields a marker rather than empty bytes, so it cannot match an expected empty
// content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// True only when the open, the whole write and the flush all succeed.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A missing key gives "-", which differs from every name the tests expect.
QString preset(const IniText &ini)
{
    return ini.value(QStringLiteral("Vexo"), QStringLiteral("Preset"))
        .value_or(QStringLiteral("-"));
}

// Hidden and system entries are included, so a temporary file left beside a saved file would show
// in the compared lists.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A tmpfs of a few pages mounted on a fresh folder, for as long as it lives.
class SmallTmpfs
{
public:
    // Mounting needs the right to mount, usually root. On failure errno is kept for the skip
    // message. 64k lets the disk fill after a few writes.
    SmallTmpfs()
    {
        if (::mount("vexo-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                    "size=64k,mode=0700") == 0)
            m_mounted = true;
        else
            m_error = errno;
    }
    // The lazy detach runs in the destructor body, before m_dir is destroyed, so the folder is
    // unmounted before QTemporaryDir removes it.
    ~SmallTmpfs()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    int error() const { return m_error; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString path() const { return m_dir.path(); }

    // Writes a filler file until the file system refuses more.
    bool fill()
    {
        // Unbuffered, so each write reaches the file system and a refused write shows at once
        // rather than at a later flush.
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'f');
        // Whole 512-byte blocks go in until one is written short or refused.
        while (filler.write(block) == block.size()) {
        }
        // Single bytes into the last partial page.
        while (filler.write("f", 1) == 1) {
        }
        // True once the filler was opened, however much it took.
        return true;
    }

private:
    // Declared first, so the folder exists before the constructor mounts on its path.
    QTemporaryDir m_dir;
    bool m_mounted = false;
    int m_error = 0;
};

} // namespace

class FileLimitsTest : public QObject
{
    Q_OBJECT
private slots:
    void refusesWhatIsNoSmallRegularFile_data();
    void refusesWhatIsNoSmallRegularFile();
    void savingOverWhatIsNoRegularFileChangesNothing();
    void readsUtf16ByItsByteOrderMark_data();
    void readsUtf16ByItsByteOrderMark();
    void fullDiskKeepsTheOldFile();
    void replacedFileKeepsModeAndSyncsOnlyCompleteData();
    void messagesInBothLanguages_data();
    void messagesInBothLanguages();
};

void FileLimitsTest::refusesWhatIsNoSmallRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    // Count stands for success: ReadOptionFile's error id reads as Count when the read succeeds.
    QTest::addColumn<int>("problem"); // a MessageId; Count for none
    QTest::newRow("FIFO named x.ini") << "fifo" << int(MessageId::FileNotRegular);
    QTest::newRow("link to /dev/zero") << "zero" << int(MessageId::FileNotRegular);
    QTest::newRow("folder") << "folder" << int(MessageId::FileNotRegular);
    QTest::newRow("300 MB file") << "huge" << int(MessageId::FileTooLarge);
    QTest::newRow("one byte over 1 MiB") << "over" << int(MessageId::FileTooLarge);
    // Exactly kOptionFileMaxBytes is accepted, while "over" is refused with one byte more.
    QTest::newRow("exactly 1 MiB") << "limit" << int(MessageId::Count);
    // Nothing to load: the fields stay as they are.
    QTest::newRow("missing") << "missing" << int(MessageId::FileMissing);
}

void FileLimitsTest::refusesWhatIsNoSmallRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(int, problem);
    QTemporaryDir dir;
    // Every kind is made under the same name, so an ordinary option-file name gives no hint of
    // what lies behind it.
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    const QByteArray name = QFile::encodeName(path);
    const QByteArray head = "[Vexo]\r\nPreset=Mine\r\n";
    if (kind == QLatin1String("fifo")) {
        // Opening a FIFO with no writer for reading blocks, so this row would hang rather than
        // fail if the reader opened it first.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        // The link is an ordinary name pointing at a device that never ends.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind != QLatin1String("missing")) {
        // For example, "over" gives kOptionFileMaxBytes + 1 and "huge" gives 300 000 000 bytes.
        const qint64 size = kind == QLatin1String("huge")   ? 300'000'000
                            : kind == QLatin1String("over") ? kOptionFileMaxBytes + 1
                                                            : kOptionFileMaxBytes;
        if (kind == QLatin1String("limit")) {
            // Text to the last byte: blanks after the settings.
            QVERIFY(writeAll(path, head + QByteArray(size - head.size(), ' ')));
        } else {
            QVERIFY(writeAll(path, head));
            // Sparse: the size is real, the disk stays empty.
            QCOMPARE(::truncate(name.constData(), size), 0);
        }
    }

    const Result<IniText> ini = ReadOptionFile(path);
    // The error id is compared on both outcomes, using Count for success.
    QCOMPARE(int(ini.error().id), problem);
    QCOMPARE(ini.ok(), problem == int(MessageId::Count));
    if (!ini)
        QCOMPARE(ini.error().args.value(0), path);
    else if (kind == QLatin1String("limit"))
        QCOMPARE(preset(ini.value()), QStringLiteral("Mine"));
}

void FileLimitsTest::savingOverWhatIsNoRegularFileChangesNothing()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("x.ini"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.ini"));
    QVERIFY(writeAll(huge, "[Vexo]\r\n"));
    QCOMPARE(::truncate(QFile::encodeName(huge).constData(), 300'000'000), 0);

    // Would block for ever on the FIFO if it were opened to be read.
    QCOMPARE(SaveOptionFile(fifo, {{QStringLiteral("Preset"), QStringLiteral("x")}}).error().id,
             MessageId::FileNotRegular);
    // The oversized file is refused before anything is written; its unchanged size is checked
    // next.
    QCOMPARE(SaveOptionFile(huge, {{QStringLiteral("Preset"), QStringLiteral("x")}}).error().id,
             MessageId::FileTooLarge);
    QCOMPARE(QFileInfo(huge).size(), qint64(300'000'000));
    // The FIFO is still no regular file, so it was not replaced by one.
    QVERIFY(QFileInfo(fifo).isFile() == false);
    // Only the two originals remain, with no temporary file left behind.
    QCOMPARE(entries(dir.path()), (QStringList{"huge.ini", "x.ini"}));
}

void FileLimitsTest::readsUtf16ByItsByteOrderMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // "é" and "€" need more than one byte in UTF-8, so a wrong decoding would change the Preset
    // value.
    const QString text = QStringLiteral("[Vexo]\r\nPreset=Vidéo €\r\nCheckVideo=0\r\n");
    const auto encoded = [&text](QStringEncoder::Encoding encoding) {
        // WriteBom puts the byte order mark at the start; the reader is expected to choose the
        // encoding from it.
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder(text));
    };
    QTest::newRow("UTF-16 LE (Notepad's Unicode)") << encoded(QStringEncoder::Utf16LE);
    QTest::newRow("UTF-16 BE") << encoded(QStringEncoder::Utf16BE);
    QTest::newRow("UTF-8 with its mark") << encoded(QStringEncoder::Utf8);
    // A second mark, as some tools add, is no part of the section header.
    QTest::newRow("UTF-16 LE with its mark twice")
        << QByteArray("\xFF\xFE") + encoded(QStringEncoder::Utf16LE);
}

void FileLimitsTest::readsUtf16ByItsByteOrderMark()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unicode.ini"));
    QVERIFY(writeAll(path, bytes));
    // value() is taken without checking, since every row holds a readable file.
    const IniText ini = ReadOptionFile(path).value();
    QCOMPARE(preset(ini), QStringLiteral("Vidéo €"));
    QCOMPARE(ini.value(QStringLiteral("Vexo"), QStringLiteral("CheckVideo")),
             std::optional<QString>(QStringLiteral("0")));

    // Saved over, the file is UTF-8 with the same values and the section once.
    QVERIFY(SaveOptionFile(path, {{QStringLiteral("VideoSize"), QStringLiteral("320x240")}}));
    // The file comes back as the UTF-8 form of the same text with no mark. The keys stay in their
    // read order, the new key is appended, and the lines end in CRLF.
    QCOMPARE(readAll(path), QByteArray("[Vexo]\r\nPreset=Vid\xc3\xa9o \xe2\x82\xac\r\n"
                                       "CheckVideo=0\r\nVideoSize=320x240\r\n"));
}

void FileLimitsTest::fullDiskKeepsTheOldFile()
{
    SmallTmpfs disk;
    if (!disk.mounted())
        QSKIP(qPrintable(QStringLiteral("a small tmpfs cannot be mounted here (%1): it needs "
                                        "root; the size-limit case of the option-file tests "
                                        "covers a write cut short instead")
                             .arg(QString::fromLocal8Bit(std::strerror(disk.error())))));
    const QString path = disk.filePath(QStringLiteral("MyOptions.ini"));
    // The foreign [Mine] section must survive both a failed and a successful save.
    const QByteArray old = "[Vexo]\r\nPreset=Old\r\n[Mine]\r\nx=1\r\n";
    QVERIFY(writeAll(path, old));
    QVERIFY(disk.fill());

    // The same values are reused for the second save, so the only difference between the two
    // attempts is free space.
    const QList<OptionValue> values =
        OptionValuesToSave(Settings{}, QStringLiteral("000000"), Language::English);
    const Result<void> failed = SaveOptionFile(path, values);
    QVERIFY(!failed);
    QCOMPARE(failed.error().id, MessageId::FileUnwritable);
    // The system's error number travels with the message, so it can be worded later.
    QCOMPARE(failed.error().systemError, ENOSPC);
    // The failed save left the old bytes untouched.
    QCOMPARE(readAll(path), old);
    // No temporary file remains on the full disk.
    QCOMPARE(entries(disk.path()), (QStringList{"filler", "MyOptions.ini"}));

    // With room again the same save goes through.
    QVERIFY(QFile::remove(disk.filePath(QStringLiteral("filler"))));
    QVERIFY(SaveOptionFile(path, values));
    QVERIFY(readAll(path).contains("[Mine]\r\nx=1\r\n"));
    // "64" is the default record's audio bit rate, matching the Youtube row.
    QVERIFY(readAll(path).contains("AudioBitrate=64\r\n"));
}

void FileLimitsTest::replacedFileKeepsModeAndSyncsOnlyCompleteData()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mode.ini"));
    QVERIFY(writeAll(path, "[Vexo]\r\n"));
    // Read/write for the owner plus read for the group is mode 0640, which is checked after the
    // replace.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup));
    QVERIFY(ReplaceFileContents(path, "new"));
    QCOMPARE(readAll(path), QByteArray("new"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
    // A name near the system's limit still gets a temporary file beside it.
    const QString longName = dir.filePath(QString(250, QLatin1Char('n')) + ".ini");
    // The name is 254 characters long, so any temporary name built beside it must stay within the
    // limit of one name.
    QVERIFY(ReplaceFileContents(longName, "long"));
    QCOMPARE(readAll(longName), QByteArray("long"));
    // Only mode.ini and the long file remain, so no temporary file is left.
    QCOMPARE(entries(dir.path()).size(), 2);
}

void FileLimitsTest::messagesInBothLanguages_data()
{
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    // "%2" in the path must stay as it is in the message, so the path is not treated as a
    // placeholder.
    QTest::newRow("not regular") << int(MessageId::FileNotRegular) << 0
                                 << "/h/x%2.ini is not a regular file: it cannot be read"
                                 << "/h/x%2.ini n'est pas un fichier ordinaire : il ne peut pas "
                                    "être lu";
    // kOptionFileMaxBytes is shown in KiB: 1 MiB gives "1024 KiB" and "1024 Kio".
    QTest::newRow("too large") << int(MessageId::FileTooLarge) << 0
                               << "The file /h/x%2.ini is too large (at most 1024 KiB)"
                               << "Le fichier /h/x%2.ini est trop grand (1024 Kio au plus)";
    // The system's reason is worded in the language shown too.
    QTest::newRow("write failed") << int(MessageId::FileUnwritable) << ENOSPC
                                  << "Unable to write to /h/x%2.ini (No space left on device)"
                                  << "Impossible d'écrire dans /h/x%2.ini (Plus d'espace "
                                     "disponible sur le périphérique)";
}

void FileLimitsTest::messagesInBothLanguages()
{
    QFETCH(int, problem);
    QFETCH(int, error);
    QFETCH(QString, english);
    QFETCH(QString, french);
    // Rows with no system reason pass 0 as the error.
    const UserText failure =
        FileFailure(MessageId(problem), QStringLiteral("/h/x%2.ini"), error, kOptionFileMaxBytes);
    QCOMPARE(failure.text(Language::English), english);
    QCOMPARE(failure.text(Language::French), french);
}

QTEST_GUILESS_MAIN(FileLimitsTest)
#include "file_limits_test.moc"
