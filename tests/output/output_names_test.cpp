// The output name derived from the input name, and the extension swap.
#include "core/output/output_names.h"

#include <QTest>

using namespace vexo;

// Pure checks on name functions that take the home folder as an argument, so no filesystem or user
// folder is touched.
class FileNamesTest : public QObject
{
    Q_OBJECT
private slots:
    void derivesOutputNameInHomeFolder_data();
    void derivesOutputNameInHomeFolder();
    void replacesOnlyTheLastExtension_data();
    void replacesOnlyTheLastExtension();
    void namesTheSavedOutputOnce_data();
    void namesTheSavedOutputOnce();
};

void FileNamesTest::derivesOutputNameInHomeFolder_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("outputExt");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("audioType");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");

    // A fixed home path keeps the expected names independent of the machine's real home.
    const QString home = "/home/ann";
    QTest::newRow("extension replaced")
        << "/media/clips/holiday.avi"
        << ".flv" << true << "mp3" << home << "/home/ann/holiday.flv";
    QTest::newRow("no extension") << "/media/clips/holiday"
                                  << ".flv" << true << "mp3" << home << "/home/ann/holiday.flv";
    // Only the last path part is searched for a dot, so "my.clips" does not count and ".flv" is
    // simply appended.
    QTest::newRow("dot in a folder name")
        << "/media/my.clips/holiday"
        << ".flv" << true << "mp3" << home << "/home/ann/holiday.flv";
    QTest::newRow("only the last dot counts")
        << "/media/clip.part1.avi"
        << ".wmv" << true << "mp3" << home << "/home/ann/clip.part1.wmv";
    // With video off the extension is "." plus the audio type, giving ".mp3" in place of ".flv".
    QTest::newRow("audio only") << "/media/clips/holiday.avi"
                                << ".flv" << false << "mp3" << home << "/home/ann/holiday.mp3";
    // An empty audio type leaves just the dot: "holiday.".
    QTest::newRow("audio only, empty type")
        << "/media/holiday.avi"
        << ".flv" << false << "" << home << "/home/ann/holiday.";
    // Only "/" separates folders here, so "D:\clips\holiday" is kept whole as the file name.
    QTest::newRow("backslash and colon are name characters")
        << "/media/D:\\clips\\holiday.avi"
        << ".flv" << true << "mp3" << home << "/home/ann/D:\\clips\\holiday.flv";
    QTest::newRow("empty input") << ""
                                 << ".flv" << true << "mp3" << home << "/home/ann/.flv";
    // With home "/" the result is "/b.mpg", with no doubled slash.
    QTest::newRow("home is the root") << "/a/b.avi"
                                      << ".mpg" << true << "mp3"
                                      << "/"
                                      << "/b.mpg";
}

void FileNamesTest::derivesOutputNameInHomeFolder()
{
    QFETCH(QString, input);
    QFETCH(QString, outputExt);
    QFETCH(bool, video);
    QFETCH(QString, audioType);
    QFETCH(QString, home);
    QFETCH(QString, expected);

    QCOMPARE(DeriveOutputName(input, outputExt, video, audioType, home), expected);
}

void FileNamesTest::replacesOnlyTheLastExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "/clips/movie.flv"
                           << ".mp3"
                           << "/clips/movie.mp3";
    QTest::newRow("dot in folder, none in name") << "/my.dir/movie"
                                                 << ".avi"
                                                 << "/my.dir/movie.avi";
    // The trailing dot counts as an empty extension and is replaced: "/a/b." gives "/a/b.wav".
    QTest::newRow("trailing dot") << "/a/b."
                                  << ".wav"
                                  << "/a/b.wav";
    // An extension of just "." strips the old one and leaves the dot.
    QTest::newRow("empty extension leaves a lone dot") << "/a/b.mp3"
                                                       << "."
                                                       << "/a/b.";
    // An empty name becomes just the extension.
    QTest::newRow("empty name") << ""
                                << ".flv"
                                << ".flv";
}

void FileNamesTest::replacesOnlyTheLastExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, ext);
    QFETCH(QString, expected);

    QCOMPARE(ReplaceExtension(name, ext), expected);
}

// The output extension is added once. A name that already ends in it, in any case, is kept as
// typed. Any other extension stays and gets the output one after it: "movie.avi" becomes
// "movie.avi.flv".
void FileNamesTest::namesTheSavedOutputOnce_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("outputExt");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("audioType");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name without extension") << "/out/movie"
                                            << ".wmv" << true << "mp3"
                                            << "/out/movie.wmv";
    QTest::newRow("typed extension kept once") << "/out/movie.flv"
                                               << ".flv" << true << "mp3"
                                               << "/out/movie.flv";
    QTest::newRow("typed in capitals") << "/out/movie.FLV"
                                       << ".flv" << true << "mp3"
                                       << "/out/movie.FLV";
    QTest::newRow("other extension kept, output one added") << "/out/movie.avi"
                                                            << ".flv" << true << "mp3"
                                                            << "/out/movie.avi.flv";
    QTest::newRow("audio only takes the audio type") << "/out/song"
                                                     << ".flv" << false << "mp3"
                                                     << "/out/song.mp3";
    QTest::newRow("audio only, typed extension") << "/out/song.wav"
                                                 << ".flv" << false << "wav"
                                                 << "/out/song.wav";
    // ".flv" alone counts as a name without an extension, so a second ".flv" is added.
    QTest::newRow("a name that is only the extension") << "/out/.flv"
                                                       << ".flv" << true << "mp3"
                                                       << "/out/.flv.flv";
    // With video off and an empty audio type, the extension is "."; "song." already ends in it, so
    // nothing is added.
    QTest::newRow("empty audio type") << "/out/song."
                                      << ".flv" << false << ""
                                      << "/out/song.";
}

void FileNamesTest::namesTheSavedOutputOnce()
{
    QFETCH(QString, chosen);
    QFETCH(QString, outputExt);
    QFETCH(bool, video);
    QFETCH(QString, audioType);
    QFETCH(QString, expected);
    // OutputTypeExtension picks outputExt when video is on, else "." plus the audio type.
    // SavedOutputName then adds it to the chosen name when needed.
    QCOMPARE(SavedOutputName(chosen, OutputTypeExtension(outputExt, video, audioType)), expected);
}

// No QApplication is created, since these functions use no widgets or event loop.
QTEST_APPLESS_MAIN(FileNamesTest)
#include "output_names_test.moc"
