// The built engine front run as a child process on clips made by the real ffmpeg: conversions
// checked with ffprobe, the overwrite question, nothing lost on failure or signals, a missing
// ffmpeg, awkward file names, progress lines and the help text.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vexo/engine_progress.h>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

const std::string kFront = VEXO_FFMPEG_FRONT;
const std::string kUsageItem = VEXO_ITEM_FFMPEGTXT;

struct ChildResult
{
    int status = -1; // exit status, or 128 + signal
    std::string out;
    std::string err;
};

struct RunSetup
{
    std::string input = {};   // fed to standard input, which is then closed
    Words environment = {};   // "NAME=value" sets, "NAME" removes
    std::string folder = {};  // working folder
    int signalOnProgress = 0; // sent once the first progress line has come
};

ChildResult runProcess(const Words &words, const RunSetup &setup = {})
{
    std::map<std::string, std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        env[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
    }
    for (const auto &change : setup.environment) {
        const auto equals = change.find('=');
        if (equals == std::string::npos)
            env.erase(change);
        else
            env[change.substr(0, equals)] = change.substr(equals + 1);
    }
    std::vector<std::string> envText;
    for (const auto &[name, value] : env)
        envText.push_back(name + "=" + value);
    std::vector<char *> envp, argv;
    for (auto &text : envText)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    Words args = words;
    for (auto &word : args)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (!setup.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, setup.folder.c_str());
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    ChildResult run;
    if (failed) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        run.err = std::strerror(failed);
        return run;
    }
    signal(SIGPIPE, SIG_IGN);
    if (!setup.input.empty()) [[maybe_unused]]
        auto written = write(in[1], setup.input.data(), setup.input.size());
    close(in[1]);

    bool signalled = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    char buffer[8192];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "child did not end: " << words[0];
            break;
        }
        if (poll(fds, 2, 1000) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                continue;
            }
            (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
        }
        if (setup.signalOnProgress && !signalled &&
            run.out.find("progress percent") != std::string::npos) {
            kill(pid, setup.signalOnProgress);
            signalled = true;
        }
    }
    for (int fd : {fds[0].fd, fds[1].fd})
        if (fd >= 0)
            close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

ChildResult runFront(const Words &args, const RunSetup &setup = {})
{
    Words words = {kFront};
    words.insert(words.end(), args.begin(), args.end());
    return runProcess(words, setup);
}

Words split(const std::string &text)
{
    Words words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// "v.width", "a.sample_rate", "format.duration"... of the first video and audio streams.
std::map<std::string, std::string> probe(const std::string &file)
{
    const ChildResult run = runProcess(
        {"/usr/bin/ffprobe", "-v", "error", "-show_entries",
         "stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,channels,bit_rate,"
         "sample_aspect_ratio:format=duration",
         "-of", "flat", file});
    std::map<std::string, std::string> raw, result;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"')
            value = value.substr(1, value.size() - 2);
        raw[line.substr(0, equals)] = value;
    }
    for (const auto &[key, value] : raw) {
        if (key.rfind("format.", 0) == 0) {
            result[key] = value;
            continue;
        }
        // streams.stream.N.key
        const auto dot = key.find('.', 15);
        if (key.rfind("streams.stream.", 0) != 0 || dot == std::string::npos)
            continue;
        const std::string type = raw[key.substr(0, dot) + ".codec_type"];
        const std::string prefix = type == "video" ? "v." : type == "audio" ? "a." : "";
        if (!prefix.empty() && !result.count(prefix + key.substr(dot + 1)))
            result[prefix + key.substr(dot + 1)] = value;
    }
    return result;
}

std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void writeFile(const fs::path &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Every name in the folder that starts with a dot: leftovers of the front.
Words hiddenFiles(const fs::path &folder)
{
    Words names;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().filename().string()[0] == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

class FrontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "engine_front_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }

    void TearDown() override { fs::remove_all(m_dir); }

    // A 2 s 320x240 clip at 25 frames/s with stereo sound.
    std::string clip()
    {
        const std::string path = (m_dir / "clip.avi").string();
        if (!fs::exists(path)) {
            const ChildResult run = runProcess({"/usr/bin/ffmpeg",
                                                "-v",
                                                "error",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "testsrc2=s=320x240:r=25:d=2",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "sine=f=440:r=44100:d=2",
                                                "-ac",
                                                "2",
                                                "-c:v",
                                                "mpeg4",
                                                "-q:v",
                                                "5",
                                                "-c:a",
                                                "pcm_s16le",
                                                path});
            EXPECT_EQ(run.status, 0) << run.err;
        }
        return path;
    }

    // One second of six-channel sound.
    std::string sixChannels()
    {
        const std::string path = (m_dir / "six.wav").string();
        const ChildResult run =
            runProcess({"/usr/bin/ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=r=44100:d=1",
                        "-af", "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0", path});
        EXPECT_EQ(run.status, 0) << run.err;
        return path;
    }

    // A 1 s clip of 425x355, a size today's video encoders refuse.
    std::string oddSized()
    {
        const std::string path = (m_dir / "odd.mkv").string();
        const ChildResult run =
            runProcess({"/usr/bin/ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                        "testsrc=s=425x355:r=10:d=1", "-pix_fmt", "yuv444p", "-c:v", "ffv1", path});
        EXPECT_EQ(run.status, 0) << run.err;
        return path;
    }

    fs::path m_dir;
};

struct Conversion
{
    const char *name;
    const char *options;
    const char *output;
    std::vector<std::pair<std::string, std::string>> expected; // "" means: no such stream
    const char *message = "";                                  // part of standard error
    bool sixChannelInput = false;
    bool oddSizeInput = false;
};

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
     "out.mpg", {{"v.codec_name", "mpeg1video"}, {"v.r_frame_rate", "25/1"}}, "12.5 frames/s"},
    {"Mp2TooRichFor22050", "-vn -ab 192 -ar 22050 -ac 1", "out.mp2",
     {{"a.codec_name", "mp2"}, {"a.bit_rate", "160000"}}, "using 160 kbit/s"},
    {"OddInputSizeAtOriginalSize", "-b 250 -vcodec wmv2", "out.wmv",
     {{"v.codec_name", "wmv2"}, {"v.width", "424"}, {"v.height", "354"}}, "has an odd side",
     false, true},
    {"Mpeg1AtTheInputsRate", "-b 250", "out.mpg",
     {{"v.codec_name", "mpeg1video"}, {"v.r_frame_rate", "30/1"}}, "cannot have 10/1", false, true},
    {"WmvSixChannelsMixedDown", "-vn -ab 128 -ar 44100", "out.wmv",
     {{"a.codec_name", "wmav2"}, {"a.channels", "2"}}, "at most 2 channels", true},
    {"EmptyStartOffset", "-s 160x120 -ss -t 1", "out.flv", {{"v.width", "160"}}, "-ss has no value"},
};
// clang-format on

void PrintTo(const Conversion &row, std::ostream *out)
{
    *out << row.name;
}

class Converts : public FrontTest, public testing::WithParamInterface<Conversion>
{};

TEST_P(Converts, toWhatFfprobeSees)
{
    const auto &row = GetParam();
    const std::string input = row.sixChannelInput ? sixChannels()
                              : row.oddSizeInput  ? oddSized()
                                                  : clip();
    const std::string output = (m_dir / row.output).string();
    Words args = {"-i", input};
    for (const auto &word : split(row.options))
        args.push_back(word);
    args.push_back(output);
    const ChildResult run = runFront(args);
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

INSTANTIATE_TEST_SUITE_P(Table, Converts, testing::ValuesIn(kConversions),
                         [](const auto &info) { return std::string(info.param.name); });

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
        ASSERT_TRUE(pixel[0] > 200 && pixel[1] < 60 && pixel[2] < 60)
            << "pixel " << x << ": " << int(pixel[0]) << "," << int(pixel[1]) << ","
            << int(pixel[2]);
    }
}

struct ProgressCase
{
    const char *name;
    const char *options;
    double duration;
};

const ProgressCase kProgress[] = {
    {"WholeInput", "-s 160x120", 2.0},
    {"AfterStartAndLength", "-s 160x120 -ss 0.5 -t 1", 1.0},
    {"StartOnly", "-s 160x120 -ss 1.5", 0.5},
};

void PrintTo(const ProgressCase &row, std::ostream *out)
{
    *out << row.name;
}

class ReportsProgress : public FrontTest, public testing::WithParamInterface<ProgressCase>
{};

TEST_P(ReportsProgress, onStandardOutputEndingWithProgressEnd)
{
    Words args = {"-i", clip()};
    for (const auto &word : split(GetParam().options))
        args.push_back(word);
    args.push_back((m_dir / "p.flv").string());
    const ChildResult run = runFront(args);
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
    const auto &last = updates[updates.size() - 2];
    EXPECT_FALSE(last.end);
    ASSERT_TRUE(last.duration && last.percent && last.time) << run.out;
    EXPECT_DOUBLE_EQ(*last.duration, GetParam().duration);
    EXPECT_NEAR(*last.percent, 100.0, 5.0);
    // ffmpeg's own messages stay on standard error.
    EXPECT_NE(run.err.find("Duration:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, ReportsProgress, testing::ValuesIn(kProgress),
                         [](const auto &info) { return std::string(info.param.name); });

struct OverwriteCase
{
    const char *name;
    const char *answer;
    int status;
    bool replaced;
};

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
    const ChildResult run = runFront({"-i", clip(), "-s", "160x120", "-t", "0.5", output.string()},
                                     {.input = row.answer});
    EXPECT_EQ(run.status, row.status) << run.err;
    EXPECT_NE(run.err.find("File '" + output.string() + "' already exists. Overwrite ? [y/N] "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("Not overwriting - exiting") != std::string::npos, !row.replaced);
    if (row.replaced)
        EXPECT_EQ(probe(output.string()).at("v.codec_name"), "flv1");
    else
        EXPECT_EQ(readFile(output), "old bytes");
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

INSTANTIATE_TEST_SUITE_P(Table, AsksBeforeOverwriting, testing::ValuesIn(kOverwrites),
                         [](const auto &info) { return std::string(info.param.name); });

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

struct EngineCase
{
    const char *name;
    bool emptyPath;       // PATH holds only a folder without ffmpeg
    bool selfOnPath;      // PATH holds only a folder whose "ffmpeg" is the front itself
    const char *variable; // VEXO_FFMPEG: nullptr unset, "SELF" the front
    int status;
};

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
    const fs::path bin = m_dir / "bin";
    fs::create_directory(bin);
    if (row.selfOnPath)
        fs::create_symlink(kFront, bin / "ffmpeg");
    Words environment = {"PATH=" + bin.string(), "VEXO_FFMPEG"};
    if (row.variable)
        environment.back() =
            "VEXO_FFMPEG=" + (std::string(row.variable) == "SELF" ? kFront : row.variable);
    const fs::path output = m_dir / "out.flv";
    const ChildResult run = runFront({"-i", clip(), "-s", "160x120", "-t", "0.5", output.string()},
                                     {.environment = environment});
    EXPECT_EQ(run.status, row.status) << run.err;
    if (row.status == 127) {
        EXPECT_NE(run.err.find("Debian package \"ffmpeg\""), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(output));
    } else {
        EXPECT_EQ(probe(output.string()).at("v.codec_name"), "flv1");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FindsTheEngine, testing::ValuesIn(kEngines),
                         [](const auto &info) { return std::string(info.param.name); });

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
    const ChildResult help = runFront({"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, readFile(kUsageItem));
    EXPECT_NE(help.out.find("-padcolor"), std::string::npos);

    const ChildResult missing = runFront({"-i", clip()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("usage: vexo-ffmpeg -i INPUT"), std::string::npos);

    const ChildResult bad = runFront({"-i", clip(), "-b", "vbr", (m_dir / "x.flv").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("-b needs a bit rate"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(m_dir / "x.flv"));
}

} // namespace
