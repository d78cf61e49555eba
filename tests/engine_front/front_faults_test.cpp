// The engine front where the world is hostile: names that ffmpeg would write to without asking,
// read-only files and links, signals while it probes a stalled source, a front killed outright,
// a full file system. Nothing of the user's may be lost, and no process or temporary file left.
#include "front_support.h"
#include "support/fuse_mount.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

using namespace front_test;
using namespace std::chrono_literals;

constexpr const char *kPrecious = "precious bytes that must survive";

// A 10 s clip at 160x120: with the realtime filter, a conversion that is still going when the
// test acts.
std::string longClip(const fs::path &dir)
{
    const std::string path = (dir / "long.avi").string();
    const ChildResult run = runProcess({"/usr/bin/ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                        "testsrc2=s=160x120:r=25:d=10", "-c:v", "mpeg4", path});
    EXPECT_EQ(run.status, 0) << run.err;
    return path;
}

struct StrayCase
{
    const char *name;
    const char *before;  // options before the stray word
    const char *answers; // standard input
    int status;
    bool replaced;
};

// "-b 300 victim.mp3": the classic dialect has no value after 300, so ffmpeg takes the word as
// a second output; "-f flv notes.txt" writes an FLV over a text file.
const StrayCase kStrays[] = {
    {"AfterBitRate", "-b 300", "", 1, false},
    {"AfterFormat", "-f flv", "", 1, false},
    {"YesForTheOutputIsNotYesForIt", "-y -b 300", "", 1, false},
    {"SaidNo", "-b 300", "n\n", 1, false},
    {"SaidYes", "-t 0.5 -vn -b 300", "y\n", 0, true},
};

void PrintTo(const StrayCase &row, std::ostream *out)
{
    *out << row.name;
}

class StrayWord : public FrontTest, public testing::WithParamInterface<StrayCase>
{};

TEST_P(StrayWord, namingAFileIsNotReplacedWithoutAsking)
{
    const auto &row = GetParam();
    const fs::path victim = m_dir / "victim.mp3";
    writeFile(victim, kPrecious);
    const fs::path output = m_dir / "out.flv";
    Words args = {"-i", clip()};
    for (const auto &word : split(row.before))
        args.push_back(word);
    args.push_back(victim.string());
    args.push_back(output.string());
    const ChildResult run = runFront(args, {.input = row.answers});
    EXPECT_EQ(run.status, row.status) << run.err;
    EXPECT_NE(run.err.find("File '" + victim.string() + "' already exists. Overwrite ? [y/N] "),
              std::string::npos)
        << run.err;
    if (row.replaced) {
        EXPECT_EQ(probe(victim.string()).at("a.codec_name"), "mp3");
        EXPECT_TRUE(fs::exists(output));
    } else {
        EXPECT_EQ(readFile(victim), kPrecious);
        EXPECT_FALSE(fs::exists(output));
    }
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

INSTANTIATE_TEST_SUITE_P(Table, StrayWord, testing::ValuesIn(kStrays),
                         [](const auto &info) { return std::string(info.param.name); });

// The classic dialect writes one file per name: options before a name are that file's.
TEST_F(FrontTest, classicMultiOutputStillWritesEachFile)
{
    const fs::path first = m_dir / "first.mp3";
    const fs::path second = m_dir / "second.flv";
    const ChildResult run = runFront({"-i", clip(), "-t", "0.5", "-vn", "-ab", "64", first.string(),
                                      "-s", "160x120", second.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto audio = probe(first.string());
    EXPECT_EQ(audio.at("a.codec_name"), "mp3");
    EXPECT_EQ(audio.count("v.codec_name"), 0u);
    EXPECT_EQ(probe(second.string()).at("v.width"), "160");
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

TEST_F(FrontTest, readOnlyOutputIsRefusedEvenWhenToldYes)
{
    const fs::path output = m_dir / "locked.flv";
    writeFile(output, kPrecious);
    fs::permissions(output, fs::perms(0444));
    if (geteuid() == 0) { // someone else's, as root sees it
        ASSERT_EQ(chown(output.c_str(), 12345, 12345), 0);
    }
    const ChildResult run =
        runFront({"-i", clip(), "-t", "0.5", output.string()}, {.input = "y\n"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("'" + output.string() + "' is read-only"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(output), kPrecious);
    EXPECT_EQ(fs::status(output).permissions(), fs::perms(0444));
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

// The input under its own name, a hard link or a symbolic link: a re-encoding of itself would
// take its place, and with it the original.
TEST_F(FrontTest, inputItselfIsNeverAnOutput)
{
    const fs::path input = m_dir / "in.flv";
    fs::copy_file(clip(), input);
    fs::create_hard_link(input, m_dir / "hard.flv");
    fs::create_symlink("in.flv", m_dir / "soft.flv");
    const std::string before = readFile(input);
    for (const char *name : {"in.flv", "hard.flv", "soft.flv"}) {
        SCOPED_TRACE(name);
        const fs::path output = m_dir / name;
        const ChildResult run =
            runFront({"-i", input.string(), "-y", output.string()}, {.input = "y\n"});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("'" + output.string() + "' is the input itself"), std::string::npos)
            << run.err;
        EXPECT_EQ(readFile(input), before);
    }
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

// A name that was free when the conversion began and was taken meanwhile is someone else's.
TEST_F(FrontTest, nameTakenDuringTheConversionIsLeftToItsOwner)
{
    const fs::path output = m_dir / "out.flv";
    const ChildResult run = runFront({"-i", clip(), "-vf", "realtime", output.string()},
                                     {.onProgress = [&] { writeFile(output, kPrecious); }});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("'" + output.string() + "' appeared during the conversion"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(readFile(output), kPrecious);
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

TEST_F(FrontTest, symbolicLinkIsWrittenThroughKeepingModeAndOwner)
{
    const fs::path target = m_dir / "real.flv";
    const fs::path link = m_dir / "link.flv";
    writeFile(target, kPrecious);
    fs::permissions(target, fs::perms(0640));
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(target.c_str(), 12345, 23456), 0);
    }
    fs::create_symlink("real.flv", link);
    const ChildResult run =
        runFront({"-i", clip(), "-t", "0.5", "-s", "160x120", link.string()}, {.input = "y\n"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real.flv");
    EXPECT_EQ(probe(target.string()).at("v.width"), "160");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    if (root) {
        EXPECT_EQ(info.st_uid, 12345u);
        EXPECT_EQ(info.st_gid, 23456u);
    }
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

TEST_F(FrontTest, danglingLinkGetsItsTargetMade)
{
    const fs::path link = m_dir / "link.flv";
    fs::create_directory(m_dir / "sub");
    fs::create_symlink("sub/made.flv", link);
    const ChildResult run = runFront({"-i", clip(), "-t", "0.5", link.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(probe((m_dir / "sub" / "made.flv").string()).at("v.codec_name"), "flv1");
    EXPECT_EQ(hiddenFiles(m_dir / "sub"), Words{});
}

TEST_F(FrontTest, hardLinksStayOneFile)
{
    const fs::path first = m_dir / "first.flv";
    const fs::path second = m_dir / "second.flv";
    writeFile(first, kPrecious);
    fs::create_hard_link(first, second);
    const ChildResult run =
        runFront({"-i", clip(), "-t", "0.5", "-s", "160x120", first.string()}, {.input = "y\n"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::hard_link_count(first), 2u);
    EXPECT_TRUE(fs::equivalent(first, second));
    EXPECT_EQ(probe(second.string()).at("v.width"), "160");
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

// A source that never answers: a listening socket that accepts no one. A client's connection
// is made all the same, and its request waits for ever.
class StalledServer
{
public:
    StalledServer()
    {
        m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
            listen(m_socket, 8) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_address = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/in.avi";
    }
    ~StalledServer()
    {
        if (m_socket >= 0)
            close(m_socket);
    }
    StalledServer(const StalledServer &) = delete;
    StalledServer &operator=(const StalledServer &) = delete;
    const std::string &address() const { return m_address; }

private:
    int m_socket = -1;
    std::string m_address;
};

// ffprobe blocks for ever on a source that never answers. A stop signal must reach it, and the
// front must end without leaving it behind.
TEST_F(FrontTest, stopSignalWhileProbingAStalledSourceLeavesNoProcess)
{
    const StalledServer server;
    ASSERT_FALSE(server.address().empty());
    // An MPEG output needs the input's frame rate, so the front probes first.
    Started front = startFront({"-i", server.address(), "-b", "250", (m_dir / "out.mpg").string()});
    ASSERT_GT(front.pid, 0);
    const pid_t probe = waitForChild(front.pid, "ffprobe", "-show_entries");
    ASSERT_GT(probe, 0) << "the front did not start ffprobe";
    kill(front.pid, SIGTERM);
    const int status = front.wait(10s);
    close(front.input);
    if (status < 0) {
        kill(front.pid, SIGKILL);
        front.wait(5s);
    }
    EXPECT_EQ(status, 255);
    EXPECT_TRUE(waitUntilGone(probe, 2s)) << "ffprobe " << probe << " is still running";
    if (isRunning(probe))
        kill(probe, SIGKILL);
    EXPECT_FALSE(fs::exists(m_dir / "out.mpg"));
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

// A console closed while the overwrite question waits ends the front, not the wait.
TEST_F(FrontTest, stopSignalDuringTheQuestionEndsTheFront)
{
    const fs::path output = m_dir / "out.flv";
    writeFile(output, kPrecious);
    Started front = startFront({"-i", clip(), output.string()});
    ASSERT_GT(front.pid, 0);
    usleep(500000); // the front reads its version cache and asks
    kill(front.pid, SIGHUP);
    const int status = front.wait(5s);
    close(front.input);
    if (status < 0) {
        kill(front.pid, SIGKILL);
        front.wait(5s);
    }
    EXPECT_EQ(status, 255);
    EXPECT_EQ(readFile(output), kPrecious);
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

// The front gives up the probe of a stalled source after its time limit and goes on (here to
// ffmpeg, which waits on the source in turn until stopped).
TEST_F(FrontTest, probeOfAStalledSourceHasATimeLimit)
{
    const StalledServer server;
    ASSERT_FALSE(server.address().empty());
    Started front = startFront({"-i", server.address(), "-b", "250", (m_dir / "out.mpg").string()});
    ASSERT_GT(front.pid, 0);
    const pid_t probe = waitForChild(front.pid, "ffprobe", "-show_entries", 5s);
    ASSERT_GT(probe, 0);
    EXPECT_TRUE(waitUntilGone(probe, 25s)) << "the probe was not stopped";
    const pid_t engine = waitForChild(front.pid, "ffmpeg", "-progress", 10s);
    EXPECT_GT(engine, 0) << "the front did not go on after the probe";
    kill(front.pid, SIGTERM);
    EXPECT_EQ(front.wait(10s), 255);
    close(front.input);
    if (engine > 0) {
        EXPECT_TRUE(waitUntilGone(engine, 2s));
    }
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

// Killed outright, the front cannot pass anything on: ffmpeg must end by itself, and the next
// run in the folder removes what the killed one left.
TEST_F(FrontTest, killedFrontTakesFfmpegWithItAndItsLeftoversGoNextRun)
{
    const std::string input = longClip(m_dir);
    const fs::path output = m_dir / "out.flv";
    Started front = startFront({"-i", input, "-vf", "realtime", output.string()});
    ASSERT_GT(front.pid, 0);
    const pid_t engine = waitForChild(front.pid, "ffmpeg", "-progress");
    ASSERT_GT(engine, 0) << "the front did not start ffmpeg";
    usleep(300000);
    kill(front.pid, SIGKILL);
    EXPECT_EQ(front.wait(5s), 128 + SIGKILL);
    close(front.input);
    EXPECT_TRUE(waitUntilGone(engine, 2s)) << "ffmpeg " << engine << " runs on";
    if (isRunning(engine))
        kill(engine, SIGKILL);
    EXPECT_FALSE(fs::exists(output));
    ASSERT_EQ(hiddenFiles(m_dir).size(), 1u) << "the killed front left nothing to clean";

    // A folder of a front that still runs (this test's own id) is not touched.
    const fs::path live = m_dir / (".vexo-" + std::to_string(getpid()) + "-abcdef");
    fs::create_directory(live);
    writeFile(live / "out.flv", "in progress");
    const ChildResult next = runFront({"-i", clip(), "-t", "0.5", output.string()});
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(hiddenFiles(m_dir), Words{live.filename().string()});
    EXPECT_EQ(readFile(live / "out.flv"), "in progress");
}

// A tmpfs of the given size, mounted for the test; the test is skipped where mounting is not
// allowed (not root, or no such right in a container).
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const fs::path &where, const std::string &size) : m_path(where)
    {
        fs::create_directory(m_path);
        m_mounted = mount("tmpfs", m_path.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            umount2(m_path.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;
    bool mounted() const { return m_mounted; }
    const fs::path &path() const { return m_path; }

private:
    fs::path m_path;
    bool m_mounted = false;
};

#define REQUIRE_MOUNTED(small)                                                                     \
    if (!(small).mounted())                                                                        \
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root with the right to mount); "       \
                    "the full-disk case is not tried"

TEST_F(FrontTest, fullFileSystemKeepsTheOldOutput)
{
    SmallFileSystem small(m_dir / "small", "1m");
    REQUIRE_MOUNTED(small);
    const fs::path output = small.path() / "out.avi";
    writeFile(output, kPrecious);
    // Far more than 1 MB: raw pictures.
    const ChildResult run =
        runFront({"-i", clip(), "-vcodec", "rawvideo", "-an", output.string()}, {.input = "y\n"});
    EXPECT_NE(run.status, 0) << run.err;
    EXPECT_TRUE(readFile(output) == kPrecious) << "the old output was replaced";
    EXPECT_EQ(hiddenFiles(small.path()), Words{});
}

// A file with two names is rewritten in place; with no room for the new content beside the
// old, it is left as it was.
TEST_F(FrontTest, fullFileSystemKeepsAHardLinkedOutput)
{
    SmallFileSystem small(m_dir / "small", "1m");
    REQUIRE_MOUNTED(small);
    // Ten seconds of sound: 7 s of mono 16-bit WAV at 44100 Hz is about 617 KB, which fits
    // once but not twice beside the old file.
    const std::string sound = (m_dir / "sound.wav").string();
    ASSERT_EQ(runProcess({"/usr/bin/ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                          "sine=r=44100:d=10", sound})
                  .status,
              0);
    const fs::path output = small.path() / "out.wav";
    writeFile(output, std::string(100 * 1024, 'x'));
    fs::create_hard_link(output, small.path() / "other.wav");
    const ChildResult run = runFront(
        {"-i", sound, "-t", "7", "-ar", "44100", "-ac", "1", output.string()}, {.input = "y\n"});
    EXPECT_NE(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("cannot make room"), std::string::npos) << run.err;
    EXPECT_TRUE(readFile(output) == std::string(100 * 1024, 'x')) << "the old output changed";
    EXPECT_TRUE(fs::equivalent(output, small.path() / "other.wav"));
    EXPECT_EQ(hiddenFiles(small.path()), Words{});
}

// A FUSE drive (bindfs here; sshfs and ntfs-3g alike) refuses the exclusive rename that puts a
// new output in place; the conversion must not be thrown away for it.
TEST_F(FrontTest, outputsOnAFuseDriveArePutInPlace)
{
    test_support::FuseMount fuse(m_dir / "source", m_dir / "fuse");
    if (!fuse.mounted())
        GTEST_SKIP() << fuse.whyNot() << "; the FUSE drive case is not tried";
    const fs::path output = m_dir / "fuse" / "out.flv";
    ChildResult run = runFront({"-i", clip(), "-t", "0.5", output.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(probe((m_dir / "source" / "out.flv").string()).at("v.codec_name"), "flv1");
    run = runFront({"-i", clip(), "-t", "0.5", "-s", "160x120", output.string()}, {.input = "y\n"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(probe((m_dir / "source" / "out.flv").string()).at("v.width"), "160");
    EXPECT_EQ(hiddenFiles(m_dir / "source"), Words{});
}

TEST_F(FrontTest, longOutputNamesWork)
{
    const fs::path output = m_dir / (std::string(251, 'n') + ".flv");
    const ChildResult run = runFront({"-i", clip(), "-t", "0.5", output.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(probe(output.string()).at("v.codec_name"), "flv1");
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

} // namespace
