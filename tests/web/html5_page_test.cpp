// The HTML5 page without widgets: which videos it is for, its file names, its
// text, what the prober's answer gives, and the export itself with the real
// engine and ffmpeg on clips made by the test.
#include "core/temp/private_folder.h"
#include "core/web/embed_code.h"
#include "core/web/html5_export.h"
#include "core/web/html5_page.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace vexo;

namespace {

// Asks ffmpeg for a 4-second clip of the testsrc2 pattern at 10 frames a second, with a 440 Hz
// tone, encoded with the given codec arguments; -y overwrites the file. It is true only when
// ffmpeg exits with code 0.
bool makeClip(const QString &path, const QStringList &codecs, const QString &size = "320x240")
{
    return QProcess::execute(
               "ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f",
                                     "lavfi", "-i", "testsrc2=size=" + size + ":rate=10:duration=4",
                                     "-f", "lavfi", "-i", "sine=frequency=440:duration=4"} +
                             codecs + QStringList{"-shortest", path}) == 0;
}

// A file that cannot be opened reads as an empty array, which no expected page or JPEG header
// matches.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The picture, small and grey, decoded by ffmpeg: from an image, or the video's frame at `at`.
QByteArray greyPixels(const QString &path, const QString &at = {})
{
    // With -ss before -i, ffmpeg seeks the input before decoding. One frame is scaled to 64x48 and
    // written to stdout as one grey byte per pixel, 3072 bytes in all.
    QStringList args{"-v", "error", "-nostdin"};
    if (!at.isEmpty())
        args << "-ss" << at;
    args << "-i" << path << "-frames:v"
         << "1"
         << "-vf"
         << "scale=64:48"
         << "-f"
         << "rawvideo"
         << "-pix_fmt"
         << "gray"
         << "-";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    // Waits at most 30 seconds; whatever was written by then is returned, possibly nothing.
    ffmpeg.waitForFinished(30000);
    return ffmpeg.readAllStandardOutput();
}

// Mean absolute difference per pixel, from 0 to 255. Sizes that differ or an empty array give 1e9,
// so a failed decode never counts as the closer picture.
double difference(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size() || a.isEmpty())
        return 1e9;
    double sum = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        sum += qAbs(int(quint8(a[i])) - int(quint8(b[i])));
    return sum / double(a.size());
}

} // namespace

// m_dir is the test's root folder. m_tempDir is a PrivateFolder at its "tmp" subfolder and is
// handed to every exporter.
class Html5PageTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tellsWhichVideosBrowsersPlay_data();
    void tellsWhichVideosBrowsersPlay();
    void namesThePageAndPosterAfterTheVideo_data();
    void namesThePageAndPosterAfterTheVideo();
    void readsTheProbersAnswer_data();
    void readsTheProbersAnswer();
    void writesAStandaloneUtf8Page();
    void writesPosterAndPageBesideTheVideo_data();
    void writesPosterAndPageBesideTheVideo();
    void reportsWhatCannotBeShown_data();
    void reportsWhatCannotBeShown();

private:
    std::optional<Html5PageResult> exportPage(const QString &video, const QString &title);

    QTemporaryDir m_dir;
    // m_dir is declared first, so it exists when this path is built; the folder itself is created
    // in initTestCase.
    PrivateFolder m_tempDir{m_dir.filePath("tmp")};
};

void Html5PageTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.filePath("tmp")));
}

void Html5PageTest::tellsWhichVideosBrowsersPlay_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<int>("playable");
    QTest::addColumn<QString>("english"); // why not, empty when playable
    // The third column is the English reason the video cannot be played, empty for playable ones.
    QTest::newRow("mp4") << "/v/clip.mp4" << int(BrowserPlayable::Yes) << "";
    QTest::newRow("webm in capitals") << "/v/CLIP.WEBM" << int(BrowserPlayable::Yes) << "";
    QTest::newRow("flv") << "/v/clip.flv" << int(BrowserPlayable::Flv)
                         << "Browsers no longer play FLV video.\nConvert the video with the type "
                            "\"h264\" (or the preset \"HTML5 MP4 720p\"), then write the HTML5 "
                            "page.";
    QTest::newRow("avi") << "/v/clip.avi" << int(BrowserPlayable::Other)
                         << "Browsers cannot play clip.avi.\nConvert the video with the type "
                            "\"h264\" or \"vp9\", then write the HTML5 page.";
    // Only the file name's extension counts, so the dot in the folder leaves "clip" with no
    // extension.
    QTest::newRow("a dot in the folder only")
        << "/v/my.mp4/clip" << int(BrowserPlayable::Other)
        << "Browsers cannot play clip.\nConvert the video with the type \"h264\" or \"vp9\", then "
           "write the HTML5 page.";
}

void Html5PageTest::tellsWhichVideosBrowsersPlay()
{
    QFETCH(QString, video);
    QFETCH(int, playable);
    QFETCH(QString, english);
    QCOMPARE(int(BrowserPlayableType(video)), playable);
    const UserText why = UnplayableVideoMessage(video);
    QCOMPARE(why.isEmpty() ? QString() : why.text(Language::English), english);
    // The French and English texts are empty together, for playable videos only.
    QCOMPARE(why.isEmpty(), why.text(Language::French).isEmpty());
    if (playable == int(BrowserPlayable::Flv))
        QVERIFY(why.text(Language::French)
                    .startsWith(QString::fromUtf8("Les navigateurs ne lisent plus")));
}

// The page swaps the name's last suffix for .html, and the poster adds -poster.jpg in its place; a
// name without a suffix gets each one appended.
void Html5PageTest::namesThePageAndPosterAfterTheVideo_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("poster");
    QTest::newRow("plain") << "/v/clip.mp4"
                           << "/v/clip.html"
                           << "/v/clip-poster.jpg";
    QTest::newRow("several dots") << "/v/a.b.webm"
                                  << "/v/a.b.html"
                                  << "/v/a.b-poster.jpg";
    QTest::newRow("dot in a folder") << "/my.dir/clip"
                                     << "/my.dir/clip.html"
                                     << "/my.dir/clip-poster.jpg";
}

void Html5PageTest::namesThePageAndPosterAfterTheVideo()
{
    QFETCH(QString, video);
    QFETCH(QString, page);
    QFETCH(QString, poster);
    QCOMPARE(Html5PageFileName(video), page);
    QCOMPARE(PosterNameFor(video), poster);
}

// The answer is key=value lines. The size shown applies the pixel shape to the width, and the
// offset is a tenth of the duration with three decimals.
void Html5PageTest::readsTheProbersAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("size"); // empty: no picture
    QTest::addColumn<QString>("offset");
    QTest::newRow("square pixels") << "width=1280\nheight=720\nsample_aspect_ratio=1:1\n"
                                      "duration=12.500000\n"
                                   << "1280x720"
                                   << "1.250";
    // 720 × 16/11 ≈ 1047.3 is shown as 1048, and a duration of 4.0 gives an offset of 0.400.
    QTest::newRow("wide pixels shown wide") << "width=720\nheight=576\nsample_aspect_ratio=16:11\n"
                                               "duration=4.0\n"
                                            << "1048x576"
                                            << "0.400";
    // With unknown shape and duration, 321x241 comes out as 322x240 and the offset as 0.000.
    QTest::newRow("unknown shape and length") << "width=321\nheight=241\nsample_aspect_ratio=N/A\n"
                                                 "duration=N/A\n"
                                              << "322x240"
                                              << "0.000";
    // Without width and height there is no picture, so no facts are returned.
    QTest::newRow("no video stream") << "duration=3.0\n"
                                     << ""
                                     << "";
    QTest::newRow("nothing") << ""
                             << ""
                             << "";
}

void Html5PageTest::readsTheProbersAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QString, size);
    QFETCH(QString, offset);
    const std::optional<VideoFacts> facts = ParseVideoFacts(answer);
    QCOMPARE(facts.has_value(), !size.isEmpty());
    if (facts) {
        QCOMPARE(SizeText(*facts), size);
        QCOMPARE(PosterOffset(*facts), offset);
    }
}

void Html5PageTest::writesAStandaloneUtf8Page()
{
    EmbedCodeEditor editor;
    editor.setField(EmbedField::Title, QString::fromUtf8("Été <à> Paris & Co"));
    // The title is set before the player is chosen and survives that choice, so the code holds it.
    editor.choosePlayer(EmbedPlayer::Html5, "640x360", "/v/été.mp4");
    const QByteArray page =
        Html5PageText(editor.codeText(), editor.field(EmbedField::Title), Language::French);
    const QByteArray crlf = "\r\n";
    // The French language sets lang="fr", and every line ends in CR LF.
    QVERIFY(page.startsWith("<!DOCTYPE html>\r\n<html lang=\"fr\">\r\n<head>\r\n"
                            "<meta charset=\"utf-8\">\r\n"));
    QVERIFY(page.contains(crlf + "<title>" +
                          QString::fromUtf8("Été &lt;à&gt; Paris &amp; Co").toUtf8() + "</title>" +
                          crlf));
    // The body is the editor's code as it offers it, line for line.
    QVERIFY(page.contains("<body>" + crlf + editor.codeText().toUtf8() +
                          "<!-- Vexo VOV Ozezeze -->" + crlf + "</body>" + crlf + "</html>" +
                          crlf));
    QVERIFY(page.contains("src=\"%C3%A9t%C3%A9.mp4\""));
    // There are no blank lines, and every line feed comes with a carriage return.
    QVERIFY(!page.contains("\n\n") && page.count('\n') == page.count('\r'));
    // Even with empty code and title a page is made, here with lang="en".
    QVERIFY(Html5PageText({}, {}, Language::English).contains("<html lang=\"en\">"));
}

// Connects to finished before start, so a result given during start itself is caught, and waits
// only when none has come yet. Events are processed for up to 120 seconds; on timeout the result
// is nullopt.
std::optional<Html5PageResult> Html5PageTest::exportPage(const QString &video, const QString &title)
{
    Html5PageExport exporter(m_tempDir);
    std::optional<Html5PageResult> result;
    connect(&exporter, &Html5PageExport::finished, this,
            [&result](const Html5PageResult &r) { result = r; });
    exporter.start({video, title, Language::English});
    if (!result && !QTest::qWaitFor([&result] { return result.has_value(); }, 120000))
        return std::nullopt;
    return result;
}

void Html5PageTest::writesPosterAndPageBesideTheVideo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("codecs");
    QTest::newRow("mp4") << "clip.mp4" << QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p"};
    QTest::newRow("webm, blanks, accents, # ? &")
        << QString::fromUtf8("mon clip été #1 ?&.webm")
        << QStringList{"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8"};
}

void Html5PageTest::writesPosterAndPageBesideTheVideo()
{
    QFETCH(QString, name);
    QFETCH(QStringList, codecs);
    // Each row works in its own folder, named after its data tag, so the final file count sees
    // only that row's files.
    const QString folder = m_dir.filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    const QString video = QDir(folder).filePath(name);
    QVERIFY(makeClip(video, codecs));
    // An earlier page is replaced whole.
    QFile old(Html5PageFileName(video));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // 100000 bytes are written so that a page that overwrote only the start would keep trailing
    // x's and fail the content check below.
    old.write(QByteArray(100000, 'x'));
    old.close();

    const auto result = exportPage(video, "Holiday & friends");
    QVERIFY(result);
    QVERIFY2(result->error.isEmpty(), qPrintable(result->error.text(Language::English)));
    QCOMPARE(result->page, Html5PageFileName(video));
    QCOMPARE(result->poster, PosterNameFor(video));

    // The code is the editor's for the video's real size.
    EmbedCodeEditor editor;
    editor.setField(EmbedField::Title, "Holiday & friends");
    // 320x240 is makeClip's default size, which the exporter must have found by probing the clip.
    editor.choosePlayer(EmbedPlayer::Html5, "320x240", video);
    QCOMPARE(result->codeText, editor.codeText());
    QCOMPARE(contents(result->page),
             Html5PageText(editor.codeText(), "Holiday & friends", Language::English));

    // The poster is a JPEG of the picture a tenth of the way in, nearer that than the start
    // or the middle.
    const QByteArray poster = contents(result->poster);
    // Every JPEG file starts with the bytes FF D8 FF.
    QVERIFY(poster.startsWith("\xFF\xD8\xFF"));
    const QByteArray shown = greyPixels(result->poster);
    // The clip lasts 4 seconds, so a tenth is 0.4 s and the middle is 2 s.
    const double atTenth = difference(shown, greyPixels(video, "0.4"));
    QVERIFY2(atTenth < difference(shown, greyPixels(video, "0")) &&
                 atTenth < difference(shown, greyPixels(video, "2")),
             qPrintable(QString::number(atTenth)));
    // Nothing else is left beside the video.
    QCOMPARE(QDir(folder)
                 .entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)
                 .size(),
             3);
}

void Html5PageTest::reportsWhatCannotBeShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("codecs"); // empty: no file
    QTest::addColumn<QString>("english");
    // With no codecs the file is never made, and a missing file gets the same message as a clip
    // with only sound.
    QTest::newRow("missing video")
        << "missing.mp4" << QStringList() << "%1 holds no picture to show.";
    QTest::newRow("sound only") << "sound.mp4" << QStringList{"-vn", "-c:a", "aac"}
                                << "%1 holds no picture to show.";
}

void Html5PageTest::reportsWhatCannotBeShown()
{
    QFETCH(QString, name);
    QFETCH(QStringList, codecs);
    QFETCH(QString, english);
    // These videos sit directly in m_dir, with "%1" in the message replaced by the full path.
    const QString video = m_dir.filePath(name);
    if (!codecs.isEmpty())
        QVERIFY(makeClip(video, codecs));
    const auto result = exportPage(video, "t");
    QVERIFY(result);
    QCOMPARE(result->error.text(Language::English), english.arg(video));
    // After the error, neither a page nor a poster may be left beside the video.
    QVERIFY(!QFileInfo::exists(Html5PageFileName(video)));
    QVERIFY(!QFileInfo::exists(PosterNameFor(video)));
}

QTEST_GUILESS_MAIN(Html5PageTest)
#include "html5_page_test.moc"
