// "Encode Now !" driven through the real window offscreen, with the real
// engine front, injector and ffmpeg on a clip made by the test.
#include "core/encoding/result_text.h"
#include "core/lang/line_breaks.h"
#include "support/test_clip.h"
#include "support/window_test_support.h"
#include "ui/main_window/main_window.h"
#include "ui/web/html_code_editor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

using namespace vexo;

namespace {

struct Seen
{
    // The box's main text, compared word for word by the tests.
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Every entry appended by Answerer::poll sets this to 1.
    int count = 0;
};

// Polls while the job runs: reads and answers every message box, and lets
// a test act on the console once its text shows a marker.
class Answerer : public QObject
{
public:
    // Polling starts at once, so an Answerer made before encodeNow sees every box and console
    // prompt that shows up while the event loop runs during the job.
    Answerer()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    // Boxes in the order they appeared; each is recorded once, because accepting it hides it
    // before the next tick.
    QList<Seen> boxes;
    // Empty means no console answering; poll clears it after answering, so the answer is sent at
    // most once and an empty marker afterwards shows the prompt was seen.
    QString consoleMarker;
    QString consoleAnswer;
    // One-shot switch: poll turns it off at the moment it closes the console, so a test can check
    // it went back to false.
    bool closeConsoleOnProgress = false;

private:
    // Looks at every top-level widget on each tick: first the progress-triggered console close,
    // then at most one visible message box, then the console prompt.
    void poll()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (closeConsoleOnProgress && qobject_cast<MainWindow *>(w)) {
                auto *progress = w->findChild<QLabel *>(QStringLiteral("LabelProgress"));
                // A non-empty progress label is taken as proof that the job is underway.
                if (progress && !progress->text().isEmpty()) {
                    // Cleared before acting, so the grabs and the close happen only once.
                    closeConsoleOnProgress = false;
                    auto *console = w->findChild<QWidget *>(QStringLiteral("Console"));
                    // For a look by eye at the busy window and its console.
                    w->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/busy_window.png"));
                    console->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/console.png"));
                    // Closing the console while the job runs is what
                    // stopsTheJobWhenTheConsoleIsClosed uses to stop it.
                    console->close();
                }
            }
            // Hidden boxes are skipped, so one that was already accepted is not counted twice.
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                boxes.append({box->text(), box->icon(), 1});
                // Accepting closes the box as if the user confirmed it, which lets the job go on.
                box->accept();
                // Only one box is handled per tick; a box opened behind it is caught on a later
                // tick, 20 ms on.
                return;
            }
            // The console is found by object name and only looked at while it is shown and a
            // marker is pending.
            if (w->objectName() == QLatin1String("Console") && w->isVisible() &&
                !consoleMarker.isEmpty()) {
                auto *out = w->findChild<QPlainTextEdit *>(QStringLiteral("ConsoleOutput"));
                if (out && out->toPlainText().contains(consoleMarker)) {
                    consoleMarker.clear();
                    auto *in = w->findChild<QLineEdit *>(QStringLiteral("ConsoleInput"));
                    in->setText(consoleAnswer);
                    // Return submits the typed answer just as a user would.
                    QTest::keyClick(in, Qt::Key_Return);
                }
            }
        }
    }
    // Owned by the Answerer, so polling ends when a test's Answerer goes out of scope.
    QTimer m_timer;
};

// A small clip, quick to convert.
bool makeSmallClip(const QString &path, int seconds = 2)
{
    // Two seconds by default; the tests that need a job still running while they act pass 30.
    return makeClip(path, seconds, QStringLiteral("160x120"), 10);
}

// The codec of the output's first video or audio stream, as ffprobe names it.
QString firstCodec(const QString &path, const QString &streams)
{
    QProcess probe;
    // Selects one stream, e.g. "v:0" or "a:0", and prints only its codec name with no key or
    // section wrapper.
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-select_streams", streams, "-show_entries", "stream=codec_name",
                 "-of", "default=noprint_wrappers=1:nokey=1", path});
    // If ffprobe fails or takes longer than 30 s, the output read below is empty and the caller's
    // comparison fails.
    probe.waitForFinished(30000);
    // Only the first printed line is kept, trimmed, e.g. "flv1\n" gives "flv1".
    return QString::fromUtf8(probe.readAllStandardOutput())
        .section(QLatin1Char('\n'), 0, 0)
        .trimmed();
}

// The leftmost column holding a pixel that differs from the top-left one,
// among rows [top, bottom).
int firstInkColumn(const QImage &image, int top, int bottom)
{
    // The top-left pixel is taken as the background colour.
    const QRgb ground = image.pixel(0, 0);
    // Columns form the outer loop, so the first hit is the leftmost column with any ink in the
    // band.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            if (image.pixel(x, y) != ground)
                return x;
        }
    }
    // Also returned when the band is empty (top >= bottom) or holds only background.
    return -1;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so signature and content checks on a missing
    // output fail rather than crash.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test slot gets a freshly shown window from init and, through cleanup, must leave the
// private temporary folder empty once that window is gone; m_work holds every clip and output for
// the whole run.
class EncodingJobTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refusesToStartWithBadInput_data();
    void refusesToStartWithBadInput();
    void convertsToFlvWithMetadataAndShowsResult();
    void convertsToEachOutputType_data();
    void convertsToEachOutputType();
    void usesTheEditedCommandLineAlone();
    void pageIsForTheVideoInTheOutputField();
    void reportsAnEngineFailure();
    void keepsAnExistingOutputWhenTheUserSaysNo();
    void stopsTheJobWhenTheConsoleIsClosed();
    void warnsOfAShortenedOutput();

private:
    void setField(const char *name, const QString &text);
    // Used as TMPDIR for the whole run, so everything the window writes to the system temporary
    // folder can be counted here.
    QString tempRoot() const { return m_work.filePath(QStringLiteral("tmp")); }
    QStringList tempEntries() const;

    QTemporaryDir m_work;
    // Made once and shared by tests that only read it; tests needing a longer clip make their own.
    QString m_clip;
    // Replaced in each init and destroyed in each cleanup.
    std::unique_ptr<TestWindow> m_ui;
};

void EncodingJobTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    // The folder has to exist before TMPDIR points at it and before any window is made.
    QVERIFY(QDir().mkpath(tempRoot()));
    // The window's private folder is made inside the system temporary folder.
    qputenv("TMPDIR", QFile::encodeName(tempRoot()));
    // The name holds spaces, double quotes and accented letters, so every job that uses it passes
    // such a path through the command line and the tools.
    m_clip = m_work.filePath(QStringLiteral("my clip \"été\".avi"));
    QVERIFY(makeSmallClip(m_clip));
}

void EncodingJobTest::init()
{
    m_ui = std::make_unique<TestWindow>();
    QVERIFY(m_ui->show());
    // Key clicks and focus checks in the tests need the window to be the active one.
    m_ui->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ui->window));
}

void EncodingJobTest::cleanup()
{
    // The window is destroyed first, so the check below sees the state after it has cleaned up.
    m_ui.reset();
    // Closing the window removes everything it wrote to the temporary folder.
    QCOMPARE(tempEntries(), QStringList());
}

QStringList EncodingJobTest::tempEntries() const
{
    // Hidden entries are counted too, so dot-files left behind would fail cleanup.
    return QDir(tempRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void EncodingJobTest::setField(const char *name, const QString &text)
{
    // A failed QVERIFY here records the failure and returns from this helper only.
    auto *edit = m_ui->window->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY(edit);
    edit->setText(text);
}

void EncodingJobTest::refusesToStartWithBadInput_data()
{
    // Columns: the two path fields, whether both video and audio are on, the expected box text,
    // and the object name of the widget that should end up with focus.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("videoOn");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no input") << ""
                              << "/x.flv" << true << "Please select Imput video first"
                              << "Edit1";
    QTest::newRow("no output") << "/in.avi"
                               << "" << true << "Please select Output video first"
                               << "Edit2";
    // Both fields hold the same string.
    QTest::newRow("same file") << "/in.avi"
                               << "/in.avi" << true
                               << "Imput and Output video can't be the same..\n"
                                  "Please choose a different Output name."
                               << "Edit2";
    // videoOn false turns off both the video and the audio switch.
    QTest::newRow("nothing enabled")
        << "/in.avi"
        << "/out.flv" << false << "You must Enable at least the Video or the Audio"
        << "Edit1";
}

// Each refusal must show exactly one box without an icon, move focus to the field at fault, and
// create nothing in the temporary folder.
void EncodingJobTest::refusesToStartWithBadInput()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, videoOn);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    setField("Edit1", input);
    setField("Edit2", output);
    m_ui->window->findChild<QCheckBox *>(QStringLiteral("CheckVideo"))->setChecked(videoOn);
    // Audio follows the same flag as video, so one row column turns both on or off.
    m_ui->window->findChild<QCheckBox *>(QStringLiteral("CheckAudio"))->setChecked(videoOn);
    Answerer answerer;
    QVERIFY(encodeNow(m_ui->window));
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].text, message);
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(m_ui->window->focusWidget()->objectName(), focus);
    // An empty temporary folder shows that the job never got as far as preparing its files.
    QCOMPARE(tempEntries(), QStringList());
}

void EncodingJobTest::convertsToFlvWithMetadataAndShowsResult()
{
    // The name is long enough that the result line has to shorten it.
    const QString output = m_work.filePath(QStringLiteral("holiday in bretagne.flv"));
    setField("Edit1", m_clip);
    setField("Edit2", output);
    Answerer answerer;
    QVERIFY(encodeNow(m_ui->window));

    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].text, QStringLiteral("Encoding Finished !"));
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Information);
    const QByteArray flv = readAll(output);
    // Every FLV file starts with the three bytes "FLV".
    QVERIFY(flv.startsWith("FLV"));
    // The injector ran: one onMetaData right after the header, with key frames.
    QCOMPARE(flv.mid(13 + 11 + 3, 10), QByteArray("onMetaData"));
    // The key frame index has to sit within the first 4096 bytes, right behind the header.
    QVERIFY(flv.left(4096).contains("keyframes"));
    QVERIFY(flv.left(4096).contains("Vexo VOV Ozezeze"));

    auto *result = m_ui->window->findChild<QLabel *>(QStringLiteral("LabelFinal"));
    // The expected text is built from the output path and the byte count that was actually
    // written.
    QCOMPARE(result->text(),
             ShownLineBreaks(ResultLineText(output, flv.size(), Language::English)));
    // Both lines start at the label's left edge: the break is drawn as one.
    const QImage drawn = result->grab().toImage();
    // The grabbed label is split at half its height, and each half is searched for its leftmost
    // ink.
    const int firstLine = firstInkColumn(drawn, 0, drawn.height() / 2);
    const int secondLine = firstInkColumn(drawn, drawn.height() / 2, drawn.height());
    // Up to one pixel of difference is allowed: e.g. 3 and 4 pass, while -1 for the first line
    // (nothing drawn) fails; the message prints both columns.
    QVERIFY2(firstLine >= 0 && qAbs(secondLine - firstLine) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(firstLine).arg(secondLine)));
    // The 23-character name is shortened to its first 5 and last 10 characters around "...".
    QVERIFY(result->text().startsWith(QStringLiteral("New File : holid...etagne.flv  Size : ")));
    QVERIFY(m_ui->window->findChild<QWidget *>(QStringLiteral("ImagePlay"))->isVisible());
    // The result line opens the new file, even once the field says something else.
    QList<QUrl> opened;
    // The opener is replaced so the click records the URL instead of opening the file, and
    // returning true reports success.
    m_ui->window->setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // Changing the field proves the label keeps the path of the job it reports on.
    setField("Edit2", QStringLiteral("/elsewhere.flv"));
    QTest::mouseClick(result, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(output)});
    QVERIFY(m_ui->window->findChild<QAction *>(QStringLiteral("ForPlayer1"))->isEnabled());
    QVERIFY(m_ui->window->findChild<QAction *>(QStringLiteral("ForPlayer2"))->isEnabled());
    // Idle again.
    QVERIFY(m_ui->window->findChild<QWidget *>(QStringLiteral("Label4"))->isEnabled());
    QVERIFY(!m_ui->window->findChild<QWidget *>(QStringLiteral("Label5"))->isVisible());
    QVERIFY(!m_ui->window->findChild<QWidget *>(QStringLiteral("PanelProgress"))->isVisible());
    // The window is still open here, so its single private folder is still expected; cleanup then
    // requires it to be gone.
    QCOMPARE(QDir(tempRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

void EncodingJobTest::convertsToEachOutputType_data()
{
    // Rows with a video type go through the video list; rows with an empty one switch video off
    // and use the audio list.
    QTest::addColumn<QString>("videoType"); // empty: audio only
    QTest::addColumn<QString>("audioType");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("codec");
    // The last column is ffprobe's name for the codec, which can differ from the type chosen, e.g.
    // FLV gives flv1 and wav gives pcm_s16le.
    QTest::newRow("flv") << "FLV"
                         << ""
                         << ".flv"
                         << "flv1";
    QTest::newRow("mpeg1") << "mpeg1video"
                           << ""
                           << ".mpg"
                           << "mpeg1video";
    QTest::newRow("mpeg2") << "mpeg2video"
                           << ""
                           << ".mpg"
                           << "mpeg2video";
    QTest::newRow("mpeg4") << "mpeg4"
                           << ""
                           << ".avi"
                           << "mpeg4";
    QTest::newRow("msmpeg4v2") << "msmpeg4v2"
                               << ""
                               << ".avi"
                               << "msmpeg4v2";
    QTest::newRow("wmv2") << "wmv2"
                          << ""
                          << ".wmv"
                          << "wmv2";
    QTest::newRow("h264") << "h264"
                          << ""
                          << ".mp4"
                          << "h264";
    QTest::newRow("vp9") << "vp9"
                         << ""
                         << ".webm"
                         << "vp9";
    QTest::newRow("mp2") << ""
                         << "mp2"
                         << ".mp2"
                         << "mp2";
    QTest::newRow("mp3") << ""
                         << "mp3"
                         << ".mp3"
                         << "mp3";
    QTest::newRow("wav") << ""
                         << "wav"
                         << ".wav"
                         << "pcm_s16le";
}

void EncodingJobTest::convertsToEachOutputType()
{
    QFETCH(QString, videoType);
    QFETCH(QString, audioType);
    QFETCH(QString, extension);
    QFETCH(QString, codec);
    setField("Edit1", m_clip);
    setField("Edit2", m_work.filePath(QStringLiteral("each.out")));
    // Chosen as a user does: the type typed into its list, the switch clicked.
    const auto type = [this](const char *combo, const QString &text) {
        // The editable combo's own line edit is cleared with select-all and Backspace and then
        // typed into key by key, so the window reacts to the change as it would to a user.
        auto *edit =
            m_ui->window->findChild<QWidget *>(QLatin1String(combo))->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    };
    if (videoType.isEmpty()) {
        // Clicking the video switch, rather than calling setChecked, goes through the same signals
        // a user triggers.
        QTest::mouseClick(m_ui->window->findChild<QCheckBox *>(QStringLiteral("CheckVideo")),
                          Qt::LeftButton, {}, QPoint(5, 5));
        type("ComboBoxAT", audioType);
    } else {
        type("ComboBoxVT", videoType);
    }
    const QString output = m_work.filePath(QStringLiteral("each") + extension);
    QCOMPARE(m_ui->window->findChild<QLineEdit *>(QStringLiteral("Edit2"))->text(), output);
    // Rows share file names (two .mpg, three .avi) and m_work persists, so an earlier row's file
    // is removed to keep the engine from asking whether to overwrite it.
    QFile::remove(output);
    Answerer answerer;
    QVERIFY(encodeNow(m_ui->window));

    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].text, QStringLiteral("Encoding Finished !"));
    QCOMPARE(firstCodec(output, videoType.isEmpty() ? "a:0" : "v:0"), codec);
    // Only FLV output goes through the injector, and no console is left
    // open: a tool that failed would keep its console up with its reason.
    const QString lastTool =
        QFileInfo(m_ui->window->commandLine().section(QLatin1Char('"'), 1, 1)).fileName();
    QCOMPARE(lastTool, videoType == QLatin1String("FLV") ? QStringLiteral("tagstamp")
                                                         : QStringLiteral("ffmpeg"));
    auto *console = m_ui->window->findChild<QWidget *>(QStringLiteral("Console"));
    // If the console is still up, its text becomes the failure message.
    QVERIFY2(!console->isVisible(),
             qPrintable(console->findChild<QPlainTextEdit *>()->toPlainText()));
}

void EncodingJobTest::usesTheEditedCommandLineAlone()
{
    const QString output = m_work.filePath(QStringLiteral("edited.avi"));
    setField("Edit1", m_clip);
    setField("Edit2", output);
    // With CheckBoxMD off and CheckBoxEdit on, the text in EditLine becomes the only options
    // passed between input and output.
    m_ui->window->findChild<QCheckBox *>(QStringLiteral("CheckBoxMD"))->setChecked(false);
    m_ui->window->findChild<QCheckBox *>(QStringLiteral("CheckBoxEdit"))->setChecked(true);
    setField("EditLine", QStringLiteral("-b 500"));
    Answerer answerer;
    QVERIFY(encodeNow(m_ui->window));

    // The options are stored with a leading space.
    QCOMPARE(m_ui->window->commandOptions(), QStringLiteral(" -b 500"));
    // The engine is expected to run from the window's private temporary folder.
    const QString engine =
        QDir(m_ui->window->tempDir().path().value()).filePath(QStringLiteral("ffmpeg"));
    QCOMPARE(m_ui->window->commandLine(),
             "\"" + engine + "\" -i \"" + m_clip + "\" -b 500 \"" + output + "\"");
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].text, QStringLiteral("Encoding Finished !"));
    // More than 2 bytes shows the engine really wrote the file.
    QVERIFY(QFileInfo(output).size() > 2);
}

void EncodingJobTest::pageIsForTheVideoInTheOutputField()
{
    auto *editor = new HtmlCodeEditor(m_ui->window);
    // Only the second companion slot is given, which is enough for the page action used below.
    m_ui->window->setCompanionWindows(nullptr, editor);
    const QString output = m_work.filePath(QStringLiteral("made.flv"));
    setField("Edit1", m_clip);
    setField("Edit2", output);
    Answerer answerer;
    QVERIFY(encodeNow(m_ui->window));
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].text, QStringLiteral("Encoding Finished !"));

    // A video made earlier, named after the job: its page needs no converting again.
    QDir(m_work.path()).mkdir(QStringLiteral("earlier"));
    QVERIFY(QFile::copy(output, m_work.filePath(QStringLiteral("earlier/old.flv"))));
    auto *edit2 = m_ui->window->findChild<QLineEdit *>(QStringLiteral("Edit2"));
    // Selecting all first makes the typed keys replace the whole field.
    edit2->selectAll();
    QTest::keyClicks(edit2, m_work.filePath(QStringLiteral("earlier/old.flv")));
    m_ui->window->findChild<QAction *>(QStringLiteral("ForPlayer1"))->trigger();

    QCOMPARE(answerer.boxes.size(), 2);
    // The page goes next to the video named in the field, and the folder is reported with a
    // trailing slash.
    QCOMPARE(answerer.boxes[1].text, "HTML Page extracted to " + m_work.filePath("earlier") + "/");
    const QByteArray page = readAll(m_work.filePath(QStringLiteral("earlier/old.htm")));
    // The page refers to the video by its bare file name, which it shares.
    QVERIFY2(page.contains("&&file=old.flv&&"), page.constData());
    QVERIFY(QFileInfo::exists(m_work.filePath(QStringLiteral("earlier/player1.swf"))));
    // No page is written for the video the job made.
    QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("made.htm"))));
}

void EncodingJobTest::reportsAnEngineFailure()
{
    const QString output = m_work.filePath(QStringLiteral("never.flv"));
    // The input does not exist, so the engine ends with an error.
    setField("Edit1", m_work.filePath(QStringLiteral("missing input.avi")));
    setField("Edit2", output);
    Answerer answerer;
    QVERIFY(encodeNow(m_ui->window));

    QCOMPARE(answerer.boxes.size(), 1);
    // The real cause: the tool, how it ended, its first error line.
    const QString text = answerer.boxes[0].text;
    // The box must start with the general line, then a blank line, the tool's name and its exit
    // status, and must also name the input.
    QVERIFY2(text.startsWith(QStringLiteral("Error! Something must be wrong :(\n\nffmpeg failed "
                                            "(exit status 1): ")) &&
                 text.contains(QStringLiteral("missing input.avi")),
             qPrintable(text));
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
    // A failed job leaves no output file, no result line, and the page action disabled.
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(m_ui->window->findChild<QLabel *>(QStringLiteral("LabelFinal"))->text().isEmpty());
    QVERIFY(!m_ui->window->findChild<QAction *>(QStringLiteral("ForPlayer1"))->isEnabled());
    // The console stays open so the user can read why.
    auto *console = m_ui->window->findChild<QWidget *>(QStringLiteral("Console"));
    QVERIFY(console->isVisible());
    QVERIFY(console->findChild<QPlainTextEdit *>()->toPlainText().contains(
        QStringLiteral("missing input.avi")));
}

void EncodingJobTest::keepsAnExistingOutputWhenTheUserSaysNo()
{
    const QString output = m_work.filePath(QStringLiteral("kept.flv"));
    {
        QFile f(output);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious bytes");
    }
    setField("Edit1", m_clip);
    setField("Edit2", output);
    Answerer answerer;
    // The marker is the engine's overwrite prompt as it appears in the console; "n" declines it.
    answerer.consoleMarker = QStringLiteral("Overwrite ? [y/N]");
    answerer.consoleAnswer = QStringLiteral("n");
    QVERIFY(encodeNow(m_ui->window));

    QVERIFY(answerer.consoleMarker.isEmpty()); // the question was asked and answered
    QCOMPARE(answerer.boxes.size(), 1);
    // Declining makes the job end in the error box.
    QVERIFY(answerer.boxes[0].text.startsWith(QStringLiteral("Error! Something must be wrong :(")));
    QCOMPARE(readAll(output), QByteArray("precious bytes"));
    // No hidden file whose name starts with a dot and contains "kept" may be left beside the
    // output.
    QCOMPARE(QDir(m_work.path()).entryList({QStringLiteral(".*kept*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void EncodingJobTest::stopsTheJobWhenTheConsoleIsClosed()
{
    const QString clip = m_work.filePath(QStringLiteral("long.avi"));
    // A 30-second clip paced at real time keeps the job running long enough for the console to be
    // closed mid-way.
    QVERIFY(makeSmallClip(clip, 30));
    const QString output = m_work.filePath(QStringLiteral("stopped.flv"));
    setField("Edit1", clip);
    setField("Edit2", output);
    // Paced at real time, so the job is surely still running when stopped.
    m_ui->window->findChild<QCheckBox *>(QStringLiteral("CheckBoxEdit"))->setChecked(true);
    // "-vf realtime" paces decoding at real time, so the job needs about as long as the clip.
    setField("EditLine", QStringLiteral("-vf realtime"));
    Answerer answerer;
    answerer.closeConsoleOnProgress = true;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(encodeNow(m_ui->window));

    QVERIFY(!answerer.closeConsoleOnProgress); // progress was shown, then the console closed
    // 20 s is well under the 30 s a full real-time run would need.
    QVERIFY2(clock.elapsed() < 20000, "the job went on after its console was closed");
    // Stopped as closing the window stops it: no error box.
    QCOMPARE(answerer.boxes.size(), 0);
    // A stopped job leaves neither the output nor hidden leftovers beside it.
    QVERIFY(!QFileInfo::exists(output));
    QCOMPARE(
        QDir(m_work.path()).entryList({QStringLiteral(".*stopped*")}, QDir::Files | QDir::Hidden),
        QStringList());
    // Label4 enabled again marks the window as idle, as in the FLV test.
    QVERIFY(m_ui->window->findChild<QWidget *>(QStringLiteral("Label4"))->isEnabled());
}

// An input cut short while it is converted, after its length was read: the
// engine converts what is left and ends well, but the result is not whole.
void EncodingJobTest::warnsOfAShortenedOutput()
{
    const QString clip = m_work.filePath(QStringLiteral("cut.avi"));
    QVERIFY(makeSmallClip(clip, 30));
    const QString output = m_work.filePath(QStringLiteral("cut.flv"));
    setField("Edit1", clip);
    setField("Edit2", output);
    // Paced at real time, so that the cut comes while the engine reads.
    m_ui->window->findChild<QCheckBox *>(QStringLiteral("CheckBoxEdit"))->setChecked(true);
    // Scaling plus real-time pacing keeps the engine reading the input for long enough to cut it
    // mid-way.
    setField("EditLine", QStringLiteral("-s 320x240 -vf realtime"));
    bool cut = false;
    // Counts only the ticks after the first percent sign appears.
    int ticksShown = 0;
    QTimer cutter;
    connect(&cutter, &QTimer::timeout, this, [&] {
        // A second after the progress first names a share, the engine is well into the input.
        if (!cut &&
            m_ui->window->findChild<QLabel *>(QStringLiteral("LabelProgress"))
                ->text()
                .contains(QLatin1Char('%')) &&
            ++ticksShown == 50) {
            // The cut happens once: e.g. a 1,000,000-byte clip shrinks to 200,000 bytes; if the
            // resize fails, cut stays false and the test fails below.
            cut = QFile::resize(clip, QFileInfo(clip).size() / 5);
        }
    });
    cutter.start(20);
    Answerer answerer;
    QVERIFY(encodeNow(m_ui->window));
    // Stopped so no further resize can happen after the job.
    cutter.stop();

    QVERIFY(cut);
    QCOMPARE(answerer.boxes.size(), 1);
    // An information icon, not a critical one, since the engine itself ended well.
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Information);
    QVERIFY2(answerer.boxes[0].text.contains(QStringLiteral("shorter than expected")),
             qPrintable(answerer.boxes[0].text));
    // The result line still names the 30-second length read before the cut.
    QVERIFY(m_ui->window->findChild<QLabel *>(QStringLiteral("LabelFinal"))
                ->text()
                .contains(QStringLiteral("of 30.0 s")));
    QVERIFY(QFileInfo(output).size() > 2);
}

// Builds the application and runs each private slot in turn, with init before it and cleanup after
// it.
QTEST_MAIN(EncodingJobTest)
#include "encoding_job_test.moc"
