// The Help menu, the two buttons beside the options field, the home page
// link and the About item, driven through the real window offscreen. What
// would be handed to the desktop is caught instead of starting a viewer.
#include "core/items/embedded_items.h"
#include "core/lang/app_title.h"
#include "support/window_test_support.h"
#include "ui/about/about_box.h"
#include "ui/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace vexo;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file fails the comparison with
// the embedded bytes rather than stopping the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class HelpWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writesAndOpensTheDocumentAtEachRequest_data();
    void writesAndOpensTheDocumentAtEachRequest();
    void reportsADocumentThatCannotBeWritten();
    void opensTheHomePageOfTheLanguage();
    void underlinesTheLinkWhileThePointerIsOnIt();
    void removesTheUsageTextAtCloseSilently();
    void showsTheAboutBoxWithoutBlocking();

private:
    // The "tmp" folder under m_work; initTestCase points TMPDIR at it, so the window's private
    // folder is made inside and cleanup can check what is left there.
    QString tempRoot() const { return m_work.filePath(QStringLiteral("tmp")); }
    QStringList tempEntries() const
    {
        // Hidden entries are listed too, so a hidden leftover also fails the emptiness check in
        // cleanup.
        return QDir(tempRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QAction *action(const char *name) const
    {
        // Actions are found by object name among the menu bar's children; a null result lets
        // request() fall back to a widget of that name.
        return m_ui->window->menuBar()->findChild<QAction *>(QString::fromLatin1(name));
    }
    QLabel *link() const { return m_ui->window->findChild<QLabel *>(QStringLiteral("Label6")); }
    // A click on a menu item, a button (shown by ticking "Add Options") or the link.
    void request(const QString &source);

    // Holds the TMPDIR folder for the whole run; it is made once in initTestCase and shared by
    // every test.
    QTemporaryDir m_work;
    std::unique_ptr<TestWindow> m_ui;
    // Every URL the window would hand to the desktop, in order; init empties it before each test.
    QList<QUrl> m_opened;
    // Collects the message boxes the window raises; cleanup requires none left, so a test that
    // expects a box must take it out of boxes.
    std::unique_ptr<MessageBoxReader> m_answerer;
};

void HelpWindowTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(QDir().mkpath(tempRoot()));
    // The private folder is made inside the system temporary folder.
    qputenv("TMPDIR", QFile::encodeName(tempRoot()));
}

void HelpWindowTest::init()
{
    m_opened.clear();
    m_ui = std::make_unique<TestWindow>();
    // The opener records the URL and returns true, so the window treats each open as having
    // worked.
    m_ui->window->setUrlOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
    QVERIFY(m_ui->show());
    m_answerer = std::make_unique<MessageBoxReader>();
}

void HelpWindowTest::cleanup()
{
    // The window goes first, so that anything it writes or reports while closing happens before
    // the box count and the folder are checked.
    m_ui.reset();
    QCOMPARE(m_answerer->boxes.size(), 0);
    m_answerer.reset();
    // Closing the window removes everything it wrote and its folder.
    QCOMPARE(tempEntries(), QStringList());
}

void HelpWindowTest::request(const QString &source)
{
    // A menu action of that name takes precedence; only when none exists is a widget looked up and
    // clicked.
    if (QAction *a = action(source.toLatin1().constData())) {
        a->trigger();
        return;
    }
    auto *w = m_ui->window->findChild<QWidget *>(source);
    QVERIFY(w);
    // The two buttons are shown only once "Add Options" is ticked, so the box is ticked before the
    // visibility check and the click.
    if (qobject_cast<QPushButton *>(w))
        m_ui->window->findChild<QCheckBox *>(QStringLiteral("CheckBoxAdd"))->setChecked(true);
    QVERIFY(w->isVisible());
    // A left click with no modifiers at (4, 4), inside the widget's top-left corner.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4));
}

// Two rows per document: a menu item and a button must write the same embedded item to the same
// file name.
void HelpWindowTest::writesAndOpensTheDocumentAtEachRequest_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("FFmpeg Options") << "FFmpegOptions1"
                                    << "TEXT"
                                    << "ffmpegtxt"
                                    << "ffmpeg.txt";
    QTest::newRow("Show Options") << "ButtonOption"
                                  << "TEXT"
                                  << "ffmpegtxt"
                                  << "ffmpeg.txt";
    QTest::newRow("FFmpeg Documentation") << "FFmpegDocumentation1"
                                          << "HTML"
                                          << "ffmpegdoc"
                                          << "ffmpeg-doc.html";
    QTest::newRow("Help button") << "ButtonHelp"
                                 << "HTML"
                                 << "ffmpegdoc"
                                 << "ffmpeg-doc.html";
}

void HelpWindowTest::writesAndOpensTheDocumentAtEachRequest()
{
    QFETCH(QString, source);
    QFETCH(QString, kind);
    QFETCH(QString, item);
    QFETCH(QString, fileName);
    // The expected content comes from the embedded table itself; it must be non-empty for the
    // comparison of contents to show anything.
    const std::optional<QByteArray> bytes = ReadEmbeddedItem(kind, item);
    QVERIFY(bytes && !bytes->isEmpty());
    // The document is written directly into the window's private folder under its item file name,
    // and the URL opened is that file.
    const QString expected = QDir(m_ui->window->tempDir().path()).filePath(fileName);

    request(source);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(expected)});
    QCOMPARE(readAll(expected), *bytes);

    // A copy the viewer (or anybody) changed is replaced by the next request.
    {
        QFile f(expected);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("stale");
    }
    request(source);
    // The second request opens the same file again, so m_opened now holds two equal URLs.
    QCOMPARE(m_opened, (QList<QUrl>{QUrl::fromLocalFile(expected), QUrl::fromLocalFile(expected)}));
    QCOMPARE(readAll(expected), *bytes);
}

void HelpWindowTest::reportsADocumentThatCannotBeWritten()
{
    // A folder in the document's place cannot be replaced by a file.
    const QString blocker =
        QDir(m_ui->window->tempDir().path()).filePath(QStringLiteral("ffmpeg.txt"));
    // The folder is removed right after the trigger, so it cannot hide a later failure from
    // cleanup's emptiness check.
    QVERIFY(QDir().mkdir(blocker));
    action("FFmpegOptions1")->trigger();
    QVERIFY(QDir().rmdir(blocker));

    QCOMPARE(m_opened, QList<QUrl>());
    QCOMPARE(m_answerer->boxes.size(), 1);
    // takeFirst empties boxes, which cleanup requires to be empty.
    const MessageSeen box = m_answerer->boxes.takeFirst();
    QCOMPARE(box.title, AppTitle());
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.contains(blocker), qPrintable(box.text));

    // The window stays usable: the other document still opens.
    action("FFmpegDocumentation1")->trigger();
    // Only the documentation was opened, since the failed text document added nothing to m_opened.
    QCOMPARE(m_opened.size(), 1);
}

void HelpWindowTest::opensTheHomePageOfTheLanguage()
{
    const QString caption = link()->text();
    QCOMPARE(caption, QStringLiteral("http://www.vexovov.net/flv"));
    // The language goes English, French, English, so the address is shown to follow the current
    // choice each time, not the first one made.
    const struct
    {
        const char *languageItem;
        QString address;
    } steps[] = {
        {"English1", QStringLiteral("http://www.vexovov.net/flv/index2.html")},
        {"Francais1", QStringLiteral("http://www.vexovov.net/flv")},
        {"English1", QStringLiteral("http://www.vexovov.net/flv/index2.html")},
    };
    for (const auto &step : steps) {
        action(step.languageItem)->trigger();
        // Cleared after the language change, so only the menu item's open and the link's open are
        // compared.
        m_opened.clear();
        action("HomePage1")->trigger();
        // "Label6" is no action, so request() clicks the label itself.
        request(QStringLiteral("Label6"));
        QCOMPARE(m_opened, (QList<QUrl>{QUrl(step.address), QUrl(step.address)}));
        QCOMPARE(link()->text(), caption);
    }
}

void HelpWindowTest::underlinesTheLinkWhileThePointerIsOnIt()
{
    // The link stays navy both under the pointer and off it; only the underline changes, and it is
    // never bold.
    const QColor navy(0, 0, 128);
    QLabel *label = link();
    QVERIFY(!label->font().underline());
    QTest::mouseMove(label, QPoint(4, 4));
    // The hover arrives through events, so QTRY waits for the underline rather than checking at
    // once.
    QTRY_VERIFY(label->font().underline());
    QCOMPARE(label->palette().color(QPalette::WindowText), navy);
    QVERIFY(!label->font().bold());

    // (600, 480) in the central widget is taken as a point off the link, which should clear the
    // underline.
    QTest::mouseMove(m_ui->window->centralWidget(), QPoint(600, 480));
    QTRY_VERIFY(!label->font().underline());
    QCOMPARE(label->palette().color(QPalette::WindowText), navy);
}

void HelpWindowTest::removesTheUsageTextAtCloseSilently()
{
    // The text document is written first so that closing has a file, as well as the folder, to
    // remove.
    action("FFmpegOptions1")->trigger();
    const QString folder = m_ui->window->tempDir().path();
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("ffmpeg.txt"))));
    m_ui->window->close();
    QVERIFY(!QFileInfo::exists(folder));
    // cleanup checks that no box was shown and the temporary folder is empty.
}

void HelpWindowTest::showsTheAboutBoxWithoutBlocking()
{
    // The box is a child of the window, so findChildren can count it and the window deletes it.
    auto *about = new AboutBox(m_ui->window);
    m_ui->window->setCompanionWindows(about, nullptr);
    action("AboutVexoVOVOzezeze1")->trigger();
    QVERIFY(about->isVisible());
    // No active modal widget means the About box was shown without a modal loop.
    QVERIFY(!QApplication::activeModalWidget());
    // Chosen again while open: the same box, still shown.
    action("AboutVexoVOVOzezeze1")->trigger();
    QVERIFY(about->isVisible());
    // A single AboutBox child shows the second trigger reused the open box rather than making
    // another.
    QCOMPARE(m_ui->window->findChildren<AboutBox *>().size(), 1);
}

// QTEST_MAIN creates a full QApplication, which the real window and its widgets need.
QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
