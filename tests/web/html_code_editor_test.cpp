// The HTML code editor driven as a user does, offscreen, beside the real
// main window whose video size and output path it reads.
#include "core/web/embed_code.h"
#include "support/window_test_support.h"
#include "ui/main_window/main_window.h"
#include "ui/web/html_code_editor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

using namespace vexo;

// Each test builds its own main window and editor in init() and drops them in cleanup(), so edits
// such as a typed title never carry from one test into the next.
class HtmlCodeEditorTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnAPlayerWithMainWindowValues_data();
    void opensOnAPlayerWithMainWindowValues();
    void switchingPlayersResetsFieldsButKeepsTitle();
    void sizeFieldsTakeOnlyFourDigits();
    void deletingEveryDigitFallsBackTo400x300_data();
    void deletingEveryDigitFallsBackTo400x300();
    void codeAreaShowsCodeTextUntilAFieldChanges();
    void copiesTheGeneratedLinesNotTheEdits();
    void savesAPictureOfPlayer2();
    void isAnOrdinaryWindowTheMainWindowCanCover();

private:
    // Finds a control of the editor by its object name, typed as a plain QWidget unless asked
    // otherwise. A missing name stops the whole run with qFatal instead of returning null, so
    // callers use the pointer directly.
    template <typename T = QWidget> T *editorControl(const char *name)
    {
        T *w = m_ui->editor->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no editor control %s", name);
        return w;
    }
    QString lineShown(int line)
    {
        return editorControl<QLabel>(qPrintable(QStringLiteral("Label%1").arg(line)))->text();
    }
    // The main window's own values, which the editor reads.
    void setMainWindowValues(const QString &videoSize, const QString &outputPath);
    // QVERIFY inside this void helper returns from the helper alone; the failure is recorded, but
    // the calling test keeps running.
    void openOnPlayer(int player);
    QStringList fieldTexts();

    // Holds the main window and the editor for one test; reset in cleanup() so each test starts
    // fresh.
    std::unique_ptr<TestWindow> m_ui;
};

void HtmlCodeEditorTest::init()
{
    // Editor::Own gives the test its own editor beside the real main window, and show() must
    // report success before any test runs.
    m_ui = std::make_unique<TestWindow>(TestWindow::Editor::Own);
    QVERIFY(m_ui->show());
}

void HtmlCodeEditorTest::cleanup()
{
    m_ui.reset();
}

void HtmlCodeEditorTest::setMainWindowValues(const QString &videoSize, const QString &outputPath)
{
    // The video size combo box and the output path field are looked up under the main window's
    // "ClientArea", not across the whole window.
    QWidget *client = m_ui->window->findChild<QWidget *>(QStringLiteral("ClientArea"));
    client->findChild<QComboBox *>(QStringLiteral("VideoSize"))->setCurrentText(videoSize);
    client->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(outputPath);
}

void HtmlCodeEditorTest::openOnPlayer(int player)
{
    // The menu always opens on Player 1; Player 2 is then a click away.
    m_ui->window->findChild<QAction *>(QStringLiteral("HTMLCode1"))->trigger();
    QVERIFY(m_ui->editor->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(m_ui->editor));
    QVERIFY(editorControl<QRadioButton>("RadioButton1")->isChecked());
    if (player == 2)
        QTest::mouseClick(editorControl("RadioButton2"), Qt::LeftButton);
}

// The editor's fields in a fixed order (width, height, video file, player file, title), as the
// expected lists in the data rows spell them out.
QStringList HtmlCodeEditorTest::fieldTexts()
{
    QStringList texts;
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"})
        texts << editorControl<QLineEdit>(name)->text();
    return texts;
}

void HtmlCodeEditorTest::opensOnAPlayerWithMainWindowValues_data()
{
    QTest::addColumn<int>("player");
    QTest::addColumn<QString>("videoSize");
    QTest::addColumn<QString>("outputPath");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line3");

    QTest::newRow("player 1, 640x480")
        << 1 << "640x480"
        << "/home/me/out/clip.flv"
        << QStringList{"640", "480", "clip.flv", "player1.swf", "myvideo"} << R"(height="500")";
    QTest::newRow("player 2, 320x240")
        << 2 << "320x240"
        << "/home/me/out/clip.flv"
        << QStringList{"320", "240", "clip.flv", "player2.swf", "myvideo"}
        << R"(<param name="allowFullScreen" value="true" />)";
    QTest::newRow("player 1, original size, no output yet")
        << 1 << "=Original"
        << "" << QStringList{"400", "300", "video.flv", "player1.swf", "myvideo"}
        << R"(height="320")";
}

void HtmlCodeEditorTest::opensOnAPlayerWithMainWindowValues()
{
    QFETCH(int, player);
    QFETCH(QString, videoSize);
    QFETCH(QString, outputPath);
    QFETCH(QStringList, fields);
    QFETCH(QString, line3);
    setMainWindowValues(videoSize, outputPath);
    openOnPlayer(player);

    QCOMPARE(fieldTexts(), fields);
    QCOMPARE(lineShown(3), line3);
    // The editor must mark the requested player's radio button, and only that one.
    QCOMPARE(editorControl<QRadioButton>("RadioButton2")->isChecked(), player == 2);
    // The title and its heading belong to Player 2 alone.
    QCOMPARE(editorControl("Edit5")->isVisible(), player == 2);
    QCOMPARE(editorControl("Label11")->isVisible(), player == 2);
    // The code area stays hidden right after opening, for either player.
    QVERIFY(!editorControl("Memo1")->isVisible());
}

void HtmlCodeEditorTest::switchingPlayersResetsFieldsButKeepsTitle()
{
    setMainWindowValues(QStringLiteral("640x480"), QStringLiteral("/v/clip.flv"));
    openOnPlayer(2);
    auto *title = editorControl<QLineEdit>("Edit5");
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Our \"trip\" & more"));
    QCOMPARE(
        lineShown(4),
        QStringLiteral(
            R"(<param name="FlashVars" value="flv=clip.flv&amp;title=Our "trip" & more&amp;margin=2)"));
    auto *video = editorControl<QLineEdit>("Edit3");
    video->selectAll();
    QTest::keyClicks(video, QStringLiteral("other.flv"));
    // Edit1 has no selection here, so the "1" lands after the existing digits: 640 becomes 6401.
    QTest::keyClicks(editorControl("Edit1"), QStringLiteral("1"));
    QCOMPARE(editorControl<QLineEdit>("Edit1")->text(), QStringLiteral("6401"));
    // Clicking the player already chosen keeps the edits.
    QTest::mouseClick(editorControl("RadioButton2"), Qt::LeftButton);
    QCOMPARE(editorControl<QLineEdit>("Edit3")->text(), QStringLiteral("other.flv"));

    // Leaving Player 2 and coming back reloads width, height and video from the main window,
    // undoing 6401 and other.flv. The title is the one field that survives.
    QTest::mouseClick(editorControl("RadioButton1"), Qt::LeftButton);
    QTest::mouseClick(editorControl("RadioButton2"), Qt::LeftButton);
    QCOMPARE(fieldTexts(),
             (QStringList{"640", "480", "clip.flv", "player2.swf", "Our \"trip\" & more"}));
    // Reopening from the menu starts on Player 1 again, the title still kept.
    openOnPlayer(1);
    QCOMPARE(editorControl<QLineEdit>("Edit5")->text(), QStringLiteral("Our \"trip\" & more"));
}

// End then Backspace leaves "64". Of "a -.x1" only the digit 1 is taken, giving "641". Of "23"
// only the 2 fits before the fourth-digit limit, giving "6412".
void HtmlCodeEditorTest::sizeFieldsTakeOnlyFourDigits()
{
    setMainWindowValues(QStringLiteral("640x480"), QStringLiteral("/v/clip.flv"));
    openOnPlayer(1);
    auto *width = editorControl<QLineEdit>("Edit1");
    width->setFocus();
    width->end(false);
    QTest::keyClick(width, Qt::Key_Backspace);
    QTest::keyClicks(width, QStringLiteral("a -.x1"));
    QCOMPARE(width->text(), QStringLiteral("641"));
    QTest::keyClicks(width, QStringLiteral("23"));
    QCOMPARE(width->text(), QStringLiteral("6412"));

    // The clipboard shortcuts type control characters: discarded too.
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    width->selectAll();
    // With the text selected, Ctrl+X must neither empty the field nor touch the clipboard, and
    // Ctrl+V must not paste the "7".
    QTest::keyClick(width, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(width, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(width->text(), QStringLiteral("6412"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7"));

    QCOMPARE(lineShown(2), QStringLiteral(R"(width="6412")"));
    QCOMPARE(
        lineShown(6),
        QStringLiteral(R"(flashvars="height=500&width=6412&file=clip.flv&searchbar=false"/> )"));
}

void HtmlCodeEditorTest::deletingEveryDigitFallsBackTo400x300_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("width") << "Edit1";
    QTest::newRow("height") << "Edit2";
}

void HtmlCodeEditorTest::deletingEveryDigitFallsBackTo400x300()
{
    QFETCH(QString, field);
    setMainWindowValues(QStringLiteral("640x480"), QStringLiteral("/v/clip.flv"));
    openOnPlayer(1);
    auto *edit = editorControl<QLineEdit>(qPrintable(field));
    edit->setFocus();
    edit->end(false);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(editorControl<QLineEdit>("Edit1")->text(), QStringLiteral("400"));
    QCOMPARE(editorControl<QLineEdit>("Edit2")->text(), QStringLiteral("300"));
    QCOMPARE(lineShown(2), QStringLiteral(R"(width="400")"));
    QCOMPARE(lineShown(3), QStringLiteral(R"(height="320")"));
    QCOMPARE(
        lineShown(6),
        QStringLiteral(R"(flashvars="height=320&width=400&file=clip.flv&searchbar=false"/> )"));
}

void HtmlCodeEditorTest::codeAreaShowsCodeTextUntilAFieldChanges()
{
    setMainWindowValues(QStringLiteral("640x480"), QStringLiteral("/v/clip.flv"));
    openOnPlayer(2);
    auto *memo = editorControl<QPlainTextEdit>("Memo1");
    // A click on Label12 opens the code area. This test clicks at (200, 40) and later at (10, 10),
    // and both clicks open it.
    QTest::mouseClick(editorControl("Label12"), Qt::LeftButton, {}, QPoint(200, 40));
    QVERIFY(memo->isVisible());
    QVERIFY(memo->toPlainText().startsWith(
        QStringLiteral(R"(<object type="application/x-shockwave-flash" data="player2.swf")")));
    // The code area doubles each separating ampersand ("&&amp;"), where the label for that line
    // shows it once.
    QVERIFY(memo->toPlainText().contains(QStringLiteral("flv=clip.flv&&amp;title=myvideo")));

    // Any change to a field hides the code area again.
    QTest::keyClicks(editorControl("Edit5"), QStringLiteral("!"));
    QVERIFY(!memo->isVisible());

    // Closing hides the window and the code text; reopening keeps it hidden.
    QTest::mouseClick(editorControl("Label12"), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(memo->isVisible());
    m_ui->editor->close();
    QVERIFY(!m_ui->editor->isVisible());
    openOnPlayer(1);
    QVERIFY(!memo->isVisible());
}

void HtmlCodeEditorTest::copiesTheGeneratedLinesNotTheEdits()
{
    setMainWindowValues(QStringLiteral("640x480"), QStringLiteral("/home/me/clip.flv"));
    openOnPlayer(1);
    auto *memo = editorControl<QPlainTextEdit>("Memo1");
    // With Player 1 the code area can be opened and then freely edited, as the next check shows.
    QTest::mouseClick(editorControl("Label12"), Qt::LeftButton, {}, QPoint(100, 50));
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("my own edit"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("my own edit"));

    auto *button = editorControl<QLabel>("Panel1");
    // Panel1, a QLabel, acts as the copy button. While pressed its background is (49, 156, 255).
    // Release restores (217, 217, 255) and triggers the copy.
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(button->palette().color(QPalette::Window), QColor(49, 156, 255));
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(button->palette().color(QPalette::Window), QColor(217, 217, 255));

    // The copied text ends each line with CRLF and doubles the ampersands inside flashvars. It is
    // built from the fields, so the typed "my own edit" is not part of it.
    const QString expected = QStringLiteral("<embed src=\"player1.swf\"\r\n"
                                            "width=\"640\"\r\n"
                                            "height=\"500\"\r\n"
                                            "allowscriptaccess=\"always\"\r\n"
                                            "allowfullscreen=\"true\"\r\n"
                                            "flashvars=\"height=500&&width=640&&file=clip.flv"
                                            "&&searchbar=false\"/> \r\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QVERIFY(memo->isVisible());
    // After copying, the code area shows the generated text again in place of the user's edit.
    QVERIFY(memo->toPlainText().contains(QStringLiteral("&&width=640")));
    // The label shows one ampersand where the copied text holds two.
    QVERIFY(lineShown(6).contains(QStringLiteral("&width=640")));
    QVERIFY(!lineShown(6).contains(QStringLiteral("&&")));
}

void HtmlCodeEditorTest::savesAPictureOfPlayer2()
{
    setMainWindowValues(QStringLiteral("640x480"), QStringLiteral("/home/me/clip.flv"));
    openOnPlayer(2);
    // The size is checked before the picture is saved, so the saved picture always shows the
    // Player 2 layout at 478 by 194.
    QCOMPARE(m_ui->editor->size(), QSize(478, 194));
    QVERIFY(m_ui->editor->grab().save(QStringLiteral(VEXO_EDITOR_PICTURE_PATH)));
}

void HtmlCodeEditorTest::isAnOrdinaryWindowTheMainWindowCanCover()
{
    openOnPlayer(1);
    // Not a tool window, which desktops keep above the main window, nor
    // one asked to stay on top.
    QCOMPARE(m_ui->editor->windowType(), Qt::Window);
    QCOMPARE(m_ui->editor->windowHandle()->type(), Qt::Window);
    QVERIFY(!(m_ui->editor->windowFlags() & Qt::WindowStaysOnTopHint));

    // Typing goes where the user brought the main window forward.
    m_ui->window->raise();
    m_ui->window->activateWindow();
    // Activation is asynchronous on most window systems, so QTRY_COMPARE polls until the main
    // window becomes the active window.
    QTRY_COMPARE(QApplication::activeWindow(), m_ui->window);
    auto *edit1 = m_ui->window->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    edit1->setFocus();
    // The keys go to whichever widget has focus. They land in the main window's Edit1 only if the
    // editor has not taken focus back.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("clip"));
    QCOMPARE(edit1->text(), QStringLiteral("clip"));
    QVERIFY(m_ui->editor->isVisible());
}

// QTEST_MAIN creates the application and runs each private slot, with init() and cleanup() around
// every test. The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(HtmlCodeEditorTest)
#include "html_code_editor_test.moc"
