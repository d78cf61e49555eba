// The names, page text, messages and page writer of player and page export,
// without widgets.
#include "core/web/player_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
    void speaksBothLanguages();
    void pageWriterReplacesWholeOrNotAtAll();
};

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
    QTest::newRow("dot in a folder only") << "/v.d/clip"
                                          << "clip"
                                          << "/v.d/"
                                          << "/v.d/clip.htm";
    QTest::newRow("no folder") << "clip.flv"
                               << "clip"
                               << ""
                               << "clip.htm";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << ".htm";
    QTest::newRow("folder only") << "/v/"
                                 << ""
                                 << "/v/"
                                 << "/v/.htm";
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
    QTest::newRow("root") << "/"
                          << "/";
}

void PageExportRulesTest::endsTheChosenFolderWithOneSlash()
{
    QFETCH(QString, chosen);
    QFETCH(QString, folder);
    QCOMPARE(FolderWithSlash(chosen), folder);
}

void PageExportRulesTest::pageIsTheCodeThenTheComment_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QByteArray>("page");
    QTest::newRow("code with CR LF")
        << "a&&b\r\n</object>\r\n"
        << QByteArray("a&&b\r\n</object>\r\n<!-- Vexo VOV Ozezeze -->\r\n");
    QTest::newRow("bare line feeds") << "a\nb\n"
                                     << QByteArray("a\r\nb\r\n<!-- Vexo VOV Ozezeze -->\r\n");
    QTest::newRow("no text") << "" << QByteArray("<!-- Vexo VOV Ozezeze -->\r\n");
    QTest::newRow("accents in UTF-8")
        << "vid\u00e9o\r\n"
        << QByteArray("vid\xc3\xa9o\r\n<!-- Vexo VOV Ozezeze -->\r\n");
}

void PageExportRulesTest::pageIsTheCodeThenTheComment()
{
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, page);
    QCOMPARE(PageText(clipboard), page);
}

void PageExportRulesTest::speaksBothLanguages()
{
    QCOMPARE(ChooseFolderPrompt(false), QStringLiteral("Select destination folder..."));
    QCOMPARE(ChooseFolderPrompt(true), QStringLiteral("Choisissez le dossier de destination..."));
    QCOMPARE(PlayerExtractedMessage(false, "/v/"), QStringLiteral("Player extracted to /v/"));
    QCOMPARE(PlayerExtractedMessage(true, "/v/"), QStringLiteral("Lecteur extrait sous /v/"));
    QCOMPARE(PageExtractedMessage(false, "/v/"), QStringLiteral("HTML Page extracted to /v/"));
    QCOMPARE(PageExtractedMessage(true, "/v/"), QStringLiteral("Page HTML extraite sous /v/"));
}

void PageExportRulesTest::pageWriterReplacesWholeOrNotAtAll()
{
    QTemporaryDir dir(QStringLiteral(QT_TESTCASE_BUILDDIR "/rules_XXXXXX"));
    QVERIFY(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("clip.htm"));
    QFile old(page);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'x'));
    old.close();

    QVERIFY(WritePageFile(page, "new\r\n").ok);
    QFile f(page);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.htm"});

    // A folder that is really a file: an error naming the page, nothing written.
    const PageWriteResult failed = WritePageFile(page + QStringLiteral("/x.htm"), "y");
    QVERIFY(!failed.ok);
    QVERIFY(failed.error.contains(page + QStringLiteral("/x.htm")));
}

QTEST_GUILESS_MAIN(PageExportRulesTest)
#include "page_export_rules_test.moc"
