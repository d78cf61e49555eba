// The names, page text, messages and page writer of player and page export,
// without widgets.
#include "core/lang/windows_1252.h"
#include "core/web/page_encoding.h"
#include "core/web/player_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <array>

using namespace vexo;

// Needs no widgets, hence the GUI-less main at the end.
class PageExportRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void namesThePageAfterTheVideo_data();
    void namesThePageAfterTheVideo();
    void endsTheChosenFolderWithOneSlash_data();
    void endsTheChosenFolderWithOneSlash();
    void pageIsTheCodeThenTheComment_data();
    void pageIsTheCodeThenTheComment();
    void encodesForABrowserThatAssumesWindows1252_data();
    void encodesForABrowserThatAssumesWindows1252();
    void speaksBothLanguages();
    void pageWriterReplacesWholeOrNotAtAll();
};

// Worked example: "/v/a.b.flv" drops only the last extension, giving "a.b". The folder is
// everything up to and including the last slash, "/v/", and the page is folder plus base plus
// ".htm".
void PageExportRulesTest::namesThePageAfterTheVideo_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("page");
    QTest::newRow("several dots") << "/v/a.b.flv"
                                  << "a.b"
                                  << "/v/"
                                  << "/v/a.b.htm";
    QTest::newRow("no dot") << "/v/clip"
                            << "clip"
                            << "/v/"
                            << "/v/clip.htm";
    // A dot in a folder name is not an extension, so "clip" keeps its whole name.
    QTest::newRow("dot in a folder only") << "/v.d/clip"
                                          << "clip"
                                          << "/v.d/"
                                          << "/v.d/clip.htm";
    QTest::newRow("no folder") << "clip.flv"
                               << "clip"
                               << ""
                               << "clip.htm";
    // An empty output still gives a page name, ".htm", with no base and no folder.
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << ".htm";
    QTest::newRow("folder only") << "/v/"
                                 << ""
                                 << "/v/"
                                 << "/v/.htm";
    // Only the forward slash separates folders, so "c:\x" stays one name.
    QTest::newRow("backslash and colon are name characters") << "/v/c:\\x.flv"
                                                             << "c:\\x"
                                                             << "/v/"
                                                             << "/v/c:\\x.htm";
}

void PageExportRulesTest::namesThePageAfterTheVideo()
{
    QFETCH(QString, output);
    QFETCH(QString, baseName);
    QFETCH(QString, folder);
    QFETCH(QString, page);
    QCOMPARE(BaseNameWithoutExt(output), baseName);
    QCOMPARE(OutputFolderPart(output), folder);
    QCOMPARE(PageFileName(output), page);
}

void PageExportRulesTest::endsTheChosenFolderWithOneSlash_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("folder");
    QTest::newRow("without slash") << "/home/u/Videos"
                                   << "/home/u/Videos/";
    QTest::newRow("with slash") << "/home/u/Videos/"
                                << "/home/u/Videos/";
    // The root already ends in a slash, so no second one is added.
    QTest::newRow("root") << "/"
                          << "/";
}

void PageExportRulesTest::endsTheChosenFolderWithOneSlash()
{
    QFETCH(QString, chosen);
    QFETCH(QString, folder);
    QCOMPARE(FolderWithSlash(chosen), folder);
}

// Each row pairs the editor's text with the exact bytes of the page.
void PageExportRulesTest::pageIsTheCodeThenTheComment_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QByteArray>("page");
    // CR LF line ends are kept as they are, "&&" stays doubled, and the closing comment line is
    // added after the code.
    QTest::newRow("code with CR LF")
        << "a&&b\r\n</object>\r\n"
        << QByteArray("a&&b\r\n</object>\r\n<!-- Vexo VOV Ozezeze -->\r\n");
    // Bare line feeds become CR LF, so "a\nb\n" gives "a\r\nb\r\n" before the comment line.
    QTest::newRow("bare line feeds") << "a\nb\n"
                                     << QByteArray("a\r\nb\r\n<!-- Vexo VOV Ozezeze -->\r\n");
    // Even with no code, the page still holds the comment line.
    QTest::newRow("no text") << "" << QByteArray("<!-- Vexo VOV Ozezeze -->\r\n");
    QTest::newRow("accents as single bytes")
        << "vid\u00e9o \u00e9t\u00e9\r\n"
        << QByteArray("vid\xe9o \xe9t\xe9\r\n<!-- Vexo VOV Ozezeze -->\r\n");
}

// Characters that Windows-1252 holds become one byte each; every other character becomes a decimal
// character reference.
void PageExportRulesTest::encodesForABrowserThatAssumesWindows1252_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII, the code's && as held")
        << "a=1&&b=2&&amp;c" << QByteArray("a=1&&b=2&&amp;c");
    QTest::newRow("French title") << "\u00e9t\u00e9 \u00e0 N\u00eemes \u00e7a"
                                  << QByteArray("\xe9t\xe9 \xe0 N\xeemes \xe7"
                                                "a");
    QTest::newRow("Latin-1 edges") << "\u00a0\u00ff" << QByteArray("\xa0\xff");
    // Windows-1252 fills 0x80-0x9f with its own letters, so € becomes 0x80 and Œ becomes 0x8c, not
    // references.
    QTest::newRow("the code page's own letters 0x80-0x9f")
        << "\u20ac \u0152uvre \u2019 \u0178" << QByteArray("\x80 \x8cuvre \x92 \x9f");
    QTest::newRow("Japanese") << "\u30d3\u30c7\u30aa.flv"
                              << QByteArray("&#12499;&#12487;&#12458;.flv");
    QTest::newRow("Greek") << "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"
                           << QByteArray("&#922;&#945;&#955;&#951;&#956;&#941;&#961;&#945;");
    // A character above 16 bits, stored in a QString as two UTF-16 units, must give one reference
    // to its whole code point, 127916.
    QTest::newRow("beyond 16 bits: one reference, not two")
        << QString::fromUtf8("\xf0\x9f\x8e\xac") << QByteArray("&#127916;");
    QTest::newRow("Latin letters the code page lacks") << "\u0141\u00f3d\u017a"
                                                       << QByteArray("&#321;\xf3"
                                                                     "d&#378;");
}

void PageExportRulesTest::encodesForABrowserThatAssumesWindows1252()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodePageText(text), bytes);
    // The bytes read back as Windows-1252, references resolved, give the text again.
    QString decoded;
    // Decodes the bytes back, to show that a browser reading them as Windows-1252 recovers the
    // original text.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The first ';' at or after i; it matters only when a reference starts at i.
        const int end = bytes.indexOf(';', i);
        // A reference needs at least one digit between "&#" and ';'.
        if (bytes.mid(i, 2) == "&#" && end > i + 2) {
            // fromUcs4 turns a code point above 0xFFFF into the two UTF-16 units the original
            // QString held.
            decoded += QString::fromUcs4(
                std::array<char32_t, 1>{char32_t(bytes.mid(i + 2, end - i - 2).toUInt())}.data(),
                1);
            // Jumps to the ';', and the loop's ++i then steps past it.
            i = end;
            continue;
        }
        const auto b = static_cast<unsigned char>(bytes.at(i));
        // A reverse lookup that takes the lowest code point mapping to this byte. ASCII bytes
        // therefore decode to themselves, since the scan starts at 0.
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (Windows1252Byte(c) == char(b)) {
                decoded += QChar(char16_t(c));
                break;
            }
        }
    }
    // The decoded text must equal the input, so no character was lost or changed.
    QCOMPARE(decoded, text);
}

void PageExportRulesTest::pageIsTheCodeThenTheComment()
{
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, page);
    QCOMPARE(PageText(clipboard), page);
}

// Each message is the caption followed by the folder exactly as passed in.
void PageExportRulesTest::speaksBothLanguages()
{
    QCOMPARE(ChooseFolderPrompt(Language::English), QStringLiteral("Select destination folder..."));
    QCOMPARE(ChooseFolderPrompt(Language::French),
             QStringLiteral("Choisissez le dossier de destination..."));
    QCOMPARE(PlayerExtractedMessage(Language::English, "/v/"),
             QStringLiteral("Player extracted to /v/"));
    QCOMPARE(PlayerExtractedMessage(Language::French, "/v/"),
             QStringLiteral("Lecteur extrait sous /v/"));
    QCOMPARE(PageExtractedMessage(Language::English, "/v/"),
             QStringLiteral("HTML Page extracted to /v/"));
    QCOMPARE(PageExtractedMessage(Language::French, "/v/"),
             QStringLiteral("Page HTML extraite sous /v/"));
}

void PageExportRulesTest::pageWriterReplacesWholeOrNotAtAll()
{
    // Made inside the build folder, so the test does not depend on the system's temporary folder.
    QTemporaryDir dir(QStringLiteral(QT_TESTCASE_BUILDDIR "/rules_XXXXXX"));
    QVERIFY(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("clip.htm"));
    QFile old(page);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is 4096 bytes, longer than the new text, so any leftover tail from a partial
    // write would show.
    old.write(QByteArray(4096, 'x'));
    old.close();

    QVERIFY(WritePageFile(page, "new\r\n").ok);
    QFile f(page);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new\r\n"));
    // Hidden files are listed too, so a temporary or backup file left beside the page would fail
    // the check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.htm"});

    // A folder that is really a file: an error naming the page, nothing written.
    const PageWriteResult failed = WritePageFile(page + QStringLiteral("/x.htm"), "y");
    // A path under a regular file cannot be created, so the write must report failure.
    QVERIFY(!failed.ok);
    // The English message contains the full path of the page that could not be written.
    QVERIFY(failed.error.text(Language::English).contains(page + QStringLiteral("/x.htm")));
    // The French message follows the pattern "Impossible d'écrire <path> : <reason>".
    QCOMPARE(
        failed.error.text(Language::French),
        QStringLiteral("Impossible d'\u00e9crire %1/x.htm : Ce n'est pas un dossier").arg(page));
}

QTEST_GUILESS_MAIN(PageExportRulesTest)
#include "page_export_rules_test.moc"
