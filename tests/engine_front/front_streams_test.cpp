// The engine front on pipes, FIFOs, its own descriptors and names that stand for several
// files: conversions run through real shell pipelines under a time limit, so that a hang
// fails the test instead of holding it.
#include "front_support.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace {

using namespace front_test;
using namespace std::chrono_literals;

// Runs a bash line with "$1" the front, "$2" the clip and "$3" the test's folder; killed with
// everything it started after 60 s (status 124). A pipeline fails when any part of it does:
// the rows that pipe the clip into the front convert all of it, since a front that stopped
// reading early would fail its writer.
ChildResult runScript(const std::string &script, const std::string &clip, const fs::path &dir)
{
    return runProcess({"/usr/bin/timeout", "-k", "5", "60", "/bin/bash", "-o", "pipefail", "-c",
                       script, "bash", kFront, clip, dir.string()});
}

std::set<std::string> namesIn(const fs::path &dir)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

struct PipeCase
{
    const char *name;
    const char *script;
    const char *result; // the file in the folder that holds the conversion
    const char *codec;  // its video
    std::string magic;  // its first bytes: no progress line came before them
};

const std::string kFlv = "FLV";
const std::string kMpeg = std::string("\0\0\1\xba", 4);

// clang-format off
const PipeCase kPipes[] = {
    {"DashToDash", R"(cat "$2" | "$1" -i - -f flv - > "$3/out.flv")", "out.flv", "flv1", kFlv},
    {"PipeZeroToPipeOne", R"(cat "$2" | "$1" -i pipe:0 -f flv pipe:1 | cat > "$3/out.flv")",
     "out.flv", "flv1", kFlv},
    {"DevStdinToDevStdoutPipes", R"(cat "$2" | "$1" -i /dev/stdin -f flv /dev/stdout | cat > "$3/out.flv")",
     "out.flv", "flv1", kFlv},
    {"DevStdinToDevStdoutFiles", R"("$1" -i /dev/stdin -t 1 -f flv /dev/stdout < "$2" > "$3/out.flv")",
     "out.flv", "flv1", kFlv},
    {"InheritedDescriptors", R"("$1" -i /dev/fd/3 -t 1 -f flv pipe:4 3< "$2" 4> "$3/out.flv")",
     "out.flv", "flv1", kFlv},
    {"PipeToFile", R"(cat "$2" | "$1" -i - "$3/out.flv")", "out.flv", "flv1", kFlv},
    // An MPEG output needs the input's frame rate, which a probe would have read from the FIFO.
    {"FifoWithItsWriter", R"(mkfifo "$3/in.fifo"; cat "$2" > "$3/in.fifo" & "$1" -i "$3/in.fifo" -t 1 -b 250 "$3/out.mpg")",
     "out.mpg", "mpeg1video", kMpeg},
    {"FifoWithItsReader", R"(mkfifo "$3/out.fifo"; cat "$3/out.fifo" > "$3/out.flv" & "$1" -i "$2" -t 1 -f flv "$3/out.fifo"; wait)",
     "out.flv", "flv1", kFlv},
    {"DeviceOutput", R"("$1" -i "$2" -t 1 -f flv /dev/null && "$1" -i "$2" -t 1 "$3/out.flv")",
     "out.flv", "flv1", kFlv},
};
// clang-format on

void PrintTo(const PipeCase &row, std::ostream *out)
{
    *out << row.name;
}

class ConvertsThroughPipes : public FrontTest, public testing::WithParamInterface<PipeCase>
{};

TEST_P(ConvertsThroughPipes, withoutProbingOrTemporaryFiles)
{
    const auto &row = GetParam();
    const ChildResult run = runScript(row.script, clip(), m_dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string result = (m_dir / row.result).string();
    EXPECT_EQ(readFile(result).substr(0, row.magic.size()), row.magic);
    EXPECT_EQ(probe(result)["v.codec_name"], row.codec);
    for (const auto &name : namesIn(m_dir)) {
        if (name.ends_with(".fifo")) {
            EXPECT_TRUE(fs::is_fifo(m_dir / name)) << name << " is no longer a FIFO";
        }
    }
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

INSTANTIATE_TEST_SUITE_P(Table, ConvertsThroughPipes, testing::ValuesIn(kPipes),
                         [](const auto &info) { return std::string(info.param.name); });

struct RefusalCase
{
    const char *name;
    const char *script;
    const char *message;
};

constexpr const char *kOld = "old bytes\n";

// clang-format off
const RefusalCase kRefusals[] = {
    {"InputFromStandardOutput", R"("$1" -i pipe:1 -t 1 "$3/out.flv")", "is standard output, which cannot be read"},
    {"OutputToStandardError", R"("$1" -i "$2" -f flv /dev/stderr)", "is standard error, which carries ffmpeg's"},
    {"OutputToStandardInput", R"("$1" -i "$2" -f flv pipe:0)", "is standard input, which cannot be written"},
    {"DescriptorNotOpen", R"("$1" -i "$2" -f flv pipe:7)", "names the descriptor 7, which the front was not"},
    {"TwoOutputsToStandardOutput", R"("$1" -i "$2" -f flv - -f flv - > /dev/null)", "which another output already takes"},
    {"QuestionWithInputOnStandardInput", R"(printf 'old bytes\n' > "$3/out.flv"; cat "$2" | "$1" -i - "$3/out.flv")",
     "standard input carries the input, so no answer can be read"},
    {"PictureSequence", R"("$1" -i "$2" -f image2 "$3/img%03d.jpg")", "'$3/img%03d.jpg' numbers a sequence of pictures"},
    {"PictureSequenceByExtension", R"("$1" -i "$2" -s 160x120 "$3/img%d.png")", "numbers a sequence of pictures"},
    {"FurtherOutputIsASequence", R"("$1" -i "$2" "$3/img%02d.png" "$3/out.flv")", "numbers a sequence of pictures"},
    {"Playlist", R"("$1" -i "$2" "$3/list.m3u8")", "would be written as hls, which writes several files"},
    {"Segments", R"("$1" -i "$2" -f segment "$3/part%03d.ts")", "would be written as segment"},
};
// clang-format on

void PrintTo(const RefusalCase &row, std::ostream *out)
{
    *out << row.name;
}

class RefusesBeforeEncoding : public FrontTest, public testing::WithParamInterface<RefusalCase>
{};

TEST_P(RefusesBeforeEncoding, withAClearMessageAndNothingWritten)
{
    const auto &row = GetParam();
    const std::string input = clip();
    const ChildResult run = runScript(row.script, input, m_dir);
    EXPECT_EQ(run.status, 1) << run.err;
    std::string message = row.message;
    if (const auto at = message.find("$3"); at != std::string::npos)
        message.replace(at, 2, m_dir.string());
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    // ffmpeg never started: it would have described the input.
    EXPECT_EQ(run.err.find("Input #0"), std::string::npos) << run.err;
    std::set<std::string> expected = {"clip.avi", "cache"};
    if (fs::exists(m_dir / "out.flv")) {
        EXPECT_EQ(readFile(m_dir / "out.flv"), kOld);
        expected.insert("out.flv");
    }
    std::set<std::string> found = namesIn(m_dir);
    found.insert("cache");
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusesBeforeEncoding, testing::ValuesIn(kRefusals),
                         [](const auto &info) { return std::string(info.param.name); });

struct WaitCase
{
    const char *name;
    bool fifoIsInput; // else the output
};

const WaitCase kWaits[] = {{"FfmpegForAWriter", true}, {"FrontForAReader", false}};

void PrintTo(const WaitCase &row, std::ostream *out)
{
    *out << row.name;
}

class WaitsOnAFifo : public FrontTest, public testing::WithParamInterface<WaitCase>
{};

// A FIFO that nobody opens at the other end: the front and ffmpeg wait, and a stop signal
// ends them both, leaving nothing behind.
TEST_P(WaitsOnAFifo, untilAStopSignalThatLeavesNoProcess)
{
    const auto &row = GetParam();
    const fs::path fifo = m_dir / "x.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string input = row.fifoIsInput ? fifo.string() : clip();
    const fs::path output = row.fifoIsInput ? m_dir / "out.mpg" : fifo;
    Started front = startFront({"-i", input, "-b", "250", "-f", "mpeg", output.string()});
    ASSERT_GT(front.pid, 0);
    pid_t engine = 0;
    if (row.fifoIsInput) {
        engine = waitForChild(front.pid, "ffmpeg", "-progress");
        ASSERT_GT(engine, 0) << "the front did not start ffmpeg";
    } else {
        EXPECT_EQ(waitForChild(front.pid, "ffmpeg", "-progress", 1s), 0)
            << "ffmpeg started without a reader";
    }
    kill(front.pid, SIGTERM);
    const int status = front.wait(10s);
    close(front.input);
    if (status < 0) {
        kill(front.pid, SIGKILL);
        front.wait(5s);
    }
    EXPECT_EQ(status, 255);
    if (engine > 0) {
        EXPECT_TRUE(waitUntilGone(engine, 2s)) << "ffmpeg " << engine << " is still running";
        if (isRunning(engine))
            kill(engine, SIGKILL);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_FALSE(fs::exists(m_dir / "out.mpg"));
    EXPECT_EQ(hiddenFiles(m_dir), Words{});
}

INSTANTIATE_TEST_SUITE_P(Table, WaitsOnAFifo, testing::ValuesIn(kWaits),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
