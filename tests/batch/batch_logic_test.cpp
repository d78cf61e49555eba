// The conversion of many files without its run: the command line, the
// settings in the order given, output names and clashes, and what is printed.
#include "cli/launch_command.h"
#include "core/batch/batch_plan.h"
#include "core/batch/batch_report.h"
#include "core/encoding/encoding_job.h"
#include "core/encoding/option_string.h"
#include "core/lang/messages.h"
#include "core/settings/option_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexo;

// Registering these two enums with Qt's meta-type system lets them serve as QTest data columns and
// be read back with QFETCH in the row-driven tests below.
Q_DECLARE_METATYPE(LaunchMode)
Q_DECLARE_METATYPE(Verbosity)

namespace {

// Creates or truncates the file name inside dir, writes bytes to it and returns its full path; it
// returns an empty string when the file cannot be opened for writing.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

// Fills only the four fields the progress-line tests vary, so each case can state percent, time,
// duration and speed in one call.
vexo::EngineProgress progressAt(double percent, double time, double duration, double speed)
{
    vexo::EngineProgress p;
    p.percent = percent;
    p.time = time;
    p.duration = duration;
    p.speed = speed;
    return p;
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data only declares columns and rows, and
// QtTest runs its namesake once per row.
class BatchLogicTest : public QObject
{
    Q_OBJECT
private slots:
    void parsesTheCommandLine_data();
    void parsesTheCommandLine();
    void keepsStepsInTheOrderGiven();
    void readsTheJobCount_data();
    void readsTheJobCount();
    void refusesBadUsage_data();
    void refusesBadUsage();
    void appliesPresetAndOptionFileInTheOrderGiven();
    void optionFileSpeaksFrenchButNeverBackToEnglish();
    void refusesUnreadableOrBrokenOptionFiles();
    void derivesOutputNamesAsTheWindowDoes();
    void findsCollidingOutputNames();
    void drawsTheLiveLine();
    void fitsTheLiveLineInTheTerminal();
    void summarisesAndChoosesTheExitCode_data();
    void summarisesAndChoosesTheExitCode();
    void formatsElapsedTime();
    void tellsTheWindowHowFarTheBatchIs();
    void labelsWholeLinesOfFilesRunningAtOnce();
    void everyTextExistsInBothLanguages();
};

void BatchLogicTest::parsesTheCommandLine_data()
{
    // Help and Version rows still fill every column because each row must, but the test stops
    // after comparing the mode for them.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<LaunchMode>("mode");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<Verbosity>("verbosity");
    QTest::addColumn<QString>("outputDir");

    QTest::newRow("no words: the window") << QStringList{} << LaunchMode::Window << QStringList{}
                                          << false << Verbosity::Normal << QString();
    QTest::newRow("a file: the window with it")
        << QStringList{"clip.avi"} << LaunchMode::Window << QStringList{"clip.avi"} << false
        << Verbosity::Normal << QString();
    // Options may sit anywhere before the files: --output-dir takes the next word as its value,
    // and the two remaining words become files in the order given.
    QTest::newRow("convert with everything")
        << QStringList{"--convert", "--overwrite", "--output-dir", "out",
                       "--quiet",   "a.avi",       "b.avi"}
        << LaunchMode::Convert << QStringList{"a.avi", "b.avi"} << true << Verbosity::Quiet
        << "out";
    // A value after an equals sign is kept whole, spaces included, and of --quiet and --verbose
    // the later one decides; options may also come before --convert.
    QTest::newRow("values after an equals sign, the last of quiet and verbose wins")
        << QStringList{"--output-dir=o u t", "--quiet", "--verbose", "--convert", "a.avi"}
        << LaunchMode::Convert << QStringList{"a.avi"} << false << Verbosity::Verbose << "o u t";
    // After "--", both "--overwrite" and the lone "-" are taken as file names, so the overwrite
    // flag stays false.
    QTest::newRow("after --, a name that looks like an option is a file")
        << QStringList{"--convert", "--", "--overwrite", "-"} << LaunchMode::Convert
        << QStringList{"--overwrite", "-"} << false << Verbosity::Normal << QString();
    // --help alongside --convert still yields Help with no error, whatever else is on the line.
    QTest::newRow("help wins over the rest")
        << QStringList{"--convert", "--help"} << LaunchMode::Help << QStringList{} << false
        << Verbosity::Normal << QString();
    QTest::newRow("short help") << QStringList{"-h"} << LaunchMode::Help << QStringList{} << false
                                << Verbosity::Normal << QString();
    QTest::newRow("version") << QStringList{"--version"} << LaunchMode::Version << QStringList{}
                             << false << Verbosity::Normal << QString();
}

void BatchLogicTest::parsesTheCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(LaunchMode, mode);
    QFETCH(QStringList, files);
    QFETCH(bool, overwrite);
    QFETCH(Verbosity, verbosity);
    QFETCH(QString, outputDir);

    // A valid line leaves error empty; every row here must parse without one.
    const LaunchCommand command = ParseLaunchCommand(args);
    QVERIFY(command.error.isEmpty());
    QCOMPARE(command.mode, mode);
    // Help and Version carry no files or flags, so only Window and Convert rows reach the field
    // comparisons.
    if (mode == LaunchMode::Help || mode == LaunchMode::Version)
        return;
    QCOMPARE(command.files, files);
    QCOMPARE(command.overwrite, overwrite);
    QCOMPARE(command.verbosity, verbosity);
    QCOMPARE(command.outputDir, outputDir);
}

void BatchLogicTest::keepsStepsInTheOrderGiven()
{
    // Both the spaced and the equals-sign forms of --options are recorded, and the file x.avi
    // between them does not break the sequence of steps.
    const LaunchCommand command =
        ParseLaunchCommand({"--convert", "--options", "a.ini", "--preset", "Youtube HQ Audio",
                            "x.avi", "--options=b.ini"});
    QCOMPARE(command.mode, LaunchMode::Convert);
    // Option files and presets share one list of SettingsStep entries in the order written, so a
    // later step can override an earlier one.
    const QList<SettingsStep> expected{{SettingsStep::Kind::OptionFile, "a.ini"},
                                       {SettingsStep::Kind::Preset, "Youtube HQ Audio"},
                                       {SettingsStep::Kind::OptionFile, "b.ini"}};
    QCOMPARE(command.steps, expected);
}

void BatchLogicTest::readsTheJobCount_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("jobs");
    // Zero means the count was not given; the count the machine offers is read separately through
    // DefaultBatchJobs.
    QTest::newRow("unset: the machine's") << QStringList{"--convert", "a.avi"} << 0;
    QTest::newRow("one at a time") << QStringList{"--convert", "--jobs", "1", "a.avi"} << 1;
    QTest::newRow("after an equals sign") << QStringList{"--jobs=3", "--convert", "a.avi"} << 3;
    // 32 is the top of the accepted range, the same bound the refusal texts below quote.
    QTest::newRow("the largest") << QStringList{"--convert", "--jobs", "32", "a.avi"} << 32;
    // As with --quiet and --verbose, a repeated --jobs is not an error: 4 then 2 leaves 2.
    QTest::newRow("the last one given wins")
        << QStringList{"--convert", "--jobs", "4", "--jobs", "2", "a.avi"} << 2;
}

void BatchLogicTest::readsTheJobCount()
{
    QFETCH(QStringList, args);
    QFETCH(int, jobs);
    const LaunchCommand command = ParseLaunchCommand(args);
    QCOMPARE(command.mode, LaunchMode::Convert);
    QCOMPARE(command.files, QStringList{"a.avi"});
    QCOMPARE(command.jobs, jobs);
    // The machine's count is one a batch can run with.
    QVERIFY(DefaultBatchJobs() >= 1 && DefaultBatchJobs() <= kMaxBatchJobs);
}

void BatchLogicTest::refusesBadUsage_data()
{
    // Each row gives the start of the expected English and French messages; several French entries
    // are cut short, so only their opening words are checked.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    QTest::newRow("unknown option")
        << QStringList{"--convert", "--fast", "a.avi"} << "unknown option: --fast"
        << "option inconnue : --fast";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "unknown option: -x"
                                          << "option inconnue : -x";
    // A switch takes no value, so "--overwrite=yes" is reported whole as an unknown option instead
    // of being read as a flag.
    QTest::newRow("a value for a switch")
        << QStringList{"--convert", "--overwrite=yes", "a.avi"} << "unknown option: --overwrite=yes"
        << "option inconnue : --overwrite=yes";
    // Preset names are matched exactly, so lower-case "youtube" does not find "Youtube HQ Audio".
    QTest::newRow("unknown preset, names are exact")
        << QStringList{"--convert", "--preset", "youtube", "a.avi"} << "unknown preset: youtube"
        << "préréglage inconnu : youtube";
    // A preset with no file is still refused, since a batch needs at least one input.
    QTest::newRow("no files") << QStringList{"--convert", "--preset", "DivX"}
                              << "no files to convert"
                              << "aucun fichier à convertir";
    QTest::newRow("missing value")
        << QStringList{"--convert", "a.avi", "--options"} << "option --options needs a value"
        << "l'option --options attend une valeur";
    // Batch-only options without --convert are a usage error rather than a reason to open the
    // window.
    QTest::newRow("batch option without --convert")
        << QStringList{"--overwrite", "a.avi"} << "option --overwrite goes only with --convert"
        << "l'option --overwrite ne va qu'avec --convert";
    // A --jobs value outside 1 to 32 is quoted back exactly as given, between quotes in English
    // and guillemets in French.
    QTest::newRow("no files at once") << QStringList{"--convert", "--jobs", "0", "a.avi"}
                                      << "option --jobs takes a number from 1 to 32, not '0'"
                                      << "l'option --jobs attend un nombre de 1 à 32, pas « 0 »";
    QTest::newRow("more files at once than the largest")
        << QStringList{"--convert", "--jobs=33", "a.avi"}
        << "option --jobs takes a number from 1 to 32, not '33'"
        << "l'option --jobs attend un nombre de 1 à 32, pas « 33 »";
    QTest::newRow("a negative count") << QStringList{"--convert", "--jobs", "-2", "a.avi"}
                                      << "option --jobs takes a number from 1 to 32, not '-2'"
                                      << "l'option --jobs attend";
    QTest::newRow("a word") << QStringList{"--convert", "--jobs", "all", "a.avi"}
                            << "option --jobs takes a number from 1 to 32, not 'all'"
                            << "l'option --jobs attend";
    // A leading blank and a plus sign are refused rather than trimmed; the message shows the raw
    // value ' +2'.
    QTest::newRow("a sign or a blank") << QStringList{"--convert", "--jobs= +2", "a.avi"}
                                       << "option --jobs takes a number from 1 to 32, not ' +2'"
                                       << "l'option --jobs attend";
    // A number too large for an int is refused, its digits echoed unchanged in the message.
    QTest::newRow("a huge number")
        << QStringList{"--convert", "--jobs", "99999999999999999999", "a.avi"}
        << "option --jobs takes a number from 1 to 32, not '99999999999999999999'"
        << "l'option --jobs attend";
    // "--jobs=" supplies an empty value, which is a bad count; compare the next row, where --jobs
    // is the last word and so has no value at all.
    QTest::newRow("an empty count") << QStringList{"--convert", "--jobs=", "a.avi"}
                                    << "option --jobs takes a number from 1 to 32, not ''"
                                    << "l'option --jobs attend";
    QTest::newRow("no count") << QStringList{"--convert", "a.avi", "--jobs"}
                              << "option --jobs needs a value"
                              << "l'option --jobs attend une valeur";
    QTest::newRow("a job count without --convert")
        << QStringList{"--jobs", "2", "a.avi"} << "option --jobs goes only with --convert"
        << "l'option --jobs ne va qu'avec --convert";
}

void BatchLogicTest::refusesBadUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, english);
    QFETCH(QString, french);

    // The language is chosen when the error is shown.
    const LaunchCommand command = ParseLaunchCommand(args);
    // One error object renders in either language on request; QVERIFY2 prints the actual text when
    // the expected prefix does not match.
    QCOMPARE(command.mode, LaunchMode::UsageError);
    QVERIFY2(command.error.text(Language::English).startsWith(english),
             qPrintable(command.error.text(Language::English)));
    QVERIFY2(command.error.text(Language::French).startsWith(french),
             qPrintable(command.error.text(Language::French)));
}

void BatchLogicTest::appliesPresetAndOptionFileInTheOrderGiven()
{
    // QTemporaryDir deletes its folder and the files written into it when the test ends.
    QTemporaryDir dir;
    // A file saved by the window with a few settings changed.
    const QString ini =
        writeFile(dir, "mine.ini",
                  "[Vexo]\r\nPreset=Mine\r\nCheckBoxHQ=0\r\nVideoSize=160x120\r\nVideoFramerate=12"
                  "\r\nVideoBitrate=VBR\r\nccolor=FF8000\r\nPadTop=8\r\nComboAspect=4:3\r\n"
                  "AudioBitrate=32\r\nAudioSampling=22050\r\nAudioChannel=1 (mono)\r\n"
                  "EditVolume=256\r\n");
    const SettingsStep file{SettingsStep::Kind::OptionFile, ini};
    const SettingsStep preset{SettingsStep::Kind::Preset, "DivX"};

    // The language is a variable because BuildBatchSettings may change it as option files are
    // read; the French cases below rely on that.
    Language language = Language::English;
    // File first, then DivX: the preset replaces size, rate, bitrate and audio values, yet the
    // file's padding and pad colour survive, so the preset does not touch those.
    const Result<BatchSettings> built = BuildBatchSettings({file, preset}, language);
    QVERIFY(built);
    const BatchSettings &fileThenPreset = built.value();
    QCOMPARE(fileThenPreset.settings.Preset, QString("DivX"));
    // BuildOptions takes the settings plus the pad colour held in shared, and that colour is where
    // -padcolor FF8000 comes from.
    QCOMPARE(BuildOptions(fileThenPreset.settings, fileThenPreset.shared.PadColorHex),
             QString(" -s 640x480 -r 30 -b 1000 -deinterlace -padtop 8 -padcolor FF8000"
                     " -ab 128 -ar 44100 -ac 2"));

    // Preset first, then the file: the file wins, so Preset reads "Mine", VBR shows as -sameq
    // instead of -b, and the file's size, rate and audio values replace DivX's.
    const BatchSettings presetThenFile = BuildBatchSettings({preset, file}, language).value();
    QCOMPARE(presetThenFile.settings.Preset, QString("Mine"));
    // Keys missing from the file take their defaults, as the window's Open does.
    QCOMPARE(BuildOptions(presetThenFile.settings, presetThenFile.shared.PadColorHex),
             QString(" -s 160x120 -r 12 -sameq -deinterlace -padtop 8 -padcolor FF8000 -ab 32"
                     " -ar 22050 -ac 1"));

    // Nothing given: the window's start values, and its worked example.
    const BatchSettings none = BuildBatchSettings({}, language).value();
    // With no steps the result equals default Settings, so a default-constructed Settings is the
    // window's starting state.
    QCOMPARE(BuildOptions(none.settings, none.shared.PadColorHex),
             QString(" -s 320x240 -r 30 -b 250 -hq -deinterlace -ab 64 -ar 22050 -ac 1"));
    QCOMPARE(none.settings, Settings());
    // Its video type, FLV, counts as chosen: each job gets its metadata.
    QVERIFY(MakeJobRequest(none.settings, none.shared, "/a.avi", "/a.flv").metaDataEnabled);
}

void BatchLogicTest::optionFileSpeaksFrenchButNeverBackToEnglish()
{
    QTemporaryDir dir;
    const QString french = writeFile(dir, "fr.ini", "[Vexo]\nfrench=1\n");
    const QString english = writeFile(dir, "en.ini", "[Vexo]\nfrench=0\n");
    // Runs a single option-file step from a given starting language and returns the language the
    // result carries.
    const auto languageAfter = [](const QString &file, Language language) {
        return BuildBatchSettings({{SettingsStep::Kind::OptionFile, file}}, language)
            .value()
            .language;
    };
    // french=1 switches English to French; french=0 leaves English as it is but never turns French
    // back into English.
    QCOMPARE(languageAfter(french, Language::English), Language::French);
    QCOMPARE(languageAfter(english, Language::English), Language::English);
    QCOMPARE(languageAfter(english, Language::French), Language::French);
}

void BatchLogicTest::refusesUnreadableOrBrokenOptionFiles()
{
    QTemporaryDir dir;
    // This path is never created, so reading it must fail.
    const SettingsStep missing{SettingsStep::Kind::OptionFile, dir.filePath("none.ini")};
    Language language = Language::English;
    const Result<BatchSettings> a = BuildBatchSettings({missing}, language);
    // The message starts with "cannot read the option file" followed by the path exactly as given.
    QVERIFY2(a.error()
                 .text(Language::English)
                 .startsWith("cannot read the option file " + missing.value),
             qPrintable(a.error().text(Language::English)));

    // The directory itself given as an option file is refused with its own reason, "it is a
    // folder".
    const SettingsStep folder{SettingsStep::Kind::OptionFile, dir.path()};
    QVERIFY(BuildBatchSettings({folder}, language)
                .error()
                .text(Language::English)
                .contains("it is a folder"));

    // Read as the window reads option files: a FIFO is never opened (it would
    // wait for a writer for ever) and a file past the size limit is refused.
    const QString fifo = dir.filePath("fifo.ini");
    // mkfifo returns 0 on success; mode 0600 lets only the owner read and write.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Result<BatchSettings> f =
        BuildBatchSettings({{SettingsStep::Kind::OptionFile, fifo}}, language);
    QVERIFY2(f.error().text(Language::English).contains("not a regular file"),
             qPrintable(f.error().text(Language::English)));
    const QString huge = writeFile(dir, "huge.ini", "[Vexo]\nPreset=DivX\n");
    // truncate extends the file to one byte past kOptionFileMaxBytes, padding with zero bytes, so
    // its size alone triggers "too large" while its first lines stay valid.
    QCOMPARE(::truncate(QFile::encodeName(huge).constData(), kOptionFileMaxBytes + 1), 0);
    const Result<BatchSettings> h =
        BuildBatchSettings({{SettingsStep::Kind::OptionFile, huge}}, language);
    QVERIFY2(h.error().text(Language::English).contains("too large"),
             qPrintable(h.error().text(Language::English)));

    // The window stops loading at a colour that is no number; here the batch does not start.
    const QString bad = writeFile(dir, "bad.ini", "[Vexo]\nccolor=XYZ123\n");
    // This message is compared whole: the path, then the offending value quoted.
    const Result<BatchSettings> b =
        BuildBatchSettings({{SettingsStep::Kind::OptionFile, bad}}, language);
    QCOMPARE(b.error().text(Language::English),
             "option file " + bad + ": 'XYZ123' is not a valid number");

    // A file read before the failing one may have switched the language the failure is told in.
    const QString french = writeFile(dir, "fr.ini", "[Vexo]\nfrench=1\n");
    // fr.ini comes first, so the language is already French when bad.ini fails; the call still
    // fails, and the caller's variable keeps the new language, in which the error should then be
    // shown.
    QVERIFY(!BuildBatchSettings(
        {{SettingsStep::Kind::OptionFile, french}, {SettingsStep::Kind::OptionFile, bad}},
        language));
    QCOMPARE(language, Language::French);
}

void BatchLogicTest::derivesOutputNamesAsTheWindowDoes()
{
    Settings video;
    // Each output is the directory plus the input's file name with only its last suffix replaced:
    // "x.tar.gz" becomes "x.tar.flv", "holiday 2" gains ".flv", and the dot in the folder
    // "my.clips" is ignored.
    QList<BatchItem> items =
        PlanOutputs({"/clips/holiday.avi", "my.clips/holiday 2", "rel/x.tar.gz"}, video, "/out/");
    QCOMPARE(items[0].output, QString("/out/holiday.flv"));
    QCOMPARE(items[1].output, QString("/out/holiday 2.flv"));
    QCOMPARE(items[2].output, QString("/out/x.tar.flv"));
    // The input path is kept exactly as given, relative or not.
    QCOMPARE(items[1].input, QString("my.clips/holiday 2"));

    Settings audio;
    // With video off, the audio extension .mp3 is used instead of .flv.
    audio.CheckVideo = false;
    // An empty output directory means the home folder.
    items = PlanOutputs({"/clips/holiday.avi"}, audio, QString());
    QCOMPARE(items[0].output, QDir::homePath() + "/holiday.mp3");

    // A relative output directory is resolved against the current directory, giving an absolute
    // output path.
    items = PlanOutputs({"a.avi"}, video, "relative");
    QCOMPARE(items[0].output, QDir::current().absoluteFilePath("relative/a.flv"));

    // The window's run of several files writes each beside its video.
    items = PlanOutputsBesideInputs({"/clips/holiday.avi", "rel/x.mov", "/b/x.mov"}, video);
    QCOMPARE(items[0].output, QString("/clips/holiday.flv"));
    QCOMPARE(items[1].output, QDir::current().absoluteFilePath("rel/x.flv"));
    QCOMPARE(items[2].output, QString("/b/x.flv"));
    QVERIFY(OutputCollisions(items, Language::English).isEmpty());

    // Only an output that is there, of an input that is there, is asked about.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Empty files are enough: only existence matters. c.avi is deliberately not created.
    for (const char *name : {"a.avi", "a.flv", "b.avi", "c.flv"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    items = PlanOutputsBesideInputs(
        {dir.filePath("a.avi"), dir.filePath("b.avi"), dir.filePath("c.avi")}, video);
    // a.flv is listed because both it and a.avi exist; b.flv does not exist; c.flv exists but its
    // input c.avi does not, so it is left out.
    QCOMPARE(ExistingOutputs(items), QStringList{dir.filePath("a.flv")});
}

void BatchLogicTest::findsCollidingOutputNames()
{
    Settings video;
    // "/out" without a trailing slash plans the same names as "/out/" above.
    QVERIFY(
        OutputCollisions(PlanOutputs({"/a/x.avi", "/b/y.avi"}, video, "/out"), Language::English)
            .isEmpty());
    // x.avi and x.mp4 from different folders both map to /out/x.flv; the message names both inputs
    // and the shared output.
    const QStringList twice = OutputCollisions(
        PlanOutputs({"/a/x.avi", "/b/y.avi", "/b/x.mp4"}, video, "/out"), Language::English);
    QCOMPARE(twice, QStringList{"/a/x.avi and /b/x.mp4 would both be converted to /out/x.flv"});
    // The same input given twice also counts as a collision, reported here in French.
    QCOMPARE(
        OutputCollisions(PlanOutputs({"/a/x.avi", "/a/x.avi"}, video, "/out"), Language::French),
        QStringList{"/a/x.avi et /a/x.avi seraient tous deux convertis en /out/x.flv"});
    // An output that would replace another input of the same batch.
    const QStringList overInput = OutputCollisions(
        PlanOutputs({"/out/x.avi", "/out/x.flv"}, video, "/out"), Language::English);
    // Checked with contains, so any further message for this batch would not fail the test.
    QVERIFY(overInput.contains(
        "/out/x.avi would be converted to /out/x.flv, which is also a file to convert"));
}

void BatchLogicTest::drawsTheLiveLine()
{
    // 45.3 percent done, 10 of 22 seconds processed, at speed 1.
    const auto p = progressAt(45.3, 10.0, 22.0, 1.0);
    // The percentage shows as 45 and 22 minus 10 leaves 12 seconds at speed 1, printed 0:12; the
    // folder is dropped, and a width of 0 leaves the line unshortened.
    QCOMPARE(LiveLine(3, 12, "/clips/holiday.avi", p, Language::English, 0),
             QString("[3/12] holiday.avi  45 %  0:12 left"));
    QCOMPARE(LiveLine(3, 12, "/clips/holiday.avi", p, Language::French, 0),
             QString("[3/12] holiday.avi  45 %  reste 0:12"));
    // Before the engine knows the length: the name alone.
    QCOMPARE(LiveLine(1, 2, "a.avi", vexo::EngineProgress{}, Language::English, 80),
             QString("[1/2] a.avi"));
}

void BatchLogicTest::fitsTheLiveLineInTheTerminal()
{
    const auto p = progressAt(45, 10, 22, 1);
    const QString name = "my_holiday_video_2007.avi";
    // At width 80 the whole line, 49 characters, fits unchanged.
    QCOMPARE(LiveLine(3, 12, name, p, Language::English, 80),
             QString("[3/12] my_holiday_video_2007.avi  45 %  0:12 left"));
    // At 45 the name is cut in the middle with "...", keeping its start and extension, and the
    // progress part stays whole; the line is 42 characters.
    QCOMPARE(LiveLine(3, 12, name, p, Language::English, 45),
             QString("[3/12] my_ho...o_2007.avi  45 %  0:12 left"));
    // At 20 the shortened name is kept and the line is cut after it, dropping the progress part,
    // leaving 19 characters.
    QCOMPARE(LiveLine(3, 12, name, p, Language::English, 20), QString("[3/12] my_ho...o_20"));
}

void BatchLogicTest::summarisesAndChoosesTheExitCode_data()
{
    // BatchTally's four numbers are, in order, converted, skipped, failed and not done, as the
    // summaries show.
    QTest::addColumn<BatchTally>("tally");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("exitCode");

    // Exit code 0 only when nothing was skipped, failed or left undone.
    QTest::newRow("all converted")
        << BatchTally{3, 0, 0, 0} << 0 << "Converted: 3   Skipped: 0   Failed: 0   Total time: 1:05"
        << 0;
    QTest::newRow("one skipped") << BatchTally{2, 1, 0, 0} << 0
                                 << "Converted: 2   Skipped: 1   Failed: 0   Total time: 1:05" << 1;
    QTest::newRow("one failed") << BatchTally{2, 0, 1, 0} << 0
                                << "Converted: 2   Skipped: 0   Failed: 1   Total time: 1:05" << 1;
    // A signal gives 128 plus its number: 2 gives 130, and 15 gives 143 in the next row; "Not
    // done" appears only in these rows, where that count is not zero.
    QTest::newRow("Ctrl-C") << BatchTally{1, 0, 0, 2} << 2
                            << "Converted: 1   Skipped: 0   Failed: 0   Not done: 2   Total "
                               "time: 1:05"
                            << 130;
    QTest::newRow("SIGTERM") << BatchTally{0, 0, 0, 1} << 15
                             << "Converted: 0   Skipped: 0   Failed: 0   Not done: 1   Total "
                                "time: 1:05"
                             << 143;
}

void BatchLogicTest::summarisesAndChoosesTheExitCode()
{
    QFETCH(BatchTally, tally);
    QFETCH(int, signal);
    QFETCH(QString, summary);
    QFETCH(int, exitCode);

    // 65'400 milliseconds is 65.4 seconds, printed 1:05 with the fraction dropped.
    QCOMPARE(SummaryLine(tally, 65'400, Language::English), summary);
    QCOMPARE(BatchExitCode(tally, signal), exitCode);
}

void BatchLogicTest::formatsElapsedTime()
{
    // FormatElapsed takes milliseconds and drops the remainder: 59'999 prints 0:59, not 1:00.
    QCOMPARE(FormatElapsed(0), QString("0:00"));
    QCOMPARE(FormatElapsed(59'999), QString("0:59"));
    // Minutes are not padded, and hours appear only past the hour: 3'723'000 ms is 3723 s, 1 h 2
    // min 3 s, so 1:02:03.
    QCOMPARE(FormatElapsed(600'000), QString("10:00"));
    QCOMPARE(FormatElapsed(3'723'000), QString("1:02:03"));
    // The French summary keeps the same order and shows "Non traités" because its fourth count is
    // not zero.
    QCOMPARE(SummaryLine({1, 2, 3, 4}, 5'000, Language::French),
             QString("Convertis : 1   Ignorés : 2   Echecs : 3   Non traités : 4   Durée totale "
                     ": 0:05"));
}

void BatchLogicTest::tellsTheWindowHowFarTheBatchIs()
{
    EngineProgress progress;
    // A fresh EngineProgress gives only the counter and the file name, without a percentage.
    QCOMPARE(BatchProgressText(2, 5, "/v/clip.avi", progress), QString("2/5 clip.avi"));
    progress.percent = 45.7;
    // 45.7 shows as 45: the fraction is dropped, not rounded.
    QCOMPARE(BatchProgressText(2, 5, "/v/clip.avi", progress), QString("2/5 clip.avi 45 %"));
    // A long name is shortened in the middle with "...", keeping its start and extension.
    QCOMPARE(BatchProgressText(10, 12, "/v/a very long holiday name.avi", progress),
             QString("10/12 a ver...y name.avi 45 %"));
    progress.percent = 130; // an engine that overshoots its own estimate
    // Progress above 100 is shown capped at 100.
    QCOMPARE(BatchProgressText(1, 1, "c.avi", progress), QString("1/1 c.avi 100 %"));

    QCOMPARE(BatchPercent(0, {}, 4), 0.0);
    // One file done counts 100, the running ones add 50 and 0: 150 over 4 files is 37.5.
    QCOMPARE(BatchPercent(1, {50, 0}, 4), 37.5);
    QCOMPARE(BatchPercent(3, {100}, 4), 100.0);
    // Zero files gives 0 instead of dividing by zero.
    QCOMPARE(BatchPercent(0, {}, 0), 0.0);
}

void BatchLogicTest::labelsWholeLinesOfFilesRunningAtOnce()
{
    // Buffers the tool output of each running file by its index and hands back only whole lines,
    // each prefixed with that file's label and two spaces.
    LabelledToolText text;
    // No newline yet, so nothing comes out; "frame= 1" waits under index 0.
    QCOMPARE(text.take(0, "[1/2] a.avi", "frame= 1"), QString());
    // Two complete lines for index 1 come out at once; "thr" is kept back.
    QCOMPARE(text.take(1, "[2/2] b.avi", "one\ntwo\nthr"), QString("[2/2] b.avi  one\n"
                                                                   "[2/2] b.avi  two\n"));
    // "0\n" completes index 0's kept text into "frame= 10", which only now is printed.
    QCOMPARE(text.take(0, "[1/2] a.avi", "0\n"), QString("[1/2] a.avi  frame= 10\n"));
    // pending lists the indexes that still hold part of a line: only 1 does.
    QCOMPARE(text.pending(), QList<qsizetype>{1});
    // rest flushes what is left with a newline added; a second call finds nothing, and the index
    // leaves pending.
    QCOMPARE(text.rest(1, "[2/2] b.avi"), QString("[2/2] b.avi  thr\n"));
    QCOMPARE(text.rest(1, "[2/2] b.avi"), QString());
    QVERIFY(text.pending().isEmpty());
}

void BatchLogicTest::everyTextExistsInBothLanguages()
{
    // Walks each message from BatchUsage through BatchTotalTime by integer value.
    for (int t = int(MessageId::BatchUsage); t <= int(MessageId::BatchTotalTime); ++t) {
        const auto text = MessageId(t);
        const QString french = MessageText(text, Language::French);
        const QString english = MessageText(text, Language::English);
        // On failure the number of the message is printed.
        QVERIFY2(!french.isEmpty() && !english.isEmpty(), qPrintable(QString::number(t)));
        // A text that reads the same in both languages fails, printing the English one.
        QVERIFY2(french != english, qPrintable(english));
        // The same placeholders in both, so that either language takes the same arguments.
        for (const char *marker : {"%1", "%2", "%3"})
            QCOMPARE(french.contains(marker), english.contains(marker));
    }
}

// QTEST_GUILESS_MAIN starts a QCoreApplication rather than a QApplication, so no display is
// needed; the .moc include supplies the meta-object code for this file's Q_OBJECT class.
QTEST_GUILESS_MAIN(BatchLogicTest)
#include "batch_logic_test.moc"
