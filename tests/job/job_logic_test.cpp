// The encoding job's window-free rules: checks, command lines, result texts.
#include "core/encoding/command_words.h"
#include "core/encoding/job_rules.h"
#include "core/encoding/progress_text.h"
#include "core/encoding/result_text.h"
#include "core/lang/line_breaks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace vexo;

// Qt Test case for the encoding job's rules. Each private slot is one test, and every slot ending
// in _data fills a table whose rows the slot of the same name reads back through QFETCH, once per
// row.
class JobLogicTest : public QObject
{
    Q_OBJECT
private slots:
    void formatsFileSizes_data();
    void formatsFileSizes();
    void shortensLongNames_data();
    void shortensLongNames();
    void writesResultLineInBothLanguages();
    void showsEachLineBreakOnce_data();
    void showsEachLineBreakOnce();
    void checksJobInputsInOrder_data();
    void checksJobInputsInOrder();
    void treatsOtherSpellingsOfInputAsSameFile();
    void splitsOptionTextIntoWords_data();
    void splitsOptionTextIntoWords();
    void assemblesEngineAndInjectorCommands();
    void runsTheInjectorOnFlvOutputOnly_data();
    void runsTheInjectorOnFlvOutputOnly();
    void judgesOutcome_data();
    void judgesOutcome();
    void findsTheCauseOfAFailure_data();
    void findsTheCauseOfAFailure();
    void warnsOfAShortOutput_data();
    void warnsOfAShortOutput();
    void movesTheProgressBlockRoundItsTrack();
    void showsPercentAndTimeLeft_data();
    void showsPercentAndTimeLeft();
};

// Sizes up to 1024 bytes stay in Octets, so 1024 is "1024 Octets" and 1025 is "1 Ko". Each larger
// unit starts only strictly above 1024 of the smaller one, so exactly 1 MiB is "1024 Ko". The
// decimal mark follows the locale: 1536 bytes gives 1.5 Ko in the US and 1,5 Ko in France.
void JobLogicTest::formatsFileSizes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("dot");
    QTest::addColumn<QString>("comma");
    QTest::newRow("zero") << qint64(0) << "0 Octets"
                          << "0 Octets";
    QTest::newRow("one") << qint64(1) << "1 Octets"
                         << "1 Octets";
    QTest::newRow("two") << qint64(2) << "2 Octets"
                         << "2 Octets";
    QTest::newRow("1024") << qint64(1024) << "1024 Octets"
                          << "1024 Octets";
    QTest::newRow("1025") << qint64(1025) << "1 Ko"
                          << "1 Ko";
    QTest::newRow("1536") << qint64(1536) << "1.5 Ko"
                          << "1,5 Ko";
    QTest::newRow("1 MiB") << qint64(1048576) << "1024 Ko"
                           << "1024 Ko";
    QTest::newRow("5 MiB") << qint64(5242880) << "5 Mo"
                           << "5 Mo";
    // 1310720 bytes is exactly 1.25 MiB. The row expects 1.25 Mo, so the extra byte does not show.
    QTest::newRow("1.25 MiB+") << qint64(1310720 + 1) << "1.25 Mo"
                               << "1,25 Mo";
    QTest::newRow("1 GiB") << qint64(1073741824) << "1024 Mo"
                           << "1024 Mo";
    QTest::newRow("above 2^30") << qint64(1073741825) << "1 Go"
                                << "1 Go";
    // 3221225472 is 3 × 2^30, which is past the 32-bit signed range, so this row checks that the
    // qint64 size is carried through whole.
    QTest::newRow("above 2^31") << qint64(3221225472LL) << "3 Go"
                                << "3 Go";
    QTest::newRow("2.5 GiB") << qint64(2684354560LL) << "2.5 Go"
                             << "2,5 Go";
}

void JobLogicTest::formatsFileSizes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, dot);
    QFETCH(QString, comma);
    // The unit words are French in both locales; only the decimal separator changes.
    QCOMPARE(FormatFileSize(bytes, QLocale(QLocale::English, QLocale::UnitedStates)), dot);
    QCOMPARE(FormatFileSize(bytes, QLocale(QLocale::French, QLocale::France)), comma);
}

// Row tags give each name's length. Names up to 19 characters come back unchanged. From 20 on, the
// name is cut to its first 5 characters, then "...", then its last 10 characters. For example,
// "holiday_in_bretagne.flv" (23) becomes "holid" + "..." + "etagne.flv", 18 characters in all.
void JobLogicTest::shortensLongNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("11") << "holiday.flv"
                        << "holiday.flv";
    QTest::newRow("19") << "abcdefghijklmno.flv"
                        << "abcdefghijklmno.flv";
    QTest::newRow("20") << "abcdefghijklmnop.flv"
                        << "abcde...klmnop.flv";
    QTest::newRow("23") << "holiday_in_bretagne.flv"
                        << "holid...etagne.flv";
    QTest::newRow("25") << "my_holiday_video_2007.flv"
                        << "my_ho...o_2007.flv";
}

void JobLogicTest::shortensLongNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(ShortenName(name), shown);
}

// Only the file name of the full path is shown, shortened as above. The size uses the locale
// passed in. The two lines are joined by "\n\r". The French call also gets the US locale, so only
// the words change there.
void JobLogicTest::writesResultLineInBothLanguages()
{
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(
        ResultLineText(QStringLiteral("/home/u/holiday_in_bretagne.flv"), 1536, Language::English,
                       c),
        QStringLiteral("New File : holid...etagne.flv  Size : 1.5 Ko\n\rClick here to Play :)"));
    QCOMPARE(ResultLineText(QStringLiteral("/home/u/holiday.flv"), 2, Language::French, c),
             QStringLiteral("Nouveau Fichier : holiday.flv  Taille : 2 Octets\n\r"
                            "Cliquer ici pour Lancer :)"));
}

// ShownLineBreaks turns each "\n\r" pair into a single "\n". A "\r\n" pair and a lone "\n" are
// left as they are, and two pairs in a row give two breaks. The first two rows feed real texts
// from the job code through it.
void JobLogicTest::showsEachLineBreakOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("result line") << ResultLineText(QStringLiteral("/v/a.flv"), 2, Language::English)
                                 << "New File : a.flv  Size : 2 Octets\nClick here to Play :)";
    QTest::newRow("same-file message")
        << JobCheckMessage(JobCheck::SameFile, Language::French)
        << "La video source et de destination ne peuvent pas etre identique..\n"
           "Veuillez changer le nom de la vid\u00e9o de destination.";
    QTest::newRow("two breaks") << "a\n\r\n\rb"
                                << "a\n\nb";
    QTest::newRow("other breaks kept") << "a\r\nb\nc"
                                       << "a\r\nb\nc";
    QTest::newRow("no break") << "Encoding Finished !"
                              << "Encoding Finished !";
}

void JobLogicTest::showsEachLineBreakOnce()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ShownLineBreaks(text), shown);
}

// The rows fix the order of the checks: empty input, then empty output, then same file, then
// neither stream enabled. "same text" has both switches off but still reports SameFile, so the
// same-file check comes before the switch check. Focus goes to Edit1 for input and switch
// problems, and to Edit2 for output problems.
void JobLogicTest::checksJobInputsInOrder_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("english");
    QTest::addColumn<int>("focus");
    const int e1 = int(JobFocus::Edit1), e2 = int(JobFocus::Edit2);
    QTest::newRow("all empty, nothing on") << ""
                                           << "" << false << false << int(JobCheck::NoInput)
                                           << "Please select Imput video first" << e1;
    QTest::newRow("no output") << "/a.avi"
                               << "" << true << true << int(JobCheck::NoOutput)
                               << "Please select Output video first" << e2;
    QTest::newRow("same text") << "/a.avi"
                               << "/a.avi" << false << false << int(JobCheck::SameFile)
                               << "Imput and Output video can't be the same..\n\r"
                                  "Please choose a different Output name."
                               << e2;
    // The two spellings differ only by "x/..", so names that resolve to one path count as the same
    // file.
    QTest::newRow("same after cleaning") << "/tmp/x/../a.avi"
                                         << "/tmp/a.avi" << true << true << int(JobCheck::SameFile)
                                         << "Imput and Output video can't be the same..\n\r"
                                            "Please choose a different Output name."
                                         << e2;
    QTest::newRow("both switches off")
        << "/a.avi"
        << "/b.flv" << false << false << int(JobCheck::NothingEnabled)
        << "You must Enable at least the Video or the Audio" << e1;
    QTest::newRow("audio only is fine")
        << "/a.avi"
        << "/b.mp3" << false << true << int(JobCheck::Ok) << "" << e1;
}

void JobLogicTest::checksJobInputsInOrder()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, video);
    QFETCH(bool, audio);
    QFETCH(int, check);
    QFETCH(QString, english);
    QFETCH(int, focus);
    // Ok must map to an empty English message. Focus and the French text are only checked for
    // failures.
    const JobCheck got = CheckJobInputs(input, output, video, audio);
    QCOMPARE(int(got), check);
    QCOMPARE(JobCheckMessage(got, Language::English), english);
    if (got != JobCheck::Ok) {
        QCOMPARE(int(JobCheckFocus(got)), focus);
        QVERIFY(!JobCheckMessage(got, Language::French).isEmpty());
    }
}

// A real file is written so that names can be compared on disk. A symbolic link, a "./" spelling
// and a hard link with another name and extension must all count as the same file. A sibling name
// that was never created must not.
void JobLogicTest::treatsOtherSpellingsOfInputAsSameFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("clip.avi"));
    QFile f(real);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    const QString link = dir.filePath(QStringLiteral("link.avi"));
    QVERIFY(QFile::link(real, link));
    QVERIFY(NamesSameFile(real, link));
    QVERIFY(NamesSameFile(real, dir.path() + QStringLiteral("/./clip.avi")));
    const QString hardLink = dir.filePath(QStringLiteral("other name.flv"));
    // QFile::link makes a symbolic link, so the POSIX link() call is used for the hard link; it
    // returns 0 on success.
    QCOMPARE(::link(QFile::encodeName(real).constData(), QFile::encodeName(hardLink).constData()),
             0);
    QVERIFY(NamesSameFile(real, hardLink));
    QVERIFY(!NamesSameFile(real, dir.filePath(QStringLiteral("clip.flv"))));
}

// Runs of blanks separate words, and leading or trailing blanks add none. Double quotes keep their
// contents as one word and are removed, so an empty pair gives an empty word. Text that is only
// blanks gives an empty list.
void JobLogicTest::splitsOptionTextIntoWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("built string") << " -s 320x240 -r 30 -b 250"
                                  << QStringList{"-s", "320x240", "-r", "30", "-b", "250"};
    QTest::newRow("double blanks and trailing blank")
        << " -vn -ss  -ab 64 " << QStringList{"-vn", "-ss", "-ab", "64"};
    QTest::newRow("quoted run") << " -metadata title=\"My clip\" -g 300"
                                << QStringList{"-metadata", "title=My clip", "-g", "300"};
    QTest::newRow("empty quotes") << " -x \"\"" << QStringList{"-x", ""};
    QTest::newRow("nothing") << "   " << QStringList{};
}

void JobLogicTest::splitsOptionTextIntoWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(SplitCommandWords(text), words);
}

// EngineCommandLine quotes the program, input and output, puts -i before the input, and pastes the
// option text between them as it is; its leading blank gives the single space.
void JobLogicTest::assemblesEngineAndInjectorCommands()
{
    const QString options =
        QStringLiteral(" -s 320x240 -r 30 -b 250 -hq -deinterlace -ab 64 -ar 22050 -ac 1");
    QCOMPARE(EngineCommandLine(QStringLiteral("/tmp/vexo-1/ffmpeg"),
                               QStringLiteral("/clips/holiday.avi"), options,
                               QStringLiteral("/home/u/holiday.flv")),
             QStringLiteral("\"/tmp/vexo-1/ffmpeg\" -i \"/clips/holiday.avi\" -s 320x240 -r 30 "
                            "-b 250 -hq -deinterlace -ab 64 -ar 22050 -ac 1 "
                            "\"/home/u/holiday.flv\""));
    // A name that looks like options stays one argument.
    const QString sly = QStringLiteral("a\" -y \"b.flv");
    // In list form the option text is split into words. The input and the output stay one element
    // each, even with a leading dash, blanks or quotes inside.
    QCOMPARE(EngineArguments(QStringLiteral("-in put.avi"), QStringLiteral(" -b 500"), sly),
             (QStringList{"-i", "-in put.avi", "-b", "500", sly}));
    // When the flag is true, the hand-written text replaces the built options and gets a leading
    // blank. When it is false, the built options come back unchanged.
    QCOMPARE(JobCommandOptions(options, true, QStringLiteral("-b 500")), QStringLiteral(" -b 500"));
    QCOMPARE(JobCommandOptions(options, false, QStringLiteral("-b 500")), options);
    // The injector is given the output path twice, in both the line and the list form.
    QCOMPARE(InjectorCommandLine(QStringLiteral("/t/tagstamp"), QStringLiteral("/o.flv")),
             QStringLiteral("\"/t/tagstamp\" \"/o.flv\" \"/o.flv\""));
    QCOMPARE(InjectorArguments(QStringLiteral("/o.flv")), (QStringList{"/o.flv", "/o.flv"}));
}

// The injector runs only with video enabled, type "FLV", and the MetaData box both enabled and
// ticked. Each other row misses at least one of these, including h264 with the box ticked.
void JobLogicTest::runsTheInjectorOnFlvOutputOnly_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("runs");
    QTest::newRow("FLV with MetaData") << true << "FLV" << true << true << true;
    QTest::newRow("FLV without MetaData") << true << "FLV" << true << false << false;
    QTest::newRow("other video type") << true << "wmv2" << false << true << false;
    QTest::newRow("audio only, type still FLV") << false << "FLV" << true << true << false;
    QTest::newRow("audio only, other type") << false << "wmv2" << false << true << false;
    // MetaData is the engine's own option there, already in the option string.
    QTest::newRow("h264 with MetaData") << true << "h264" << true << true << false;
}

void JobLogicTest::runsTheInjectorOnFlvOutputOnly()
{
    QFETCH(bool, video);
    QFETCH(QString, type);
    QFETCH(bool, enabled);
    QFETCH(bool, ticked);
    QFETCH(bool, runs);
    QCOMPARE(InjectorRuns(video, type, enabled, ticked), runs);
}

// Success needs the engine to report success, the file to exist and its size to be over one byte:
// 2 bytes passes, 1 fails. A partial file after an engine failure still fails. The last row checks
// a size past 32 bits.
void JobLogicTest::judgesOutcome_data()
{
    QTest::addColumn<bool>("engineOk");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("success");
    QTest::newRow("ok") << true << true << qint64(2) << true;
    QTest::newRow("one byte") << true << true << qint64(1) << false;
    QTest::newRow("missing") << true << false << qint64(0) << false;
    QTest::newRow("engine failed, partial file") << false << true << qint64(5000) << false;
    QTest::newRow("beyond 2 GiB") << true << true << qint64(3) * 1024 * 1024 * 1024 << true;
}

void JobLogicTest::judgesOutcome()
{
    QFETCH(bool, engineOk);
    QFETCH(bool, exists);
    QFETCH(qint64, size);
    QFETCH(bool, success);
    QCOMPARE(JobSucceeded(engineOk, exists, size), success);
}

// Lines that carry a system error text or report a killed engine count as the cause. Encoder
// details, statistics, the generic "Conversion failed!" summary and blank lines do not.
void JobLogicTest::findsTheCauseOfAFailure_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("cause");
    QTest::newRow("full disk") << "av_interleaved_write_frame(): No space left on device" << true;
    QTest::newRow("missing input") << "in.avi: No such file or directory" << true;
    QTest::newRow("killed engine") << "vexo-ffmpeg: ffmpeg was killed by signal 9" << true;
    QTest::newRow("encoder line") << "encoder         : Lavc59.37.100 libmp3lame" << false;
    QTest::newRow("statistics")
        << "frame=  300 fps=150 q=2.0 Lsize=  512kB time=00:00:10.00 bitrate= 419.4kbits/s"
        << false;
    QTest::newRow("summary") << "Conversion failed!" << false;
    QTest::newRow("blank") << "   " << false;
}

void JobLogicTest::findsTheCauseOfAFailure()
{
    QFETCH(QString, line);
    QFETCH(bool, cause);
    QCOMPARE(IsToolErrorLine(line), cause);
}

void JobLogicTest::warnsOfAShortOutput_data()
{
    QTest::addColumn<double>("written"); // -1: unknown
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("warns");
    QTest::newRow("whole") << 30.0 << 30.0 << false;
    QTest::newRow("a frame short") << 29.9 << 30.0 << false;
    QTest::newRow("5.7 s of 30") << 5.7 << 30.0 << true;
    QTest::newRow("1.5 s short of 60 (under 5 %)") << 58.5 << 60.0 << false;
    QTest::newRow("0.9 s short of 2 (under a second)") << 1.1 << 2.0 << false;
    QTest::newRow("length unknown") << 5.0 << -1.0 << false;
    QTest::newRow("nothing written known") << -1.0 << 30.0 << false;
}

void JobLogicTest::warnsOfAShortOutput()
{
    QFETCH(double, written);
    QFETCH(double, expected);
    QFETCH(bool, warns);
    // Maps the table's negative marker to an empty optional, so unknown values reach the function
    // as nullopt.
    const auto known = [](double v) { return v < 0 ? std::nullopt : std::optional<double>(v); };
    const auto warning = ShortenedOutputWarning(known(written), known(expected));
    QCOMPARE(warning.has_value(), warns);
    // Only the 5.7-of-30 row warns, so one fixed text is enough; both lengths are shown with one
    // decimal.
    if (warning)
        QCOMPARE(warning->text(Language::English),
                 QStringLiteral("the output is shorter than expected: 5.7 s of 30.0 s"));
}

// Starting at 2, each call moves the block 23 to the right up to 163. The call after 163 goes back
// to 2, so nine steps visit eight places and return to the start.
void JobLogicTest::movesTheProgressBlockRoundItsTrack()
{
    QList<int> visited;
    int left = 2;
    for (int i = 0; i < 9; ++i) {
        visited << left;
        left = NextProgressBlockLeft(left);
    }
    QCOMPARE(visited, (QList<int>{2, 25, 48, 71, 94, 117, 140, 163, 2}));
}

// The percent is cut down to a whole number (42.7 to 42, 0.5 to 0). Time left is (duration − time)
// / speed, shown as minutes:seconds: (30 − 12.8) / 2 = 8.6 s shows as 0:09, and (6000 − 60) / 1 =
// 5940 s is 99:00. Without a speed only the percent shows, and without a length or at "end" the
// label is empty.
void JobLogicTest::showsPercentAndTimeLeft_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::newRow("running") << "progress percent=42.7 time=12.80 duration=30.00 speed=2.00"
                             << "42 %  0:09 left"
                             << "42 %  reste 0:09";
    QTest::newRow("long") << "progress percent=1.0 time=60.00 duration=6000.00 speed=1.00"
                          << "1 %  99:00 left"
                          << "1 %  reste 99:00";
    QTest::newRow("speed unknown") << "progress percent=5.0 time=1.00 duration=20.00 speed="
                                   << "5 %"
                                   << "5 %";
    QTest::newRow("first second") << "progress percent=0.5 time=0.20 duration=40.00 speed=30.00"
                                  << "0 %"
                                  << "0 %";
    QTest::newRow("length unknown") << "progress percent= time=3.00 duration= speed=1.50"
                                    << ""
                                    << "";
    QTest::newRow("end") << "progress end"
                         << ""
                         << "";
}

void JobLogicTest::showsPercentAndTimeLeft()
{
    QFETCH(QString, line);
    QFETCH(QString, english);
    QFETCH(QString, french);
    // Every row, "progress end" included, must parse; the label may still be empty.
    const auto progress = vexo::parseEngineProgressLine(line.toStdString());
    QVERIFY(progress);
    QCOMPARE(ProgressLabelText(*progress, Language::English), english);
    QCOMPARE(ProgressLabelText(*progress, Language::French), french);
}

QTEST_GUILESS_MAIN(JobLogicTest)
#include "job_logic_test.moc"
