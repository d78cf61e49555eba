// The HTML5 page through the real main window offscreen: its menu entry and
// the editor's code in both languages, what it says for videos browsers
// cannot play, the question before a file is replaced, and the page and
// poster written with the real engine for the name in the output field.
#include "core/web/embed_code.h"
#include "core/web/html5_page.h"
#include "support/window_test_support.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vexo;

namespace {

// Returns an empty array when the file cannot be opened, so a page or poster that was never
// written compares equal to an empty QByteArray.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QIODevice::WriteOnly truncates an existing file, so a test can plant its own page or poster and
// later see whether it was replaced.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Makes a real clip of 3 seconds at 10 frames per second, which is 30 frames, at 320x240 to match
// the size chosen in init. The result is true only when ffmpeg exits with 0, so an ffmpeg that
// cannot start or crashes fails the caller's QVERIFY.
bool makeVideo(const QString &path)
{
    return QProcess::execute("ffmpeg",
                             {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi",
                              "-i", "testsrc2=size=320x240:rate=10:duration=3", "-c:v", "libx264",
                              "-pix_fmt", "yuv420p", path}) == 0;
}

// Answers every message box while it lives: a question with `answer`, any
// other box with OK; records their texts in order.
class BoxAnswerer : public QObject
{
public:
    // Polls on a timer instead of waiting for a signal because QMessageBox::exec blocks the test
    // in its own event loop, and timers still fire inside that nested loop. The answerer must
    // therefore exist before the action that shows the box is triggered.
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Yes) : m_answer(answer)
    {
        m_timer.setInterval(20);
        // Each tick scans every top-level widget. Clicking a button closes the box, so it is no
        // longer visible on the next tick and is recorded only once.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box || !box->isVisible())
                    continue;
                // texts and icons are appended together, so index i of each list describes the
                // same box.
                texts << box->text();
                icons << box->icon();
                // A Yes button is what marks a box as a question. Only questions get m_answer;
                // with m_answer set to No, the question must also offer a No button.
                QAbstractButton *yes = box->button(QMessageBox::Yes);
                (yes ? box->button(m_answer) : box->button(QMessageBox::Ok))->click();
            }
        });
        m_timer.start();
    }
    // The boxes' texts in the order they appeared. The tests compare the whole list, so an extra
    // or missing box fails.
    QStringList texts;
    QList<QMessageBox::Icon> icons;

private:
    // Used only for boxes that have a Yes button; every other box gets OK.
    QMessageBox::StandardButton m_answer;
    // A member, so it stops when the answerer leaves scope at the end of the test function.
    QTimer m_timer;
};

} // namespace

// Each data row gets a fresh offscreen window and a fresh temporary folder from init, and loses
// them in cleanup.
class Html5PageWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entryAndEditorCodeInBothLanguages_data();
    void entryAndEditorCodeInBothLanguages();
    void saysWhyNoPageIsWritten_data();
    void saysWhyNoPageIsWritten();
    void writesPageAndPosterForTheOutputField_data();
    void writesPageAndPosterForTheOutputField();
    void asksBeforeReplacingEachFile_data();
    void asksBeforeReplacingEachFile();

private:
    QAction *pageItem() const;
    void setOutput(const QString &path);
    void typeTitle(const QString &title);

    std::unique_ptr<TestWindow> m_ui;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void Html5PageWindowTest::init()
{
    // Every test row writes its video, page and poster here, so leftover files can be counted by
    // listing this folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_ui = std::make_unique<TestWindow>(TestWindow::Editor::Own);
    // The expected code below is built with "320x240", so the window's size must match it or the
    // compared code differs.
    m_ui->window->findChild<QComboBox *>(QStringLiteral("VideoSize"))
        ->setCurrentText(QStringLiteral("320x240"));
    // The window must be shown before the visibility checks on the editor's fields can mean
    // anything.
    QVERIFY(m_ui->show());
    // The page items stand for a finished job here.
    for (const char *item : {"ForPlayer1", "ForPlayer2", "ForHTML5"})
        m_ui->window->findChild<QAction *>(QLatin1String(item))->setEnabled(true);
}

void Html5PageWindowTest::cleanup()
{
    // The window is destroyed before the folder that the tests wrote into.
    m_ui.reset();
    m_dir.reset();
}

// Looked up by object name each time. Its caption, menu position and enabled state are what the
// tests check.
QAction *Html5PageWindowTest::pageItem() const
{
    return m_ui->window->findChild<QAction *>(QStringLiteral("ForHTML5"));
}

// Sets the output field Edit2 directly. The page and poster names all derive from this text, and
// an empty path leaves the field empty for the "no name" case.
void Html5PageWindowTest::setOutput(const QString &path)
{
    m_ui->window->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(path);
}

// Types the title one key at a time so the editor reacts as it does to a user, not to a setText.
void Html5PageWindowTest::typeTitle(const QString &title)
{
    auto *field = m_ui->editor->findChild<QLineEdit *>(QStringLiteral("Edit5"));
    // The field must be showing; after the editor's third choice is clicked, the title is still
    // expected to be there.
    QVERIFY(field->isVisible());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    // Each character goes in as the text of a Key_unknown event, which also carries accented
    // letters and symbols that have no key code of their own.
    for (const QChar c : title)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Confirms that every character arrived, including the accents and the & < > in the
    // French-looking title.
    QCOMPARE(field->text(), title);
}

// One row per language: the menu caption and the poster heading that the editor shows in that
// language.
void Html5PageWindowTest::entryAndEditorCodeInBothLanguages_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("posterHeading");
    QTest::newRow("English") << Language::English << "For HTML5 (MP4, WebM)"
                             << "Poster:";
    QTest::newRow("French") << Language::French << "Pour HTML5 (MP4, WebM)"
                            << "Affiche:";
}

void Html5PageWindowTest::entryAndEditorCodeInBothLanguages()
{
    QFETCH(Language, language);
    QFETCH(QString, entry);
    QFETCH(QString, posterHeading);
    // The language is switched at run time, and the captions read below must follow it.
    m_ui->window->model().setLanguage(language);
    // The caption as shown, without the underline mark of its Alt key.
    QCOMPARE(pageItem()->text().remove(QLatin1Char('&')), entry);
    // Third in its submenu, after the two Flash pages.
    QCOMPARE(m_ui->window->findChild<QMenu *>(QStringLiteral("HTMLPage1"))
                 ->actions()
                 .indexOf(pageItem()),
             2);

    // A name with spaces and accents. The file is not created, because only the name reaches the
    // code here.
    const QString video = m_dir->filePath(QStringLiteral("mon clip été.mp4"));
    setOutput(video);
    // Opens the code editor from its own menu entry.
    m_ui->window->findChild<QAction *>(QStringLiteral("HTMLCode1"))->trigger();
    // The editor's third choice, which the expected code below builds with EmbedPlayer::Html5.
    QTest::mouseClick(m_ui->editor->findChild<QRadioButton *>(QStringLiteral("RadioButton3")),
                      Qt::LeftButton);
    // The & and angle brackets check that the caption is escaped as HTML.
    typeTitle(QStringLiteral("Été & <amis>"));
    // Label13 holds the poster heading, which must show while the choice is HTML5; Label10 must
    // stay hidden.
    auto *poster = m_ui->editor->findChild<QLabel *>(QStringLiteral("Label13"));
    QVERIFY(poster->isVisible());
    QCOMPARE(poster->text(), posterHeading);
    QVERIFY(!m_ui->editor->findChild<QLabel *>(QStringLiteral("Label10"))->isVisible());

    // The editor offers the code the page carries, and copies it.
    EmbedCodeEditor expected;
    // The expected code comes from the core editor with the same title, player, size and video, so
    // the markup is not written out by hand here.
    expected.setField(EmbedField::Title, QStringLiteral("Été & <amis>"));
    expected.choosePlayer(EmbedPlayer::Html5, QStringLiteral("320x240"), video);
    // Panel1 is a label that acts as the copy button. The click at (5, 5) lands inside it.
    auto *copy = m_ui->editor->findChild<QLabel *>(QStringLiteral("Panel1"));
    QTest::mouseClick(copy, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(QGuiApplication::clipboard()->text(), expected.codeText());
    // Worked example: "mon clip été.mp4" gives src "mon%20clip%20%C3%A9t%C3%A9.mp4", with each
    // space as %20 and each é as its UTF-8 bytes C3 A9. The poster name is the base name plus
    // "-poster.jpg".
    QVERIFY(expected.codeText().contains(
        QStringLiteral(" poster=\"mon%20clip%20%C3%A9t%C3%A9-poster.jpg\" "
                       "src=\"mon%20clip%20%C3%A9t%C3%A9.mp4\">")));
    // Label5 shows the caption line with & < > turned into &amp; &lt; &gt;.
    QCOMPARE(m_ui->editor->findChild<QLabel *>(QStringLiteral("Label5"))->text(),
             QStringLiteral("<figcaption>Été &amp; &lt;amis&gt;</figcaption>"));
    // Saves a picture of the editor into the build folder, one file per language, named after the
    // language's code.
    m_ui->editor->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/html5_editor_") +
                              LanguageRowOf(language).code + ".png");
}

void Html5PageWindowTest::saysWhyNoPageIsWritten_data()
{
    // Paths are relative to the test folder; an empty output leaves the output field empty.
    QTest::addColumn<QString>("output"); // under the test folder, or empty
    QTest::addColumn<QString>("made");   // what is there: "file", "folder" or nothing
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("message"); // %1: the output path
    QTest::addColumn<int>("icon");
    // Only the extension decides here: the file holds five bytes of text, yet the FLV message
    // comes before any reading.
    QTest::newRow("FLV") << "clip.flv"
                         << "file" << Language::English
                         << "Browsers no longer play FLV video.\nConvert the video with the type "
                            "\"h264\" (or the preset \"HTML5 MP4 720p\"), then write the HTML5 "
                            "page."
                         << int(QMessageBox::NoIcon);
    QTest::newRow("FLV in French")
        << "clip.flv"
        << "file" << Language::French
        << "Les navigateurs ne lisent plus la vidéo FLV.\nConvertissez la vidéo avec le type « "
           "h264 » (ou le préréglage « HTML5 MP4 720p »), puis écrivez la page HTML5."
        << int(QMessageBox::NoIcon);
    // This message names the file alone, not its full path, and has no %1, so arg() leaves it as
    // written.
    QTest::newRow("AVI") << "clip.avi"
                         << "file" << Language::English
                         << "Browsers cannot play clip.avi.\nConvert the video with the type "
                            "\"h264\" or \"vp9\", then write the HTML5 page."
                         << int(QMessageBox::NoIcon);
    QTest::newRow("no name") << ""
                             << "" << Language::English << "Please select Output video first"
                             << int(QMessageBox::NoIcon);
    // Nothing is created, so the path named in the output field does not exist; this box is
    // Critical, unlike the format messages.
    QTest::newRow("no such video")
        << "gone.webm"
        << "" << Language::English << "The file %1 does not exist" << int(QMessageBox::Critical);
    // A folder whose name ends in .mp4, so the extension passes but the path is not a readable
    // file.
    QTest::newRow("a folder") << "folder.mp4"
                              << "folder" << Language::English
                              << "%1 is not a regular file: it cannot be read"
                              << int(QMessageBox::Critical);
}

void Html5PageWindowTest::saysWhyNoPageIsWritten()
{
    QFETCH(QString, output);
    QFETCH(QString, made);
    QFETCH(Language, language);
    QFETCH(QString, message);
    QFETCH(int, icon);
    m_ui->window->model().setLanguage(language);
    // An empty name stays an empty path instead of becoming the test folder's own path.
    const QString path = output.isEmpty() ? QString() : m_dir->filePath(output);
    // Only "file" and "folder" create something; any other value leaves the path absent.
    if (made == "file")
        writeFile(path, "video");
    else if (made == "folder")
        QVERIFY(QDir().mkpath(path));
    setOutput(path);
    // Made before the trigger, because the trigger blocks until the box is answered.
    BoxAnswerer boxes;
    pageItem()->trigger();
    // Exactly one box, with %1 replaced by the full path where the message has one.
    QCOMPARE(boxes.texts, QStringList{message.arg(path)});
    // constFirst needs the single box that the line above already confirmed.
    QCOMPARE(int(boxes.icons.constFirst()), icon);
    // In every refused case no .html page and no .jpg poster appear.
    QVERIFY(QDir(m_dir->path()).entryList({"*.html", "*.jpg"}, QDir::Files).isEmpty());
    // A refusal starts no job, so the entry stays available.
    QVERIFY(pageItem()->isEnabled());
}

void Html5PageWindowTest::writesPageAndPosterForTheOutputField_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("message");
    // The done message ends with the folder that holds the page, appended in the test.
    QTest::newRow("English") << Language::English << "HTML Page extracted to ";
    QTest::newRow("French") << Language::French << "Page HTML extraite sous ";
}

void Html5PageWindowTest::writesPageAndPosterForTheOutputField()
{
    QFETCH(Language, language);
    QFETCH(QString, message);
    m_ui->window->model().setLanguage(language);
    // The #, & and accent in the name test how the page refers to the video and poster.
    const QString video = m_dir->filePath(QStringLiteral("vidéo #1 & co.mp4"));
    // A real clip is needed because the engine reads it to make the poster.
    QVERIFY(makeVideo(video));
    setOutput(video);
    m_ui->window->findChild<QAction *>(QStringLiteral("HTMLCode1"))->trigger();
    QTest::mouseClick(m_ui->editor->findChild<QRadioButton *>(QStringLiteral("RadioButton3")),
                      Qt::LeftButton);
    typeTitle(QStringLiteral("Mon été"));

    BoxAnswerer boxes;
    pageItem()->trigger();
    // The engine works while the window goes on; the entry waits for it.
    QVERIFY(!pageItem()->isEnabled());
    // Waits up to 60 seconds for the done message, which arrives after the engine finishes.
    QVERIFY(QTest::qWaitFor([&boxes] { return !boxes.texts.isEmpty(); }, 60000));
    // The folder is the test folder with one trailing slash.
    QCOMPARE(boxes.texts, QStringList{message + m_dir->path() + "/"});
    // Finishing the job enables the entry again.
    QVERIFY(pageItem()->isEnabled());

    EmbedCodeEditor expected;
    expected.setField(EmbedField::Title, QStringLiteral("Mon été"));
    expected.choosePlayer(EmbedPlayer::Html5, QStringLiteral("320x240"), video);
    // The page must be exactly Html5PageText applied to the editor's code, the typed title and the
    // language.
    QCOMPARE(readFile(Html5PageFileName(video)),
             Html5PageText(expected.codeText(), QStringLiteral("Mon été"), language));
    // Only the first bytes are compared, because the encoded picture itself varies.
    QVERIFY(readFile(PosterNameFor(video)).startsWith("\xFF\xD8\xFF"));
    // Three files are expected: the video, the page and the poster. Hidden files are counted too,
    // so a leftover temporary file would fail the count.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void Html5PageWindowTest::asksBeforeReplacingEachFile_data()
{
    QTest::addColumn<bool>("pageThere");
    QTest::addColumn<bool>("posterThere");
    QTest::addColumn<bool>("yes");
    // Questions are asked page first, then poster, and only about files that already exist.
    QTest::addColumn<QStringList>("questions"); // the files asked about, in order
    // Only the page exists and the answer is No: one question, then nothing is written.
    QTest::newRow("page, no") << true << false << false << QStringList{"clip.html"};
    QTest::newRow("poster, no") << false << true << false << QStringList{"clip-poster.jpg"};
    // Both exist and the answer is Yes: two questions, then the done message, for three boxes in
    // all.
    QTest::newRow("both, yes") << true << true << true
                               << QStringList{"clip.html", "clip-poster.jpg"};
}

void Html5PageWindowTest::asksBeforeReplacingEachFile()
{
    QFETCH(bool, pageThere);
    QFETCH(bool, posterThere);
    QFETCH(bool, yes);
    QFETCH(QStringList, questions);
    // "clip.mp4" gives the page "clip.html" and the poster "clip-poster.jpg", the names used in
    // the questions.
    const QString video = m_dir->filePath(QStringLiteral("clip.mp4"));
    // The real clip is made first, because a Yes answer leads the engine to read it.
    QVERIFY(makeVideo(video));
    if (pageThere)
        writeFile(Html5PageFileName(video), "my own page");
    if (posterThere)
        writeFile(PosterNameFor(video), "my own picture");
    setOutput(video);

    // The answer applies only to the replace questions; the done message still gets OK.
    BoxAnswerer boxes(yes ? QMessageBox::Yes : QMessageBox::No);
    pageItem()->trigger();
    // With Yes, the wait ends once one box beyond the questions, the done message, has appeared.
    if (yes)
        QVERIFY(QTest::qWaitFor([&] { return boxes.texts.size() > questions.size(); }, 60000));
    QStringList asked;
    for (const QString &file : questions)
        asked << file + " already exists.\nDo you want to replace it?";
    QCOMPARE(boxes.texts.mid(0, questions.size()), asked);
    // The first question carries the warning icon.
    QCOMPARE(boxes.icons.constFirst(), QMessageBox::Warning);
    if (yes) {
        // Exactly one box after the questions: no further question or error.
        QCOMPARE(boxes.texts.size(), questions.size() + 1);
        // The planted text was replaced by a full page, which starts with the doctype.
        QVERIFY(readFile(Html5PageFileName(video)).startsWith("<!DOCTYPE html>"));
        QVERIFY(readFile(PosterNameFor(video)).startsWith("\xFF\xD8\xFF"));
    } else {
        // A "No" stops before anything is written.
        QCOMPARE(boxes.texts.size(), 1);
        // A file that was not planted is still absent, because readFile gives an empty array for
        // it.
        QCOMPARE(readFile(Html5PageFileName(video)),
                 pageThere ? QByteArray("my own page") : QByteArray());
        QCOMPARE(readFile(PosterNameFor(video)),
                 posterThere ? QByteArray("my own picture") : QByteArray());
    }
}

QTEST_MAIN(Html5PageWindowTest)
#include "html5_page_window_test.moc"
