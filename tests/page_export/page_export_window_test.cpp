// Player and page export through the real main window offscreen: the folder
// dialog answered by the test, real files in folders of the test's own.
#include "core/items/embedded_items.h"
#include "support/window_test_support.h"
#include "ui/main_window/main_window.h"
#include "ui/web/html_code_editor.h"
#include "ui/widgets/dialog_chooser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vexo;

namespace {

// Gives an empty array for a missing file, so an absent file and an empty file compare the same.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any existing file, which is how tests plant an older player or a blocking file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An embedded item of the FLASH group, or an empty array when there is none, so callers check for
// emptiness themselves.
QByteArray item(const QString &name)
{
    return ReadEmbeddedItem(QStringLiteral("FLASH"), name).value_or(QByteArray());
}

// The lines that the player 1 page holds, without line ends. The height is 260, 20 more than the
// 240 chosen in init, while the width stays 320.
QStringList player1Code(const QString &video)
{
    return {"<embed src=\"player1.swf\"",
            "width=\"320\"",
            "height=\"260\"",
            "allowscriptaccess=\"always\"",
            "allowfullscreen=\"true\"",
            "flashvars=\"height=260&&width=320&&file=" + video + "&&searchbar=false\"/> "};
}

// The lines that the player 2 page holds, at the chosen 320x240. Index 3 carries the video name
// and title, which namesAndTitleReachTheBrowserIntact replaces with raw bytes.
QStringList player2Code(const QString &video)
{
    return {"<object type=\"application/x-shockwave-flash\" data=\"player2.swf\" width=\"320\" "
            "height=\"240\">",
            "<param name=\"movie\" value=\"player2.swf\" />",
            "<param name=\"allowFullScreen\" value=\"true\" />",
            "<param name=\"FlashVars\" value=\"flv=" + video + "&&amp;title=myvideo&&amp;margin=2",
            "  &&amp;showvolume=1&&amp;showtime=1&&amp;showfullscreen=1\" />",
            "</object>"};
}

// Every line, the last one included, ends in CR LF; {"a", "b"} gives "a\r\nb\r\n".
QString withCrLf(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

} // namespace

// Each row gets a fresh window, a temporary folder inside the build tree, and the current folder
// it started with.
class PageExportWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exportsThePlayerToTheChosenFolder_data();
    void exportsThePlayerToTheChosenFolder();
    void cancelWritesNothing();
    void cancelledFileDialogEndsTheResult_data();
    void cancelledFileDialogEndsTheResult();
    void writesThePlayerThenThePageBesideTheVideo_data();
    void writesThePlayerThenThePageBesideTheVideo();
    void namesAndTitleReachTheBrowserIntact_data();
    void namesAndTitleReachTheBrowserIntact();
    void unwritablePlayerShowsAnErrorAndWritesNoPage_data();
    void unwritablePlayerShowsAnErrorAndWritesNoPage();

private:
    void trigger(const char *action);

    std::unique_ptr<TestWindow> m_ui;
    std::unique_ptr<QTemporaryDir> m_dir;
    // One row moves the process into the test folder; cleanup moves it back so later rows resolve
    // relative paths as before.
    QString m_startFolder;
};

void PageExportWindowTest::init()
{
    // Inside the build tree, whatever TMPDIR says.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral(QT_TESTCASE_BUILDDIR "/export_XXXXXX"));
    // Stops init when the folder could not be made.
    QVERIFY(m_dir->isValid());
    m_startFolder = QDir::currentPath();
    m_ui = std::make_unique<TestWindow>(TestWindow::Editor::Own);
    m_ui->window->findChild<QComboBox *>(QStringLiteral("VideoSize"))
        ->setCurrentText(QStringLiteral("320x240"));
    QVERIFY(m_ui->show());
}

void PageExportWindowTest::cleanup()
{
    // The current folder is restored before the temporary folder, possibly the current one, is
    // removed.
    QDir::setCurrent(m_startFolder);
    m_ui.reset();
    m_dir.reset();
}

void PageExportWindowTest::trigger(const char *action)
{
    auto *a = m_ui->window->findChild<QAction *>(QString::fromLatin1(action));
    // An action renamed or missing stops this helper before it dereferences a null pointer.
    QVERIFY(a);
    // The page items stand for a finished job here.
    a->setEnabled(true);
    // Runs the action's handler; message boxes it shows are read by the MessageBoxReader that the
    // caller created first.
    a->trigger();
}

void PageExportWindowTest::exportsThePlayerToTheChosenFolder_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("player");
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("trailingSlash");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("message");
    QTest::newRow("player 1") << "Player1"
                              << "player1" << Language::English << false
                              << "Select destination folder..."
                              << "Player extracted to ";
    QTest::newRow("folder ending in a slash")
        << "Player1"
        << "player1" << Language::English << true << "Select destination folder..."
        << "Player extracted to ";
    QTest::newRow("player 2 in French")
        << "Player2"
        << "player2" << Language::French << false << "Choisissez le dossier de destination..."
        << "Lecteur extrait sous ";
}

void PageExportWindowTest::exportsThePlayerToTheChosenFolder()
{
    QFETCH(QString, action);
    QFETCH(QString, player);
    QFETCH(Language, language);
    QFETCH(bool, trailingSlash);
    QFETCH(QString, prompt);
    QFETCH(QString, message);

    m_ui->window->model().setLanguage(language);
    // A folder name with an accent, a space and quotes, to check that the path is used as given.
    const QString folder = m_dir->path() + QStringLiteral("/Vid\u00e9os 'a'");
    QVERIFY(QDir().mkpath(folder));
    // An earlier copy is replaced without a question.
    writeFile(folder + "/" + player + ".swf", QByteArray(100000, 'x'));
    // The chooser returns this path instead of showing a dialog. With the slash row, the message
    // must still end in only one slash.
    m_ui->chooser->answers.push_back(trailingSlash ? folder + "/" : folder);

    MessageBoxReader boxes;
    trigger(action.toLatin1().constData());

    // Exactly one folder dialog was asked for, with the prompt in the chosen language.
    QCOMPARE(m_ui->chooser->prompts, QStringList{prompt});
    const QByteArray expected = item(player);
    // The embedded player must exist, or the comparison below would pass against a missing file.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readFile(folder + "/" + player + ".swf"), expected);
    // The 100000-byte older copy was replaced with no file left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{player + ".swf"});
    QCOMPARE(boxes.boxes.size(), 1);
    // Either way the folder is shown with exactly one trailing slash.
    QCOMPARE(boxes.boxes[0].text, message + folder + "/");
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::NoIcon);
}

void PageExportWindowTest::cancelWritesNothing()
{
    // With no answers queued, the folder dialog counts as cancelled.
    m_ui->chooser->answers.clear();
    MessageBoxReader boxes;
    trigger("Player1");
    // Leaves time for any deferred work to show a box or write a file.
    QTest::qWait(50);
    QCOMPARE(m_ui->chooser->prompts.size(), 1);
    QVERIFY(boxes.boxes.isEmpty());
    // The test folder stays empty: no player was copied.
    QVERIFY(QDir(m_dir->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void PageExportWindowTest::cancelledFileDialogEndsTheResult_data()
{
    // Each row opens one file dialog, either by a button or by a File menu item.
    QTest::addColumn<QString>("control"); // a button clicked or a File menu item
    QTest::newRow("input Browse") << "Button1";
    QTest::newRow("output Browse") << "Button2";
    QTest::newRow("Open...") << "Open1";
    QTest::newRow("Save As...") << "Save1";
}

void PageExportWindowTest::cancelledFileDialogEndsTheResult()
{
    QFETCH(QString, control);
    auto *edit1 = m_ui->window->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *edit2 = m_ui->window->findChild<QLineEdit *>(QStringLiteral("Edit2"));
    edit1->setText(QStringLiteral("/videos/in.avi"));
    edit2->setText(QStringLiteral("/videos/out.flv"));
    auto *page1 = m_ui->window->findChild<QAction *>(QStringLiteral("ForPlayer1"));
    auto *page2 = m_ui->window->findChild<QAction *>(QStringLiteral("ForPlayer2"));
    // The items stand for a finished job.
    page1->setEnabled(true);
    page2->setEnabled(true);

    // No answers queued: the file dialog is cancelled.
    m_ui->chooser->answers.clear(); // the dialog is cancelled
    // A control with this name that is a push button is clicked; otherwise it is taken as an
    // action.
    if (auto *button = m_ui->window->findChild<QPushButton *>(control))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        m_ui->window->findChild<QAction *>(control)->trigger();

    // Exactly one file dialog was requested.
    QCOMPARE(m_ui->chooser->requests.size(), 1);
    // Even a cancelled dialog disables both page items, while the two paths stay as they were.
    QVERIFY(!page1->isEnabled());
    QVERIFY(!page2->isEnabled());
    QCOMPARE(edit1->text(), QStringLiteral("/videos/in.avi"));
    QCOMPARE(edit2->text(), QStringLiteral("/videos/out.flv"));
}

void PageExportWindowTest::writesThePlayerThenThePageBesideTheVideo_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("player");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("output"); // under the test folder; empty: no path
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("player 2") << "ForPlayer2"
                              << "player2" << Language::English << "clip.flv"
                              << "clip.htm" << player2Code("clip.flv") << "HTML Page extracted to ";
    QTest::newRow("player 1, several dots, French")
        << "ForPlayer1"
        << "player1" << Language::French << "a.b.flv"
        << "a.b.htm" << player1Code("a.b.flv") << "Page HTML extraite sous ";
    // Worked example: with an empty field, the code names "video.flv" and the page is ".htm" in
    // the current folder. The message then has no folder after its caption.
    QTest::newRow("no output path: current folder")
        << "ForPlayer1"
        << "player1" << Language::English << ""
        << ".htm" << player1Code("video.flv") << "HTML Page extracted to ";
}

void PageExportWindowTest::writesThePlayerThenThePageBesideTheVideo()
{
    QFETCH(QString, action);
    QFETCH(QString, player);
    QFETCH(Language, language);
    QFETCH(QString, output);
    QFETCH(QString, page);
    QFETCH(QStringList, code);
    QFETCH(QString, message);

    m_ui->window->model().setLanguage(language);
    const QString dir = m_dir->path();
    QString folderShown = dir + "/";
    // For the empty-path row, the test folder becomes the current folder, so the relative ".htm"
    // and the player land there.
    if (output.isEmpty()) {
        QVERIFY(QDir::setCurrent(dir));
        folderShown.clear();
    }
    m_ui->window->findChild<QLineEdit *>(QStringLiteral("Edit2"))
        ->setText(output.isEmpty() ? QString() : dir + "/" + output);

    MessageBoxReader boxes;
    trigger(action.toLatin1().constData());

    // The player is copied into the same folder as the page, byte for byte from the embedded item.
    QCOMPARE(readFile(dir + "/" + player + ".swf"), item(player));
    // The page is the code with CR LF line ends, then the comment line. These rows are all ASCII,
    // so UTF-8 gives the same bytes.
    QCOMPARE(readFile(dir + "/" + page),
             (withCrLf(code) + QStringLiteral("<!-- Vexo VOV Ozezeze -->\r\n")).toUtf8());
    // Exactly the page and the player, compared in name order.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList{page, player + ".swf"}));
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, message + folderShown);
    // The code stays on the clipboard, without the comment.
    QCOMPARE(QGuiApplication::clipboard()->text(), withCrLf(code));
}

void PageExportWindowTest::namesAndTitleReachTheBrowserIntact_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("flashVars"); // line 4 as the page holds it
    // Accented letters become single Windows-1252 bytes in both the video name and the title.
    QTest::newRow("accented name and title")
        << QStringLiteral("vid\u00e9o \u00e9t\u00e9.flv")
        << QStringLiteral("\u00e9t\u00e9 \u00e0 N\u00eemes")
        << QStringLiteral("vid\u00e9o \u00e9t\u00e9.htm")
        << QByteArray(
               "<param name=\"FlashVars\" value=\"flv=vid\xe9o \xe9t\xe9.flv&&amp;title=\xe9t\xe9 "
               "\xe0 N\xeemes&&amp;margin=2");
    // Letters that Windows-1252 lacks arrive as decimal character references.
    QTest::newRow("Japanese name, Greek title")
        << QStringLiteral("\u30d3\u30c7\u30aa.flv")
        << QStringLiteral("\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1")
        << QStringLiteral("\u30d3\u30c7\u30aa.htm")
        << QByteArray("<param name=\"FlashVars\" value=\"flv=&#12499;&#12487;&#12458;.flv&&amp;"
                      "title=&#922;&#945;&#955;&#951;&#956;&#941;&#961;&#945;&&amp;margin=2");
}

void PageExportWindowTest::namesAndTitleReachTheBrowserIntact()
{
    QFETCH(QString, video);
    QFETCH(QString, title);
    QFETCH(QString, page);
    QFETCH(QByteArray, flashVars);

    const QString dir = m_dir->path();
    // The video file is not created, because only its name reaches the page.
    m_ui->window->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(dir + "/" + video);
    // The title is typed in the editor on player 2, as a user does.
    trigger("HTMLCode1");
    // Player 2 is chosen in the editor because its code carries the title.
    QTest::mouseClick(m_ui->editor->findChild<QWidget *>(QStringLiteral("RadioButton2")),
                      Qt::LeftButton);
    auto *titleField = m_ui->editor->findChild<QLineEdit *>(QStringLiteral("Edit5"));
    // Clears the default title, then types each character as its own key event.
    titleField->selectAll();
    QTest::keyClick(titleField, Qt::Key_Delete);
    for (const QChar c : title)
        QTest::sendKeyEvent(QTest::Click, titleField, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(titleField->text(), title);

    MessageBoxReader boxes;
    trigger("ForPlayer2");
    QCOMPARE(boxes.boxes.size(), 1);

    QStringList code = player2Code(QString());
    QByteArray expected;
    // Index 3 takes the expected raw bytes; every line ends in CR LF as on the page.
    for (int i = 0; i < code.size(); ++i)
        expected += (i == 3 ? flashVars : code[i].toLatin1()) + "\r\n";
    expected += "<!-- Vexo VOV Ozezeze -->\r\n";
    QCOMPARE(readFile(dir + "/" + page), expected);
}

void PageExportWindowTest::unwritablePlayerShowsAnErrorAndWritesNoPage_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("folder under a regular file") << "blocker/sub/clip.flv";
    QTest::newRow("player name taken by a folder") << "clip.flv";
}

void PageExportWindowTest::unwritablePlayerShowsAnErrorAndWritesNoPage()
{
    QFETCH(QString, output);
    const QString dir = m_dir->path();
    writeFile(dir + "/blocker", "keep");
    // A folder in place of the player's file, so copying the player into the test folder fails.
    QVERIFY(QDir(dir).mkdir(QStringLiteral("player1.swf")));
    m_ui->window->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(dir + "/" + output);

    MessageBoxReader boxes;
    trigger("ForPlayer1");

    // A single Critical box, which must name the player file.
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("player1.swf")),
             qPrintable(boxes.boxes[0].text));
    // Nothing was added: no page after the player failed.
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"blocker", "player1.swf"}));
    // The file standing in the way of the first row's path is left unchanged.
    QCOMPARE(readFile(dir + "/blocker"), QByteArray("keep"));
}

// A full application, because the window and its dialogs are real widgets shown offscreen.
QTEST_MAIN(PageExportWindowTest)
#include "page_export_window_test.moc"
