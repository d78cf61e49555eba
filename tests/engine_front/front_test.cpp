// The built engine front run as a child process on clips made by the real ffmpeg: conversions
// checked with ffprobe, the overwrite question, nothing lost on failure or signals, a missing
// ffmpeg, awkward file names, progress lines and the help text.
#include "front_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vexo/engine_progress.h>

namespace {

using namespace front_test;

// Path of the file whose exact bytes -h must print.
const std::string kUsageItem = VEXO_ITEM_FFMPEGTXT;

// One row of the conversion table. Every row runs once with each entry of kEngines41.
struct Conversion
{
    const char *name;
    const char *options;
    const char *output;
    // Keys as probe names them. {"v.codec_name", ""} demands that the output has no video stream.
    std::vector<std::pair<std::string, std::string>> expected; // "" means: no such stream
    // With the default "", find returns 0, so rows without a message pass this check whatever
    // standard error holds.
    const char *message = "";                                  // part of standard error
    // sixChannelInput is checked first, so it wins if both flags are set.
    bool sixChannelInput = false;
    bool oddSizeInput = false;
};

// The same settings as the first table row.
const char *const kStart = "-s 320x240 -r 30 -b 250 -hq -deinterlace -ab 64 -ar 22050 -ac 1";

// clang-format off
const Conversion kConversions[] = {
    {"StartSettingsFlv", kStart, "out.flv",
     {{"v.codec_name", "flv1"}, {"v.width", "320"}, {"v.height", "240"}, {"v.r_frame_rate", "30/1"},
      {"a.codec_name", "mp3"}, {"a.sample_rate", "22050"}, {"a.channels", "1"}}},
    {"PadsCropAspectVolumeAvi",
     "-r 25 -sameq -vcodec mpeg4 -padtop 20 -padbottom 20 -cropleft 8 -padcolor FF0000 -aspect 16:9 "
     "-ss 0.5 -t 1 -ab 128 -ar 44100 -ac 2 -vol 300 -g 300", "out.avi",
     {{"v.codec_name", "mpeg4"}, {"v.width", "312"}, {"v.height", "280"},
      {"v.sample_aspect_ratio", "160:117"}, {"v.r_frame_rate", "25/1"}, {"a.sample_rate", "44100"},
      {"a.channels", "2"}}},
    {"AudioOnlyMp3", "-vn -ab 192 -ar 44100 -ac 2", "out.mp3",
     {{"v.codec_name", ""}, {"a.codec_name", "mp3"}, {"a.bit_rate", "192000"}, {"a.channels", "2"}}},
    {"Mpeg1Mpg", "-s 320x240 -r 25 -b 500 -hq -vcodec mpeg1video -ab 64 -ar 44100 -ac 1", "out.mpg",
     {{"v.codec_name", "mpeg1video"}, {"v.width", "320"}, {"a.codec_name", "mp2"}}},
    {"Mpeg2Mpg", "-s 320x240 -r 25 -b 500 -hq -vcodec mpeg2video -ab 64 -ar 44100 -ac 1", "out.mpg",
     {{"v.codec_name", "mpeg2video"}, {"v.width", "320"}, {"a.codec_name", "mp2"}}},
    // A new size gets square pixels, so it shows in its own shape (16:9 here), as it always did.
    {"SquarePixelsAfterScale", "-s 160x90 -b 100", "out.avi",
     {{"v.width", "160"}, {"v.height", "90"}, {"v.sample_aspect_ratio", "1:1"}}},
    {"Mpeg4Avi", "-s 320x240 -r 30 -b 250 -hq -vcodec mpeg4 -ab 64 -ar 22050 -ac 1", "out.avi",
     {{"v.codec_name", "mpeg4"}, {"v.width", "320"}, {"a.codec_name", "mp3"}}},
    {"MsMpeg4Avi", "-s 320x240 -r 30 -b 250 -hq -vcodec msmpeg4v2 -ab 64 -ar 22050 -ac 1", "out.avi",
     {{"v.codec_name", "msmpeg4v2"}, {"v.width", "320"}, {"a.codec_name", "mp3"}}},
    {"Wmv2Wmv", "-s 320x240 -r 30 -b 250 -hq -vcodec wmv2 -ab 64 -ar 22050 -ac 1", "out.wmv",
     {{"v.codec_name", "wmv2"}, {"v.width", "320"}, {"a.codec_name", "wmav2"}}},
    {"AudioOnlyMp2", "-vn -ab 64 -ar 22050 -ac 1", "out.mp2",
     {{"a.codec_name", "mp2"}, {"a.sample_rate", "22050"}, {"a.bit_rate", "64000"}}},
    {"AudioOnlyWav", "-vn -ab 64 -ar 22050 -ac 1", "out.wav",
     {{"a.codec_name", "pcm_s16le"}, {"a.sample_rate", "22050"}, {"a.channels", "1"}}},
    {"PresetOddSizeWmv", "-s 425x355 -r 30 -b 600 -hq -deinterlace -vcodec wmv2 -ab 128 -ar 44100 -ac 2",
     "out.wmv", {{"v.codec_name", "wmv2"}, {"v.width", "424"}, {"v.height", "354"}}, "odd side"},
    {"Mpeg1AtTwelveAndAHalf", "-s 320x240 -r 12.5 -b 250 -vcodec mpeg1video -ab 64 -ar 44100 -ac 1",
     "out.mpg", {{"v.codec_name", "mpeg1video"}, {"v.coded_rate", "25"}}, "12.5 frames/s"},
    {"Mp2TooRichFor22050", "-vn -ab 192 -ar 22050 -ac 1", "out.mp2",
     {{"a.codec_name", "mp2"}, {"a.bit_rate", "160000"}}, "using 160 kbit/s"},
    {"OddInputSizeAtOriginalSize", "-b 250 -vcodec wmv2", "out.wmv",
     {{"v.codec_name", "wmv2"}, {"v.width", "424"}, {"v.height", "354"}}, "has an odd side",
     false, true},
    {"Mpeg1AtTheInputsRate", "-b 250", "out.mpg",
     {{"v.codec_name", "mpeg1video"}, {"v.coded_rate", "30"}}, "cannot have 10/1", false, true},
    {"WmvSixChannelsMixedDown", "-vn -ab 128 -ar 44100", "out.wmv",
     {{"a.codec_name", "wmav2"}, {"a.channels", "2"}}, "at most 2 channels", true},
    {"EmptyStartOffset", "-s 160x120 -ss -t 1", "out.flv", {{"v.width", "160"}}, "-ss has no value"},
};
// clang-format on

void PrintTo(const Conversion &row, std::ostream *out)
{
    *out << row.name;
}

// The ffmpeg the front runs: the system's, and the static 4.1 build that the configure puts
// into the build folder when asked (tests/engine_front/install-ffmpeg-4.sh), which lacks
// -fps_mode.
struct Engine
{
    // Appended to the row name to make the test name, for example Mpeg1MpgFfmpeg41.
    const char *name;
    // Empty means VEXO_FFMPEG is left as the test has it and the front picks its own ffmpeg.
    const char *path; // empty: the one on PATH
};

// Every table row runs twice, once per engine. VEXO_FFMPEG_41 is a path given at compile time.
const Engine kEngines41[] = {{"System", ""}, {"Ffmpeg41", VEXO_FFMPEG_41}};
// Printed right after the missing path, hence the leading blank.
constexpr const char *kFetchFfmpeg41 =
    " is missing: configure with -DVEXO_FETCH_OLD_FFMPEG=ON (./test.sh does) to fetch it";

class Converts : public FrontTest,
                 public testing::WithParamInterface<std::tuple<Conversion, Engine>>
{};

// Converts the chosen input with the row's options, then checks exit status 0, the expected
// message on standard error, each expected ffprobe value, and that no hidden file is left in the
// folder.
TEST_P(Converts, toWhatFfprobeSees)
{
    const auto &[row, engine] = GetParam();
    RunSetup setup;
    // A non-empty path names a specific ffmpeg. When that file is absent the test is skipped
    // rather than failed.
    if (*engine.path) {
        if (!fs::exists(engine.path))
            GTEST_SKIP() << engine.path << kFetchFfmpeg41;
        setup.environment = {std::string("VEXO_FFMPEG=") + engine.path};
    }
    const std::string input = row.sixChannelInput ? sixChannels()
                              : row.oddSizeInput  ? oddSized()
                                                  : clip();
    const std::string output = (m_dir / row.output).string();
    Words args = {"-i", input};
    for (const auto &word : split(row.options))
        args.push_back(word);
    args.push_back(output);
    const ChildResult run = runFront(args, setup);
    // ASSERT stops here, so a failed conversion does not go on to probe a missing file.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    const auto found = probe(output);
    for (const auto &[key, value] : row.expected) {
        if (value.empty())
            EXPECT_EQ(found.count(key), 0u) << key;
        else
            EXPECT_EQ(found.count(key) ? found.at(key) : "(none)", value) << key;
    }
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

// 18 rows times 2 engines gives 36 tests, each named by row and engine.
INSTANTIATE_TEST_SUITE_P(Table, Converts,
                         testing::Combine(testing::ValuesIn(kConversions),
                                          testing::ValuesIn(kEngines41)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// Crops 20 from each side and 10 from top and bottom of a 320x240 picture, then pads 8 left and
// right and 16 top and bottom in red.
TEST_F(FrontTest, cropsAndPadsGiveTheEncodedSizeAndColouredBands)
{
    const std::string output = (m_dir / "bands.avi").string();
    Words args = {"-i", clip()};
    for (const auto &word :
         split("-s 320x240 -croptop 10 -cropbottom 10 -cropleft 20 -cropright 20 -padtop 16 "
               "-padbottom 16 -padleft 8 -padright 8 -padcolor FF0000 -sameq -vcodec mpeg4 -an"))
        args.push_back(word);
    args.push_back(output);
    const ChildResult run = runFront(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto found = probe(output);
    EXPECT_EQ(found.at("v.width"), "296");  // 320 - 40 + 16
    EXPECT_EQ(found.at("v.height"), "252"); // 240 - 20 + 32

    // The first row of the first picture lies in the top band.
    const ChildResult row =
        runProcess({"/usr/bin/ffmpeg", "-v", "error", "-i", output, "-frames:v", "1", "-vf",
                    "format=rgb24,crop=iw:1:0:0", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"});
    ASSERT_EQ(row.out.size(), 296u * 3) << row.err;
    for (std::size_t x = 0; x < 296; ++x) {
        const auto *pixel = reinterpret_cast<const unsigned char *>(row.out.data()) + 3 * x;
        // The limits leave room for encoding error around pure red. The ASSERT stops at the first
        // pixel outside them.
        ASSERT_TRUE(pixel[0] > 200 && pixel[1] < 60 && pixel[2] < 60)
            << "pixel " << x << ": " << int(pixel[0]) << "," << int(pixel[1]) << ","
            << int(pixel[2]);
    }
}

// duration is the length in seconds the front must report for the part it converts.
struct ProgressCase
{
    const char *name;
    const char *options;
    double duration;
};

// The clip lasts 2 s. -t 1 gives 1 s, and -ss 1.5 leaves the last 0.5 s.
const ProgressCase kProgress[] = {
    {"WholeInput", "-s 160x120", 2.0},
    {"AfterStartAndLength", "-s 160x120 -ss 0.5 -t 1", 1.0},
    {"StartOnly", "-s 160x120 -ss 1.5", 0.5},
};

void PrintTo(const ProgressCase &row, std::ostream *out)
{
    *out << row.name;
}

class ReportsProgress : public FrontTest,
                        public testing::WithParamInterface<std::tuple<ProgressCase, Engine>>
{};

// ffmpeg before 4.2 names the time out_time_ms (in microseconds all the same).
TEST_P(ReportsProgress, onStandardOutputEndingWithProgressEnd)
{
    // Every line of standard output must parse as a progress line. The last must be the end line,
    // and the one before it must carry a duration, a percent and a time.
    const auto &[row, engine] = GetParam();
    RunSetup setup;
    if (*engine.path) {
        if (!fs::exists(engine.path))
            GTEST_SKIP() << engine.path << kFetchFfmpeg41;
        setup.environment = {std::string("VEXO_FFMPEG=") + engine.path};
    }
    Words args = {"-i", clip()};
    for (const auto &word : split(row.options))
        args.push_back(word);
    args.push_back((m_dir / "p.flv").string());
    const ChildResult run = runFront(args, setup);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<vexo::EngineProgress> updates;
    for (std::string line; std::getline(lines, line);) {
        const auto progress = vexo::parseEngineProgressLine(line);
        ASSERT_TRUE(progress) << "not a progress line: " << line;
        updates.push_back(*progress);
    }
    ASSERT_GE(updates.size(), 2u) << run.out;
    EXPECT_TRUE(updates.back().end);
    // The last update before the end line.
    const auto &last = updates[updates.size() - 2];
    EXPECT_FALSE(last.end);
    ASSERT_TRUE(last.duration && last.percent && last.time) << run.out;
    EXPECT_DOUBLE_EQ(*last.duration, row.duration);
    // Within 5 points of 100, since the final update may come slightly before the exact end.
    EXPECT_NEAR(*last.percent, 100.0, 5.0);
    // ffmpeg's own messages stay on standard error.
    EXPECT_NE(run.err.find("Duration:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, ReportsProgress,
                         testing::Combine(testing::ValuesIn(kProgress),
                                          testing::ValuesIn(kEngines41)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// A stand-in for an ffmpeg: a script that notes each call and then runs the given program
// (or, without one, only tells the version given).
std::string fakeEngine(const fs::path &folder, const std::string &versionBanner,
                       const std::string &runs)
{
    // Each call first appends its arguments as one line to "calls" next to the script. A test
    // reads that file to count the calls.
    fs::create_directories(folder);
    const fs::path path = folder / "ffmpeg";
    std::string script = "#!/bin/sh\necho \"$*\" >> '" + (folder / "calls").string() + "'\n";
    // A banner is printed with printf, which turns the \n escapes passed from C++ as "\\n" into
    // newlines, and the script exits 0 without running anything.
    if (!versionBanner.empty())
        script += "printf '" + versionBanner + "'\nexit 0\n";
    else
        script += "exec " + runs + " \"$@\"\n";
    writeFile(path, script);
    // Without the execute bits the front could not run the script.
    fs::permissions(path, fs::perms(0755));
    return path.string();
}

// A banner reporting 3.4.8 must give status 127 and a message naming the script and its version.
// The front must make no call beyond the one version query, and must not create the output.
TEST_F(FrontTest, tooOldFfmpegIsNamedAndNothingRuns)
{
    const std::string engine =
        fakeEngine(m_dir / "old",
                   "ffmpeg version 3.4.8 Copyright\\nlibavutil      55. 78.100 / "
                   "55. 78.100\\n",
                   "");
    const fs::path output = m_dir / "out.flv";
    const ChildResult run = runFront({"-i", clip(), "-r", "25", output.string()},
                                     {.environment = {"VEXO_FFMPEG=" + engine}});
    EXPECT_EQ(run.status, 127) << run.err;
    EXPECT_NE(run.err.find("(" + engine + ", version 3.4.8) is too old"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("4.0 or newer"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(m_dir / "old" / "calls"), "-hide_banner -version\n");
    EXPECT_FALSE(fs::exists(output));
}

// The version costs one extra process for each ffmpeg program, not one for each conversion.
TEST_F(FrontTest, versionIsAskedOnceForEachFfmpeg)
{
    // The two conversions run as separate fronts. Only the cache in the test's folder carries what
    // the first learnt, so a second "-version" line in calls means the cache was not used.
    const std::string engine = fakeEngine(m_dir / "logged", "", "/usr/bin/ffmpeg");
    for (const char *name : {"a.flv", "b.flv"}) {
        const ChildResult run = runFront({"-i", clip(), "-t", "0.2", (m_dir / name).string()},
                                         {.environment = {"VEXO_FFMPEG=" + engine}});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string calls = readFile(m_dir / "logged" / "calls");
    std::size_t versions = 0;
    for (std::size_t at = calls.find("-version"); at != std::string::npos;
         at = calls.find("-version", at + 1))
        ++versions;
    EXPECT_EQ(versions, 1u) << calls;
}

// An ffmpeg rewritten in place, with its size and times put back as they were, is asked again.
TEST_F(FrontTest, versionIsAskedAgainOfAChangedFfmpeg)
{
    // Both scripts are padded to 160 bytes and written in place, and the old times are put back.
    // Size, inode and times then match the first run's, yet the front must still ask again and see
    // 3.4.8.
    const fs::path engine = m_dir / "changing" / "ffmpeg";
    fs::create_directories(engine.parent_path());
    const auto writeEngine = [&engine](std::string script) {
        // Padding with '#' after the last command is never run, because the shell execs or exits
        // before reaching it.
        script.resize(160, '#');
        script.back() = '\n';
        writeFile(engine, script);
        fs::permissions(engine, fs::perms(0755));
    };
    writeEngine("#!/bin/sh\nexec /usr/bin/ffmpeg \"$@\"\n");
    const RunSetup setup = {.environment = {"VEXO_FFMPEG=" + engine.string()}};
    ASSERT_EQ(runFront({"-i", clip(), "-t", "0.2", (m_dir / "a.flv").string()}, setup).status, 0);

    struct stat before;
    ASSERT_EQ(stat(engine.c_str(), &before), 0);
    writeEngine("#!/bin/sh\nprintf 'ffmpeg version 3.4.8\\nlibavutil      55. 78.100 / 55. "
                "78.100\\n'\nexit 0\n");
    // utimensat takes access time then modification time, in that order.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, engine.c_str(), times, 0), 0);
    struct stat after;
    ASSERT_EQ(stat(engine.c_str(), &after), 0);
    // These ASSERTs check that the setup really kept the inode and size, so a failure lies in the
    // front and not in the test.
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);

    const ChildResult run =
        runFront({"-i", clip(), "-t", "0.2", (m_dir / "b.flv").string()}, setup);
    EXPECT_EQ(run.status, 127) << run.err;
    EXPECT_NE(run.err.find("version 3.4.8) is too old"), std::string::npos) << run.err;
}

struct OverwriteCase
{
    const char *name;
    const char *answer;
    int status;
    bool replaced;
};

// "Y" counts as yes too. An empty answer closes input at once, which must keep the old file and
// exit 1 just like "n".
const OverwriteCase kOverwrites[] = {
    {"Yes", "y\n", 0, true},
    {"CapitalYes", "Y\n", 0, true},
    {"No", "n\n", 1, false},
    {"EndOfInput", "", 1, false},
};

void PrintTo(const OverwriteCase &row, std::ostream *out)
{
    *out << row.name;
}

class AsksBeforeOverwriting : public FrontTest, public testing::WithParamInterface<OverwriteCase>
{};

TEST_P(AsksBeforeOverwriting, andKeepsTheOldFileUnlessToldYes)
{
    const auto &row = GetParam();
    const fs::path output = m_dir / "old.flv";
    writeFile(output, "old bytes");
    // Without -y the front asks. The answer goes to its standard input, which is then closed.
    const ChildResult run = runFront({"-i", clip(), "-s", "160x120", "-t", "0.5", output.string()},
                                     {.input = row.answer});
    EXPECT_EQ(run.status, row.status) << run.err;
    EXPECT_NE(run.err.find("File '" + output.string() + "' already exists. Overwrite ? [y/N] "),
              std::string::npos)
        << run.err;
    // The refusal text must appear exactly when the old file is kept.
    EXPECT_EQ(run.err.find("Not overwriting - exiting") != std::string::npos, !row.replaced);
    if (row.replaced)
        EXPECT_EQ(probe(output.string()).at("v.codec_name"), "flv1");
    else
        EXPECT_EQ(readFile(output), "old bytes");
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

INSTANTIATE_TEST_SUITE_P(Table, AsksBeforeOverwriting, testing::ValuesIn(kOverwrites),
                         [](const auto &info) { return std::string(info.param.name); });

// A failing conversion with -y must keep the existing output's bytes. Without -y and no existing
// file, it must leave no output at all, and neither case leaves a hidden file.
TEST_F(FrontTest, failedConversionLeavesTheOldOutputAndNoTemporaryFile)
{
    const fs::path output = m_dir / "kept.avi";
    writeFile(output, "old bytes");
    const ChildResult failed =
        runFront({"-i", clip(), "-y", "-vcodec", "no_such_codec", output.string()});
    EXPECT_NE(failed.status, 0);
    EXPECT_NE(failed.err.find("no_such_codec"), std::string::npos) << failed.err;
    EXPECT_EQ(readFile(output), "old bytes");
    EXPECT_EQ(hiddenFiles(m_dir), Words{});

    const fs::path fresh = m_dir / "fresh.avi";
    EXPECT_NE(runFront({"-i", clip(), "-vcodec", "no_such_codec", fresh.string()}).status, 0);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

class StopsOnSignal : public FrontTest, public testing::WithParamInterface<int>
{};

// The signal is sent once the first progress line appears, so the front is mid-conversion. Both
// signals must give status 255, the old bytes kept, no hidden file, and output ending with the end
// line.
TEST_P(StopsOnSignal, removingTheTemporaryFileAndKeepingTheOldOutput)
{
    const fs::path output = m_dir / "stopped.flv";
    writeFile(output, "old bytes");
    // realtime keeps ffmpeg busy long enough to be stopped mid-way.
    const ChildResult run =
        runFront({"-i", clip(), "-y", "-s", "160x120", "-vf", "realtime", output.string()},
                 {.signalOnProgress = GetParam()});
    EXPECT_EQ(run.status, 255) << run.err;
    EXPECT_EQ(readFile(output), "old bytes");
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
    EXPECT_TRUE(run.out.ends_with("progress end\n")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopsOnSignal, testing::Values(SIGTERM, SIGINT),
                         [](const auto &info) {
                             return std::string(info.param == SIGTERM ? "Term" : "Interrupt");
                         });

// One way the front can look for ffmpeg, with the exit status expected.
struct EngineCase
{
    const char *name;
    bool emptyPath;       // PATH holds only a folder without ffmpeg
    bool selfOnPath;      // PATH holds only a folder whose "ffmpeg" is the front itself
    // "SELF" is replaced by kFront, so the variable points at the front itself.
    const char *variable; // VEXO_FFMPEG: nullptr unset, "SELF" the front
    int status;
};

// Only the row naming the real ffmpeg may succeed; every other one must give 127.
const EngineCase kEngines[] = {
    {"NoneOnPath", true, false, nullptr, 127},
    {"OnlyItselfOnPath", false, true, nullptr, 127},
    {"VariableNamesItself", true, false, "SELF", 127},
    {"VariableNamesNothing", true, false, "/no/such/ffmpeg", 127},
    {"VariableNamesTheRealOne", true, false, "/usr/bin/ffmpeg", 0},
};

void PrintTo(const EngineCase &row, std::ostream *out)
{
    *out << row.name;
}

class FindsTheEngine : public FrontTest, public testing::WithParamInterface<EngineCase>
{};

TEST_P(FindsTheEngine, orSaysWhatToInstall)
{
    const auto &row = GetParam();
    // PATH holds only this folder, so the system's ffmpeg cannot be found through PATH.
    const fs::path bin = m_dir / "bin";
    fs::create_directory(bin);
    if (row.selfOnPath)
        fs::create_symlink(kFront, bin / "ffmpeg");
    // The bare "VEXO_FFMPEG" removes any inherited value. A row with a variable replaces that
    // entry with its own setting.
    Words environment = {"PATH=" + bin.string(), "VEXO_FFMPEG"};
    if (row.variable)
        environment.back() =
            "VEXO_FFMPEG=" + (std::string(row.variable) == "SELF" ? kFront : row.variable);
    const fs::path output = m_dir / "out.flv";
    const ChildResult run = runFront({"-i", clip(), "-s", "160x120", "-t", "0.5", output.string()},
                                     {.environment = environment});
    EXPECT_EQ(run.status, row.status) << run.err;
    // On 127 the message must name the package to install, and no output file may exist.
    if (row.status == 127) {
        EXPECT_NE(run.err.find("Debian package \"ffmpeg\""), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(output));
    } else {
        EXPECT_EQ(probe(output.string()).at("v.codec_name"), "flv1");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FindsTheEngine, testing::ValuesIn(kEngines),
                         [](const auto &info) { return std::string(info.param.name); });

// Both names start with a dash and hold blanks, quotes and accents. They are passed as relative
// names, with the front started in m_dir through RunSetup::folder.
TEST_F(FrontTest, namesWithBlanksQuotesAccentsAndLeadingDashWork)
{
    const std::string input = "-clip with 'single' \"double\" été.avi";
    const std::string output = "-out put 'été\".flv";
    fs::copy_file(clip(), m_dir / input);
    const ChildResult run =
        runFront({"-i", input, "-s", "160x120", "-t", "0.5", output}, {.folder = m_dir.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(probe((m_dir / output).string()).at("v.width"), "160");
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

TEST_F(FrontTest, helpPrintsTheUsageItemAndRefusesAnUnusableLine)
{
    // -h must print exactly the usage file on standard output and exit 0.
    const ChildResult help = runFront({"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, readFile(kUsageItem));
    EXPECT_NE(help.out.find("-padcolor"), std::string::npos);

    // An input with no output is refused with status 1 and the usage line.
    const ChildResult missing = runFront({"-i", clip()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("usage: vexo-ffmpeg -i INPUT"), std::string::npos);

    // A bit rate that is not a number is refused with status 1 before any output file is made.
    const ChildResult bad = runFront({"-i", clip(), "-b", "vbr", (m_dir / "x.flv").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("-b needs a bit rate"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(m_dir / "x.flv"));
}

} // namespace
