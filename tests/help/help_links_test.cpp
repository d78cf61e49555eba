// The home page addresses and the help documents' table, without widgets.
#include "core/about/help_links.h"
#include "core/items/embedded_items.h"

#include <QTest>

using namespace vexo;

class HelpLinksTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a Language with the address HomePageAddress must return for it, so French and
    // English are checked to give different pages.
    void choosesHomePageByLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("address");
        QTest::newRow("French") << Language::French << "http://www.vexovov.net/flv";
        QTest::newRow("English") << Language::English << "http://www.vexovov.net/flv/index2.html";
    }
    void choosesHomePageByLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QString, address);
        QCOMPARE(HomePageAddress(language), address);
    }

    // HomePageCaption takes no language, so the link's caption stays the French address whichever
    // language HomePageAddress is asked for.
    void captionsTheLinkWithTheFrenchPage()
    {
        QCOMPARE(HomePageCaption(), QStringLiteral("http://www.vexovov.net/flv"));
    }

    void namesDocumentsTheItemTableWritesOut_data()
    {
        // The ids are stored as plain ints in the data table and cast back to HelpDocumentId when
        // the row runs.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("usage text") << int(HelpDocumentId::UsageText) << "ffmpeg.txt";
        QTest::newRow("documentation") << int(HelpDocumentId::Documentation) << "ffmpeg-doc.html";
    }
    void namesDocumentsTheItemTableWritesOut()
    {
        QFETCH(int, id);
        QFETCH(QString, fileName);
        // Goes from the help table's kind and name to the embedded item table, so the two tables
        // must agree: the item has to exist, be written out under the expected file name, and not
        // be marked executable.
        const HelpDocument &doc = HelpDocumentFor(static_cast<HelpDocumentId>(id));
        const EmbeddedItem *item =
            FindEmbeddedItem(QString::fromLatin1(doc.kind), QString::fromLatin1(doc.name));
        QVERIFY(item);
        QCOMPARE(QString::fromLatin1(item->fileName), fileName);
        QVERIFY(!item->executable);
    }
};

// QTEST_APPLESS_MAIN creates no application object, which is enough because nothing here needs
// widgets or an event loop.
QTEST_APPLESS_MAIN(HelpLinksTest)
#include "help_links_test.moc"
