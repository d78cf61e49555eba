// Option files without widgets: the bytes written, what is kept of a file
// written over, how keys, flags and texts are read back, the defaults, and
// that a failed write leaves the old file alone.
#include "core/lang/messages.h"
#include "core/settings/option_file.h"
#include "core/settings/settings.h"
#include "start_up_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace vexo;

namespace {

// Returns a marker instead of empty bytes, so a missing file never compares equal to an expected
// empty content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// A short write counts as failure: the byte count written must equal the size asked for.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Matches the exact, case-sensitive key name. A key that is not in the list stops the whole run
// through qFatal, because a reference must always be returned.
const LoadedOption &loaded(const QList<LoadedOption> &options, const char *key)
{
    for (const LoadedOption &o : options) {
        if (qstrcmp(o.key->name, key) == 0)
            return o;
    }
    qFatal("no key %s", key);
}

// Limits the size of every file this process writes, for one scope.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered; the hard limit is kept. SIGXFSZ is ignored, so a write past
    // the limit fails with an error the code under test must report, instead of the signal ending
    // the process. For example, with 64 bytes a write reaching byte 65 fails.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the old limit and then the old SIGXFSZ action, so nothing written after this scope
    // is held to the lowered size.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The soft and hard limits in force at construction, which the destructor restores.
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

} // namespace

// Each slot with a _data partner runs once for every row that partner adds, and fetches the
// columns by name.
class OptionFileFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void writesStartUpSettingsAsExampleFile();
    void keepsEverythingElseOfAFileWrittenOver_data();
    void keepsEverythingElseOfAFileWrittenOver();
    void writesThroughSymbolicLink();
    void findsKeysWithoutRegardToCase_data();
    void findsKeysWithoutRegardToCase();
    void readsFlagsAsWholeNumbers_data();
    void readsFlagsAsWholeNumbers();
    void givesEveryDefaultWithoutSection_data();
    void givesEveryDefaultWithoutSection();
    void refusesAFileThatSetsNothing_data();
    void refusesAFileThatSetsNothing();
    void readsUtf8AndWindows1252Texts_data();
    void readsUtf8AndWindows1252Texts();
    void failedWriteNamesFileAndKeepsOldOne_data();
    void failedWriteNamesFileAndKeepsOldOne();
};

// Saving the default Settings, colour 000000 and English to a new path must give kStartUpFile byte
// for byte.
void OptionFileFormatTest::writesStartUpSettingsAsExampleFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MyOptions.ini"));
    QVERIFY(SaveOptionFile(
        path, OptionValuesToSave(Settings{}, QStringLiteral("000000"), Language::English)));
    QCOMPARE(readAll(path), kStartUpFile);
    // Only the file itself: the temporary file was renamed over it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("MyOptions.ini")});
}

// Each row holds a file's bytes before Preset=DivX, an empty VideoSize and french=1 are saved over
// it, and the exact bytes expected afterwards.
void OptionFileFormatTest::keepsEverythingElseOfAFileWrittenOver_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // Written: Preset=DivX, VideoSize= (empty), french=1.
    QTest::newRow("keys replaced in place, others kept, missing one added before the gap")
        << QByteArray("[Other]\r\nPreset=stays\r\n\r\n"
                      "[vexo]\r\nFRENCH=0\r\nmine=kept\r\n  preset = Youtube\r\n\r\n"
                      "[Last]\r\nx=1\r\n")
        << QByteArray("[Other]\r\nPreset=stays\r\n\r\n"
                      "[vexo]\r\nfrench=1\r\nmine=kept\r\nPreset=DivX\r\nVideoSize=\r\n\r\n"
                      "[Last]\r\nx=1\r\n");
    // The last line "no end" has no line end; it gets one before the new section follows. A
    // created section is spelled "[Vexo]", while an existing one such as "[vexo]" keeps its own
    // spelling.
    QTest::newRow("missing section added at the end, LF ends become CR LF")
        << QByteArray("[Other]\nkey=value\n; note\nno end")
        << QByteArray("[Other]\r\nkey=value\r\n; note\r\nno end\r\n"
                      "[Vexo]\r\nPreset=DivX\r\nVideoSize=\r\nfrench=1\r\n");
    QTest::newRow("empty file") << QByteArray()
                                << QByteArray(
                                       "[Vexo]\r\nPreset=DivX\r\nVideoSize=\r\nfrench=1\r\n");
    // Only the first Preset is replaced and the second keeps "b"; the missing VideoSize and french
    // then follow at the section's end.
    QTest::newRow("only the first of a repeated key is replaced")
        << QByteArray("[Vexo]\r\nPreset=a\r\nPreset=b\r\n")
        << QByteArray("[Vexo]\r\nPreset=DivX\r\nPreset=b\r\nVideoSize=\r\nfrench=1\r\n");
    // The whole file is written back as UTF-8. So the single byte of "Vidéo" becomes a two-byte
    // sequence even in a section the save never touches.
    QTest::newRow("Windows-1252 text elsewhere comes back as UTF-8")
        << QByteArray("[Notes]\r\ntitle=Vid\xe9o\r\n")
        << QByteArray("[Notes]\r\ntitle=Vid\xc3\xa9o\r\n"
                      "[Vexo]\r\nPreset=DivX\r\nVideoSize=\r\nfrench=1\r\n");
}

void OptionFileFormatTest::keepsEverythingElseOfAFileWrittenOver()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("options.ini"));
    QVERIFY(writeAll(path, before));
    // The three values are given in this order, and the rows show keys missing from the file added
    // in that same order.
    QVERIFY(SaveOptionFile(path, {{QStringLiteral("Preset"), QStringLiteral("DivX")},
                                  {QStringLiteral("VideoSize"), QString()},
                                  {QStringLiteral("french"), QStringLiteral("1")}}));
    QCOMPARE(readAll(path), after);
}

// The save must follow the link: the link stays a link, and the target keeps its content with the
// new section after it.
void OptionFileFormatTest::writesThroughSymbolicLink()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.ini"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    QVERIFY(writeAll(target, "[Keep]\r\na=b\r\n"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(SaveOptionFile(link, {{QStringLiteral("Preset"), QStringLiteral("DivX")}}));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("[Keep]\r\na=b\r\n[Vexo]\r\nPreset=DivX\r\n"));
}

// The lookup asks for section "Vexo" while the file spells it "[VEXO]", so section names as well
// as keys match whatever their case.
void OptionFileFormatTest::findsKeysWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");

    // In this file a key is found only inside the Vexo section, and blanks around keys and values
    // are dropped. The first of two duplicates wins, and a line starting with ';' is a comment.
    const QString file = QStringLiteral("[Other]\r\nccolor=111111\r\n"
                                        "[VEXO]\r\nCCOLOR=FF8000\r\n"
                                        "  AudioChannel =  2 (stereo)  \r\n"
                                        "EditDuration=\r\n"
                                        "Preset=first\r\npreset=second\r\n"
                                        ";PadTop=9\r\n"
                                        "[Later]\r\nPadLeft=5\r\n");
    QTest::newRow("other case") << file << "ccolor" << true << "FF8000";
    QTest::newRow("blanks around") << file << "audiochannel" << true << "2 (stereo)";
    QTest::newRow("empty value") << file << "EditDuration" << true << "";
    QTest::newRow("first of two") << file << "Preset" << true << "first";
    QTest::newRow("commented out") << file << "PadTop" << false << "";
    // PadLeft sits in [Later], after the Vexo section has ended, so it is not found.
    QTest::newRow("in a later section") << file << "PadLeft" << false << "";
    // A key before any section header belongs to no section and is not found.
    QTest::newRow("no section") << QStringLiteral("Preset=x\r\n") << "Preset" << false << "";
}

void OptionFileFormatTest::findsKeysWithoutRegardToCase()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, value);
    // A missing key gives an empty optional, while "EditDuration=" gives a present, empty string;
    // this is why found and value are separate columns.
    const std::optional<QString> read = IniText(text).value(QStringLiteral("Vexo"), key);
    QCOMPARE(read.has_value(), found);
    if (found)
        QCOMPARE(*read, value);
}

// Each row writes one value to both CheckVideo and french. A nonzero whole number ticks both, zero
// unticks both, and anything unreadable leaves each at its default. Only in those unreadable rows
// do the two columns differ: "yes" keeps CheckVideo ticked and french off.
void OptionFileFormatTest::readsFlagsAsWholeNumbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("checkVideo"); // default ticked
    QTest::addColumn<bool>("french");     // default false

    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("2") << "2" << true << true;
    QTest::newRow("0x10") << "0x10" << true << true;
    // "$" is taken as a hexadecimal prefix like "0x", so "$1F" is read as a nonzero number, while
    // "1F" without a prefix is refused below.
    QTest::newRow("$1F") << "$1F" << true << true;
    QTest::newRow("0X0") << "0X0" << false << false;
    QTest::newRow("negative") << "-1" << true << true;
    // A long run of leading zeros still reads as the number 1.
    QTest::newRow("leading zeros") << "0000000000000000000001" << true << true;
    QTest::newRow("yes") << "yes" << true << false;
    QTest::newRow("empty") << "" << true << false;
    QTest::newRow("hex without digits") << "0x" << true << false;
    QTest::newRow("decimal with a hex digit") << "1F" << true << false;
    // 4294967296 is one past the largest 32-bit unsigned value, so it is refused instead of
    // wrapping to zero.
    QTest::newRow("beyond 32 bits") << "4294967296" << true << false;
    // The full-width digit one is not read as a digit, so the defaults stay.
    QTest::newRow("full-width digit") << QString(QChar(0xFF11)) << true << false;
}

void OptionFileFormatTest::readsFlagsAsWholeNumbers()
{
    QFETCH(QString, value);
    QFETCH(bool, checkVideo);
    QFETCH(bool, french);
    // The same value fills both keys, so one row shows how it reads against a default of ticked
    // and against a default of unticked.
    const QList<LoadedOption> options = OptionValuesToApply(
        IniText(QStringLiteral("[Vexo]\r\nCheckVideo=%1\r\nfrench=%1\r\n").arg(value)));
    QCOMPARE(loaded(options, "CheckVideo").ticked, checkVideo);
    QCOMPARE(loaded(options, "french").ticked, french);
}

// None of these files has a Vexo section: it is empty, has only a differently named section, or
// has keys before any header.
void OptionFileFormatTest::givesEveryDefaultWithoutSection_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no text") << QByteArray();
    QTest::newRow("other section only")
        << QByteArray("[Vexo2]\r\nCheckVideo=0\r\nEditStartOffset=5\r\n");
    QTest::newRow("keys before any section") << QByteArray("CheckVideo=0\r\nPreset=DivX\r\n");
}

void OptionFileFormatTest::givesEveryDefaultWithoutSection()
{
    QFETCH(QByteArray, bytes);
    const QList<LoadedOption> options = OptionValuesToApply(IniText(DecodeOptionFileBytes(bytes)));

    QStringList read;
    // Flags print as 0 or 1 from ticked, and every other kind prints its text, so each entry shows
    // what the key would be set to.
    for (const LoadedOption &o : options)
        read << QLatin1String(o.key->name) + QLatin1Char('=') +
                    (o.key->kind == OptionKind::Flag ? QString::number(o.ticked) : o.text);
    // Every key in the written order, with its default.
    QCOMPARE(read,
             (QStringList{"Preset=",           "CheckVideo=1",  "CheckBoxHQ=1",    "CheckBoxDE=1",
                          "CheckBoxMD=1",      "VideoSize=",    "VideoFramerate=", "VideoBitrate=",
                          "EditStartOffset=0", "EditDuration=", "ccolor=000000",   "PadTop=",
                          "PadBottom=",        "PadLeft=",      "PadRight=",       "CropTop=",
                          "CropBottom=",       "CropLeft=",     "CropRight=",      "ComboAspect=",
                          "CheckAudio=1",      "AudioBitrate=", "AudioSampling=",  "AudioChannel=",
                          "EditVolume=",       "french=0"}));
    // The colour default is also given as a parsed number: 000000 gives 0.
    QCOMPARE(loaded(options, "ccolor").colour, std::optional<quint32>(0));
}

void OptionFileFormatTest::readsUtf8AndWindows1252Texts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("preset");

    QTest::newRow("UTF-8") << QByteArray("[Vexo]\r\nPreset=Vid\xc3\xa9o \xe2\x82\xac\r\n")
                           << QStringLiteral("Vidéo €");
    QTest::newRow("UTF-8 with a byte order mark")
        << QByteArray("\xef\xbb\xbf[Vexo]\r\nPreset=\xc3\xa0\r\n") << QStringLiteral("à");
    QTest::newRow("Windows-1252") << QByteArray("[Vexo]\r\nPreset=Vid\xe9o \x80\r\n")
                                  << QStringLiteral("Vidéo €");
    // The first two bytes form a valid UTF-8 pair, but the last byte is not valid UTF-8. The whole
    // file is therefore read as Windows-1252, and the pair shows as two separate characters.
    QTest::newRow("Windows-1252 that looks half like UTF-8")
        << QByteArray("[Vexo]\r\nPreset=\xc3\xa9t\xe9\r\n") << QStringLiteral("Ã©té");
    const QString utf16 = QStringLiteral("[Vexo]\r\nPreset=Vidéo €\r\n");
    // utf16() gives the units in host byte order, and no byte order mark is written, so the reader
    // must recognise UTF-16 by its content.
    QTest::newRow("UTF-16 without a mark")
        << QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << QStringLiteral("Vidéo €");
    // Puts the high byte of each unit first, so this row is big-endian whatever the host's order.
    QByteArray bigEnd;
    for (const QChar c : utf16)
        bigEnd.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    QTest::newRow("UTF-16 big end first without a mark") << bigEnd << QStringLiteral("Vidéo €");
}

// A file that would blank every field, or keep a NUL in a value, changes nothing.
void OptionFileFormatTest::refusesAFileThatSetsNothing_data()
{
    QTest::addColumn<QString>("path"); // relative to a fresh folder
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");

    const int none = int(MessageId::OptionFileNoSettings);
    // A null QByteArray means no file is written, so the read meets a missing path. The next row's
    // "" is not null and writes a zero-byte file.
    QTest::newRow("no file") << "missing.ini" << QByteArray() << int(MessageId::FileMissing);
    QTest::newRow("empty file") << "empty.ini" << QByteArray("") << none;
    QTest::newRow("other section only")
        << "other.ini" << QByteArray("[Vexo2]\r\nCheckVideo=0\r\n") << none;
    QTest::newRow("keys before any section")
        << "loose.ini" << QByteArray("CheckVideo=0\r\nPreset=DivX\r\n") << none;
    // A Vexo section whose keys are all unknown sets nothing, and it is refused like an empty one.
    QTest::newRow("unknown keys only") << "odd.ini" << QByteArray("[Vexo]\r\nColour=1\r\n") << none;
    // fromRawData with an explicit length of 20 keeps the NUL after "a", and both bytes after it,
    // as part of the data.
    QTest::newRow("NUL in a value")
        << "nul.ini" << QByteArray::fromRawData("[Vexo]\r\nPreset=a\0b\r\n", 20)
        << int(MessageId::FileNotText);
}

void OptionFileFormatTest::refusesAFileThatSetsNothing()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    QTemporaryDir dir;
    // isNull rather than isEmpty, so the empty-file row still writes its zero bytes.
    if (!bytes.isNull())
        QVERIFY(writeAll(dir.filePath(path), bytes));
    const Result<IniText> ini = ReadOptionFile(dir.filePath(path));
    QVERIFY(!ini);
    QCOMPARE(int(ini.error().id), problem);
}

void OptionFileFormatTest::readsUtf8AndWindows1252Texts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, preset);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("texts.ini"));
    QVERIFY(writeAll(path, bytes));
    QCOMPARE(loaded(OptionValuesToApply(ReadOptionFile(path).value()), "Preset").text, preset);
}

void OptionFileFormatTest::failedWriteNamesFileAndKeepsOldOne_data()
{
    QTest::addColumn<QString>("name");  // relative to a fresh folder holding "old.ini"
    QTest::addColumn<int>("sizeLimit"); // bytes any file may grow to; 0: none
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<int>("problem");

    const int unwritable = int(MessageId::FileUnwritable);
    // old.ini is a regular file, so no path beneath it can be created.
    QTest::newRow("folder is a regular file") << "old.ini/new.ini" << 0 << 0644 << unwritable;
    QTest::newRow("folder missing") << "gone/new.ini" << 0 << 0644 << unwritable;
    // The write itself fails half-way: the old file must not be the one cut
    // short. Smaller than any write buffer, so the failure shows only when
    // the buffered bytes reach the file.
    QTest::newRow("write cut short") << "old.ini" << 64 << 0644 << unwritable;
    // Refused by its mode, also for root, whom the permissions would let write.
    QTest::newRow("read-only") << "old.ini" << 0 << 0444 << int(MessageId::FileReadOnly);
}

// Besides the MessageId, the failure's English and French texts must both name the path that was
// tried. The old file must keep its bytes and its mode, with no temporary file left beside it.
void OptionFileFormatTest::failedWriteNamesFileAndKeepsOldOne()
{
    QFETCH(QString, name);
    QFETCH(int, sizeLimit);
    QFETCH(int, oldMode);
    QFETCH(int, problem);
    QTemporaryDir dir;
    const QByteArray old = "[Vexo]\r\nPreset=Old\r\n[Mine]\r\nx=1\r\n";
    const QByteArray oldPath = QFile::encodeName(dir.filePath(QStringLiteral("old.ini")));
    QVERIFY(writeAll(QFile::decodeName(oldPath), old));
    // The mode is set exactly here, so the later stat can show the failed save left it as it was;
    // 0444 makes old.ini read-only for that row.
    QCOMPARE(::chmod(oldPath.constData(), mode_t(oldMode)), 0);
    const QString path = dir.filePath(name);
    const QList<OptionValue> values =
        OptionValuesToSave(Settings{}, QStringLiteral("000000"), Language::English);

    Result<void> saved;
    // The limit lives only in this block's scope, so it is lifted as soon as the save returns,
    // before the old file is read back.
    if (sizeLimit > 0) {
        const FileSizeLimit limit{static_cast<rlim_t>(sizeLimit)};
        saved = SaveOptionFile(path, values);
    } else {
        saved = SaveOptionFile(path, values);
    }
    QVERIFY(!saved);
    const UserText &failure = saved.error();
    QCOMPARE(int(failure.id), problem);
    const QString error = failure.text(Language::English);
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY2(failure.text(Language::French).contains(path),
             qPrintable(failure.text(Language::French)));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("old.ini"))), old);
    struct stat info;
    QCOMPARE(::stat(oldPath.constData(), &info), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type, so the value compares with a mode such as 0644.
    QCOMPARE(int(info.st_mode & 07777), oldMode);
    // Only old.ini may remain: no temporary file, and for the missing-folder row no created folder
    // either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("old.ini")});
}

QTEST_GUILESS_MAIN(OptionFileFormatTest)
#include "option_file_format_test.moc"
