// Tests of the tagstamp executable on FLV files made by the real ffmpeg, checked by an
// independent walker, by ffprobe and ffmpeg's framemd5, and by flvmeta --check.
#include "codec_info.h"
#include "flv_walker.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using walker::Amf;
using walker::FlvFile;

namespace {

// The path of the executable under test, taken from the TAGSTAMP_EXE macro.
const std::string tagstampExe = TAGSTAMP_EXE;

// exitCode holds the child's exit status, or 128 plus the signal number when a signal ended it.
struct RunResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The temporary folder made in TagstampEnv::SetUp; every test writes below it, and TearDown
// removes it all.
fs::path g_dir;

// Gives an empty string when the file can't be opened.
std::string slurp(const fs::path &path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// Runs a real child process; its output goes through files so that nothing can block.
RunResult run(const std::vector<std::string> &argv)
{
    // Every run uses these same two names. That only works because run waits for each child before
    // the next starts.
    const fs::path outPath = g_dir / ".child-out";
    const fs::path errPath = g_dir / ".child-err";
    const pid_t pid = fork();
    // In the child: O_TRUNC clears output left by an earlier run before the child writes.
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char *> args;
        for (const std::string &arg : argv)
            args.push_back(const_cast<char *>(arg.c_str()));
        args.push_back(nullptr);
        // execvp searches PATH, so ffmpeg, ffprobe, flvmeta and prlimit are found there; if exec
        // fails, the child exits with 127.
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return result;
}

// Splits on newlines; a last line without a newline is kept, and no empty line is added after a
// final newline.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

// ffprobe's compact output as one map of key=value per entry.
std::vector<std::map<std::string, std::string>> probe(const fs::path &file, const std::string &what,
                                                      const std::string &select = {})
{
    // With compact=p=0 each line looks like codec_type=video|size=1234. It is split on '|' and
    // then on the first '=', and fields without '=' are dropped.
    std::vector<std::string> argv{"ffprobe", "-v", "error"};
    if (!select.empty()) {
        argv.push_back("-select_streams");
        argv.push_back(select);
    }
    for (const char *arg : {"-show_entries", what.c_str(), "-of", "compact=p=0", file.c_str()})
        argv.push_back(arg);
    const RunResult result = run(argv);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::map<std::string, std::string>> entries;
    for (const std::string &line : lines(result.out)) {
        std::map<std::string, std::string> entry;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '|');) {
            const auto eq = field.find('=');
            if (eq != std::string::npos)
                entry[field.substr(0, eq)] = field.substr(eq + 1);
        }
        entries.push_back(entry);
    }
    return entries;
}

// Stream, dts, pts, size and hash of every packet, as ffmpeg reads them. ffmpeg shows cue
// points as packets of a data stream, which only the audio and video mapping leaves out.
std::vector<std::string> frameHashes(const fs::path &file, bool audioVideoOnly = false)
{
    // The "?" makes each mapping optional, so an audio-only or video-only clip doesn't fail.
    std::vector<std::string> argv{"ffmpeg", "-v", "error", "-i", file.string()};
    for (const char *map : audioVideoOnly ? std::vector<const char *>{"0:v?", "0:a?"}
                                          : std::vector<const char *>{"0"}) {
        argv.push_back("-map");
        argv.push_back(map);
    }
    for (const char *arg : {"-c", "copy", "-f", "framemd5", "-"})
        argv.push_back(arg);
    const RunResult result = run(argv);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> packets;
    for (const std::string &line : lines(result.out)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cols;
        std::istringstream fields(line);
        for (std::string col; std::getline(fields, col, ',');)
            cols.push_back(col);
        // framemd5 columns are stream, dts, pts, duration, size and hash. Column 3 is left out, so
        // packet durations take no part in the comparison.
        if (cols.size() == 6)
            packets.push_back(cols[0] + cols[1] + cols[2] + cols[4] + cols[5]);
    }
    return packets;
}

// Any name in dir containing ".tagstamp-" counts as a temporary file left by the tool.
std::vector<fs::path> leftovers(const fs::path &dir)
{
    std::vector<fs::path> found;
    for (const auto &entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".tagstamp-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

void writeBytes(const fs::path &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char *>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
}

// ffmpegArgs goes between the fixed ffmpeg options and the output path. width, height and audio
// are what the metadata test expects the output to report.
struct Clip
{
    const char *name;
    std::vector<std::string> ffmpegArgs;
    uint32_t width; // 0: no video
    uint32_t height;
    bool audio;
};

// Lets gtest print a parameter by its name.
std::ostream &operator<<(std::ostream &os, const Clip &clip)
{
    return os << clip.name;
}

// extended_timestamps shifts the output by 20000 seconds, or 20,000,000 ms. That is more than the
// 16,777,215 ms that 24 bits can hold, so those tags use the extended timestamp byte.
const std::vector<Clip> clips = {
    {"flv1_mp3",
     {"-f", "lavfi", "-i", "testsrc2=size=176x144:rate=25", "-f", "lavfi", "-i",
      "sine=frequency=440:sample_rate=22050", "-t", "2", "-c:v", "flv1", "-g", "10", "-c:a",
      "libmp3lame", "-b:a", "32k"},
     176,
     144,
     true},
    {"audio_only_stereo",
     {"-f", "lavfi", "-i", "sine=sample_rate=44100", "-t", "1.5", "-ac", "2", "-c:a", "libmp3lame"},
     0,
     0,
     true},
    {"audio_only_11k",
     {"-f", "lavfi", "-i", "sine=sample_rate=11025", "-t", "1.5", "-c:a", "libmp3lame"},
     0,
     0,
     true},
    {"video_only_small_custom_size",
     {"-f", "lavfi", "-i", "testsrc2=size=170x100:rate=25", "-t", "1.2", "-c:v", "flv1", "-g", "7"},
     170,
     100,
     false},
    {"video_only_large_custom_size",
     {"-f", "lavfi", "-i", "testsrc2=size=400x48:rate=10", "-t", "1", "-c:v", "flv1"},
     400,
     48,
     false},
    {"h264_high_cropped_aac_mono",
     {"-f",         "lavfi", "-i",       "testsrc2=size=170x100:rate=25",
      "-f",         "lavfi", "-i",       "sine=sample_rate=44100",
      "-t",         "2",     "-c:v",     "libx264",
      "-profile:v", "high",  "-pix_fmt", "yuv420p",
      "-g",         "12",    "-bf",      "2",
      "-c:a",       "aac"},
     170,
     100,
     true},
    {"h264_high444_interlaced",
     {"-f", "lavfi", "-i", "testsrc2=size=90x50:rate=25", "-t", "1", "-c:v", "libx264",
      "-profile:v", "high444", "-pix_fmt", "yuv444p", "-x264-params", "interlaced=1"},
     90,
     50,
     false},
    {"h264_high422",
     {"-f", "lavfi", "-i", "testsrc2=size=100x60:rate=25", "-t", "1", "-c:v", "libx264",
      "-profile:v", "high422", "-pix_fmt", "yuv422p"},
     100,
     60,
     false},
    {"screen_video",
     {"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10", "-t", "1", "-c:v", "flashsv"},
     64,
     48,
     false},
    {"screen_video_2",
     {"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10", "-t", "1", "-c:v", "flashsv2"},
     64,
     48,
     false},
    {"extended_timestamps",
     {"-f", "lavfi", "-i", "testsrc2=size=176x144:rate=25", "-f", "lavfi", "-i",
      "sine=sample_rate=22050", "-t", "1", "-c:v", "flv1", "-c:a", "libmp3lame",
      "-output_ts_offset", "20000"},
     176,
     144,
     true},
};

class TagstampEnv : public ::testing::Environment
{
public:
    // mkdtemp fills in the X's in pattern itself, and g_dir copies the result before pattern goes
    // out of scope.
    void SetUp() override
    {
        char pattern[] = "/tmp/tagstamp-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_dir = pattern;
    }
    void TearDown() override { fs::remove_all(g_dir); }
};

// Registered during static initialization, before main runs the tests; gtest takes ownership of
// the environment.
[[maybe_unused]] const auto *const g_env = ::testing::AddGlobalTestEnvironment(new TagstampEnv);

// The clip as ffmpeg wrote it, made once per run.
fs::path makeClip(const Clip &clip)
{
    // Once made, a clip's file stays in g_dir, so later tests in the same run reuse it and ffmpeg
    // runs once per clip.
    const fs::path path = g_dir / (std::string(clip.name) + ".flv");
    if (!fs::exists(path)) {
        std::vector<std::string> argv{"ffmpeg", "-v", "error", "-y"};
        argv.insert(argv.end(), clip.ffmpegArgs.begin(), clip.ffmpegArgs.end());
        argv.push_back(path.string());
        const RunResult result = run(argv);
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
    return path;
}

// Runs the tool with an input and an output path, which may be the same.
RunResult tagstamp(const fs::path &in, const fs::path &out)
{
    return run({tagstampExe, in.string(), out.string()});
}

// An end-of-sequence tag is an AVC video tag (codec 7) whose AVCPacketType byte is 2.
bool hasAvcEndOfSequence(const FlvFile &file)
{
    for (const auto &tag : file.tags)
        if (tag.type == 9 && tag.dataSize() >= 2 && (tag.data()[0] & 0x0F) == 7 &&
            tag.data()[1] == 2)
            return true;
    return false;
}

class ClipTest : public ::testing::TestWithParam<Clip>
{};

TEST_P(ClipTest, metadataDescribesTheFile)
{
    const Clip &clip = GetParam();
    const fs::path in = makeClip(clip);
    const fs::path out = g_dir / (std::string(clip.name) + ".meta.flv");
    const RunResult result = tagstamp(in, out);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const FlvFile file = walker::walk(walker::readFile(out));
    // gtest evaluates the streamed message only on failure, so front() is called only when
    // problems isn't empty.
    EXPECT_TRUE(file.problems.empty()) << file.problems.front();
    ASSERT_EQ(file.metadataTags, 1);
    // Offset 13 means the onMetaData tag comes right after the 9-byte header and the first
    // PreviousTagSize.
    ASSERT_EQ(file.metadataOffset, 13u);
    const Amf &meta = file.metadata;
    const bool hasVideo = clip.width != 0;
    const bool hasAudio = clip.audio;
    // Audio sets flag bit 4 and video bit 1, so a clip with both expects 5.
    EXPECT_EQ(file.flags, (hasAudio ? 4 : 0) | (hasVideo ? 1 : 0));
    EXPECT_EQ(meta.num("filesize"), static_cast<double>(fs::file_size(out)));
    ASSERT_NE(meta.find("hasVideo"), nullptr);
    EXPECT_EQ(meta.find("hasVideo")->boolean, hasVideo);
    EXPECT_EQ(meta.find("hasAudio")->boolean, hasAudio);
    ASSERT_NE(meta.find("metadatacreator"), nullptr);
    EXPECT_EQ(meta.find("metadatacreator")->text, "Vexo VOV Ozezeze");

    // Duration against ffmpeg's own, which it wrote into the file it made.
    const FlvFile original = walker::walk(walker::readFile(in));
    EXPECT_NEAR(meta.num("duration"), original.metadata.num("duration"), 0.05);

    // Sizes and rates against the packets as ffprobe sees them.
    double videoBytes = 0, audioBytes = 0;
    // Every packet that isn't video is counted as audio, because the clips hold nothing else.
    for (const auto &packet : probe(in, "packet=codec_type,size"))
        (packet.at("codec_type") == "video" ? videoBytes : audioBytes) +=
            std::stod(packet.at("size"));
    const double seconds = meta.num("duration");
    const auto streams =
        probe(in, "stream=codec_type,width,height,sample_rate,channels,r_frame_rate");
    for (const auto &stream : streams) {
        if (stream.at("codec_type") == "video") {
            EXPECT_EQ(meta.num("width"), std::stod(stream.at("width")));
            EXPECT_EQ(meta.num("height"), std::stod(stream.at("height")));
            EXPECT_EQ(meta.num("width"), clip.width);
            EXPECT_EQ(meta.num("height"), clip.height);
            const std::string rate = stream.at("r_frame_rate");
            // r_frame_rate is a fraction; for example, "25/1" gives 25 frames a second.
            const double fps = std::stod(rate.substr(0, rate.find('/'))) /
                               std::stod(rate.substr(rate.find('/') + 1));
            EXPECT_NEAR(meta.num("framerate"), fps, fps * 0.02);
            // For example, 50,000 video bytes over 2 seconds give 50000 × 8 / 1000 / 2 = 200
            // kbit/s, and 2% either way is allowed.
            const double kbits = videoBytes * 8 / 1000 / seconds;
            EXPECT_NEAR(meta.num("videodatarate"), kbits, kbits * 0.02);
        } else {
            EXPECT_EQ(meta.num("audiosamplerate"), std::stod(stream.at("sample_rate")));
            EXPECT_EQ(meta.find("stereo")->boolean, stream.at("channels") == "2");
            const double kbits = audioBytes * 8 / 1000 / seconds;
            EXPECT_NEAR(meta.num("audiodatarate"), kbits, kbits * 0.02);
        }
    }

    // A player can seek to the end only when the last picture is a key frame.
    const walker::Tag *lastPicture = nullptr;
    // A picture is any video tag except frame type 5, which holds no picture, and except AVC tags
    // other than NALU packets (type 1). The last such tag is what canSeekToEnd has to reflect.
    for (const auto &tag : file.tags)
        if (tag.type == 9 && tag.dataSize() >= 2 && (tag.data()[0] >> 4) != 5 &&
            ((tag.data()[0] & 0x0F) != 7 || tag.data()[1] == 1))
            lastPicture = &tag;
    ASSERT_NE(meta.find("canSeekToEnd"), nullptr);
    EXPECT_EQ(meta.find("canSeekToEnd")->boolean,
              lastPicture != nullptr && lastPicture->isVideoKeyFrame());

    // Every key frame entry lands on a key frame tag of that time, and they are ffprobe's.
    const Amf *keyFrames = meta.find("keyframes");
    // The keyframes object must be there exactly when the clip has video.
    ASSERT_EQ(keyFrames != nullptr, hasVideo);
    if (hasVideo) {
        const Amf &times = *keyFrames->find("times");
        const Amf &positions = *keyFrames->find("filepositions");
        ASSERT_EQ(times.items.size(), positions.items.size());
        std::map<uint64_t, const walker::Tag *> tagAt;
        for (const auto &tag : file.tags)
            tagAt[tag.offset] = &tag;
        for (size_t i = 0; i < times.items.size(); ++i) {
            // filepositions hold tag offsets, so each one must name the start of a tag found by
            // the walker.
            const auto found = tagAt.find(static_cast<uint64_t>(positions.items[i].number));
            ASSERT_NE(found, tagAt.end()) << "key frame " << i;
            EXPECT_TRUE(found->second->isVideoKeyFrame()) << "key frame " << i;
            // Times are in seconds, so a tag at 1240 ms must be listed as 1.24.
            EXPECT_EQ(found->second->timeMs / 1000.0, times.items[i].number);
        }
        std::vector<std::pair<double, double>> ours, probed;
        for (size_t i = 0; i < times.items.size(); ++i)
            ours.emplace_back(positions.items[i].number, times.items[i].number);
        // ffprobe's pos for a key packet of the first video stream has to equal the position we
        // list, and the two lists must match pair for pair and in order.
        for (const auto &packet : probe(out, "packet=pos,dts_time,flags", "v:0"))
            if (packet.at("flags").find('K') != std::string::npos)
                probed.emplace_back(std::stod(packet.at("pos")), std::stod(packet.at("dts_time")));
        EXPECT_EQ(ours, probed);
        EXPECT_EQ(meta.num("lastkeyframelocation"), positions.items.back().number);
        EXPECT_EQ(meta.num("lastkeyframetimestamp"), times.items.back().number);
    }

    // The independent checker finds no error and no key frame, size or duration fault. It
    // counts H.264 end-of-sequence tags as key frames, which we do not; and it notes streams
    // made of key frames only, which is how the clip was encoded.
    const RunResult check = run({"flvmeta", "--check", out.string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    for (const std::string &line : lines(check.out)) {
        // The lines skipped are the two cases named in the comment above; the W81071 case is
        // skipped only when the file really has an AVC end-of-sequence tag.
        if (line.find("W81071") != std::string::npos && hasAvcEndOfSequence(file))
            continue;
        if (line.find("W60057") != std::string::npos)
            continue;
        // Each remaining line must contain none of these substrings, compared case-sensitively.
        for (const char *word : {"error:", "keyframe", "filesize", "duration"})
            EXPECT_EQ(line.find(word), std::string::npos) << line;
    }
}

TEST_P(ClipTest, mediaIsUnchangedAndRewritesAreStable)
{
    const Clip &clip = GetParam();
    const fs::path in = makeClip(clip);
    const std::vector<uint8_t> inBytes = walker::readFile(in);
    const fs::path out = g_dir / (std::string(clip.name) + ".out.flv");
    ASSERT_EQ(tagstamp(in, out).exitCode, 0);
    // Writing to a separate output must not touch the input's bytes.
    EXPECT_EQ(walker::readFile(in), inBytes) << "input changed";
    EXPECT_EQ(frameHashes(in), frameHashes(out));

    // The space in the name tests a path that contains a space.
    const fs::path inPlace = g_dir / (std::string(clip.name) + " in place.flv");
    fs::copy_file(in, inPlace, fs::copy_options::overwrite_existing);
    // The in-place result must keep this mode, as checked after the run below.
    fs::permissions(inPlace, fs::perms(0640));
    RunResult result = tagstamp(inPlace, inPlace);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Stamping in place must give the same bytes as writing to a separate output.
    EXPECT_EQ(walker::readFile(inPlace), walker::readFile(out));
    EXPECT_EQ(fs::status(inPlace).permissions(), fs::perms(0640));

    // A second run over an already stamped file must change nothing.
    result = tagstamp(inPlace, inPlace);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(walker::readFile(inPlace), walker::readFile(out)) << "second run differs";
    EXPECT_TRUE(leftovers(g_dir).empty());
}

// Test names come from the clip names, which use only letters, digits and underscores, as gtest
// names require.
INSTANTIATE_TEST_SUITE_P(Clips, ClipTest, ::testing::ValuesIn(clips),
                         [](const auto &info) { return std::string(info.param.name); });

// Builds an 11-byte script tag header (type 18, 24-bit big-endian size, 24-bit time then its
// extended byte, stream id 0) followed by amf. It adds no PreviousTagSize; assemble writes that.
std::vector<uint8_t> scriptTag(uint32_t timeMs, const std::vector<uint8_t> &amf)
{
    const auto size = static_cast<uint32_t>(amf.size());
    std::vector<uint8_t> bytes{18,
                               static_cast<uint8_t>(size >> 16),
                               static_cast<uint8_t>(size >> 8),
                               static_cast<uint8_t>(size),
                               static_cast<uint8_t>(timeMs >> 16),
                               static_cast<uint8_t>(timeMs >> 8),
                               static_cast<uint8_t>(timeMs),
                               static_cast<uint8_t>(timeMs >> 24),
                               0,
                               0,
                               0};
    bytes.insert(bytes.end(), amf.begin(), amf.end());
    return bytes;
}

TEST(Tagstamp, keepsCuePointsAndRepairsTheStructure)
{
    const fs::path clip = makeClip(clips.front());
    const FlvFile original = walker::walk(walker::readFile(clip));
    // A cue point in the middle, a second stale onMetaData at the end, no header flags and
    // every PreviousTagSize wrong.
    walker::Tag cue;
    cue.type = 18;
    // The AMF is the 10-letter name onCuePoint and an object with name set to cue1, ended by 0, 0,
    // 0x09: 30 bytes in all.
    cue.bytes = scriptTag(1000, {0x02, 0,   10,  'o',  'n', 'C', 'u', 'e', 'P', 'o',
                                 'i',  'n', 't', 0x03, 0,   4,   'n', 'a', 'm', 'e',
                                 0x02, 0,   4,   'c',  'u', 'e', '1', 0,   0,   0x09});
    std::vector<walker::Tag> tags;
    bool cueAdded = false;
    for (const auto &tag : original.tags) {
        // The cue goes before the first tag at 1000 ms or later; a clip shorter than that would
        // get no cue.
        if (tag.timeMs >= 1000 && !cueAdded) {
            cueAdded = true;
            tags.push_back(cue);
        }
        tags.push_back(tag);
    }
    // A copy of the leading onMetaData goes at the end as a stale second metadata tag.
    tags.push_back(original.tags.front());
    ASSERT_EQ(tags.front().scriptName, "onMetaData");
    const fs::path broken = g_dir / "cue points.flv";
    // Flags 0 and trailer value 0 make the header flags and every PreviousTagSize wrong.
    writeBytes(broken, walker::assemble(0, tags, 0));

    const RunResult result = tagstamp(broken, broken);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const FlvFile fixed = walker::walk(walker::readFile(broken));
    EXPECT_TRUE(fixed.problems.empty()) << fixed.problems.front();
    // 5 is audio (4) plus video (1), which the tool has to work out from the tags.
    EXPECT_EQ(fixed.flags, 5);
    EXPECT_EQ(fixed.metadataTags, 1);
    EXPECT_EQ(fixed.metadataOffset, 13u);
    EXPECT_TRUE(fixed.metadata.find("hasCuePoints")->boolean);
    std::vector<std::vector<uint8_t>> scripts;
    for (const auto &tag : fixed.tags)
        if (tag.type == 18 && tag.scriptName != "onMetaData")
            scripts.push_back(tag.bytes);
    // The cue must come through byte for byte as the only script tag other than onMetaData, so the
    // stale copy must be gone.
    EXPECT_EQ(scripts, std::vector<std::vector<uint8_t>>{cue.bytes});
    // Only audio and video are compared, because ffmpeg also shows the cue as a data packet that
    // the original doesn't have.
    EXPECT_EQ(frameHashes(clip, true), frameHashes(broken, true));
}

// spoil edits the good clip's bytes; mode is given to the input file. With inPlace false the
// output goes into a folder that doesn't exist; prefix runs the tool under another command.
struct BadCase
{
    const char *name;
    std::function<void(std::vector<uint8_t> &)> spoil;
    fs::perms mode = fs::perms(0644);
    bool inPlace = true;
    std::vector<std::string> prefix = {}; // runs the tool under this command
};

TEST(Tagstamp, failuresLeaveTheInputUnchanged)
{
    const fs::path clip = makeClip(clips.front());
    const std::vector<uint8_t> good = walker::readFile(clip);
    // A fixed seed gives the same 4096 bytes on every run; each byte is the top 8 bits of the
    // state after one step.
    const std::vector<uint8_t> noise = [] {
        std::vector<uint8_t> bytes(4096);
        uint32_t state = 12345;
        for (auto &b : bytes)
            b = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 24);
        return bytes;
    }();
    // The truncation cases end inside a tag and inside the last PreviousTagSize; byte 13 is the
    // first tag's type, and 7 is none of 8, 9 or 18. prlimit caps the size of any file the tool
    // writes at half the clip, so the output can't be finished.
    const std::vector<BadCase> cases = {
        {"truncated_in_a_tag", [](auto &b) { b.resize(b.size() * 2 / 3); }},
        {"truncated_in_the_last_tag_size", [](auto &b) { b.resize(b.size() - 2); }},
        {"garbage", [&](auto &b) { b = noise; }},
        {"garbage_after_the_header",
         [&](auto &b) {
             b.resize(13);
             b.insert(b.end(), noise.begin(), noise.end());
         }},
        {"bad_tag_type", [](auto &b) { b[13] = 7; }},
        {"empty_file", [](auto &b) { b.clear(); }},
        {"read_only_file", [](auto &) {}, fs::perms(0444)},
        {"missing_output_folder", [](auto &) {}, fs::perms(0644), false},
        {"no_room_for_the_output",
         [](auto &) {},
         fs::perms(0644),
         true,
         {"prlimit", "--fsize=" + std::to_string(good.size() / 2)}},
    };
    for (const BadCase &bad : cases) {
        SCOPED_TRACE(bad.name);
        const fs::path dir = g_dir / bad.name;
        fs::create_directories(dir);
        const fs::path in = dir / "clip.flv";
        std::vector<uint8_t> bytes = good;
        bad.spoil(bytes);
        writeBytes(in, bytes);
        fs::permissions(in, bad.mode);
        // A separate output is used only when inPlace is false, and its folder is never created.
        const fs::path out = bad.inPlace ? in : dir / "missing" / "out.flv";
        std::vector<std::string> argv = bad.prefix;
        for (const std::string &arg : {tagstampExe, in.string(), out.string()})
            argv.push_back(arg);
        const RunResult result = run(argv);
        EXPECT_NE(result.exitCode, 0);
        // A failure must print exactly one line on stderr, starting with "tagstamp: ".
        EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
        EXPECT_EQ(result.err.rfind("tagstamp: ", 0), 0u) << result.err;
        // The input's bytes and mode must be as they were before the failed run.
        EXPECT_EQ(walker::readFile(in), bytes);
        EXPECT_EQ(fs::status(in).permissions(), bad.mode);
        EXPECT_TRUE(leftovers(dir).empty());
        EXPECT_FALSE(fs::exists(dir / "missing"));
    }
}

// Names of 239 bytes and more once pushed the temporary name past NAME_MAX.
TEST(Tagstamp, longNamesAreStampedInPlace)
{
    const fs::path clip = makeClip(clips.front());
    // Each length is the whole file name; 4 of it is the ".flv" suffix.
    for (const std::size_t length : {200u, 239u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const fs::path dir = g_dir / ("long" + std::to_string(length));
        fs::create_directories(dir);
        const fs::path file = dir / (std::string(length - 4, 'n') + ".flv");
        fs::copy_file(clip, file);
        const RunResult result = tagstamp(file, file);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(walker::walk(walker::readFile(file)).metadataTags, 1);
        EXPECT_TRUE(leftovers(dir).empty());
    }
}

// The engine front keeps an output's hard links; the injector run after it must not split them.
TEST(Tagstamp, hardLinkedFileKeepsItsLinks)
{
    const fs::path dir = g_dir / "linked";
    fs::create_directories(dir);
    const fs::path first = dir / "first.flv";
    const fs::path second = dir / "second.flv";
    fs::copy_file(makeClip(clips.front()), first);
    fs::permissions(first, fs::perms(0640));
    fs::create_hard_link(first, second);
    const RunResult result = tagstamp(first, first);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Both names must still refer to one file holding two links, so the stamped content shows
    // through second too.
    EXPECT_EQ(fs::hard_link_count(first), 2u);
    EXPECT_TRUE(fs::equivalent(first, second));
    EXPECT_EQ(walker::walk(walker::readFile(second)).metadataTags, 1);
    EXPECT_EQ(fs::status(first).permissions(), fs::perms(0640));
    EXPECT_TRUE(leftovers(dir).empty());
}

// What a writer still adds to the file would go into the old one once it is replaced.
TEST(Tagstamp, refusesAFileThatAnotherProcessWrites)
{
    const fs::path dir = g_dir / "written";
    fs::create_directories(dir);
    const fs::path file = dir / "clip.flv";
    fs::copy_file(makeClip(clips.front()), file);
    const std::vector<uint8_t> before = walker::readFile(file);
    // O_CLOEXEC keeps this descriptor out of the tool, so the only writer is this test process.
    const int writer = open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const RunResult result = tagstamp(file, file);
    close(writer);
    // The tool must stop with exit status 1 and leave the file byte for byte as it was.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("another process has the file open for writing"), std::string::npos)
        << result.err;
    EXPECT_EQ(walker::readFile(file), before);
    EXPECT_TRUE(leftovers(dir).empty());
}

// The process id of a process that has ended.
pid_t deadProcess()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Killed outright while it writes, tagstamp leaves no file: the new data has no name yet. A stop
// signal ends it there too, as the signal's own end, not after the file is done.
class KilledWhileWriting : public ::testing::TestWithParam<int>
{};

TEST_P(KilledWhileWriting, leavesNoTemporaryFile)
{
    const int signal = GetParam();
    const FlvFile small = walker::walk(walker::readFile(makeClip(clips.front())));
    // About 30 MB of the clip's tags over and over: long enough to be caught in the middle.
    std::vector<uint8_t> big = {'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0};
    big.reserve((30u << 20) + (1u << 20));
    uint32_t shift = 0, last = 0;
    while (big.size() < (30u << 20)) {
        for (const walker::Tag &tag : small.tags) {
            // Script tags are left out, so the big file has no onMetaData of its own.
            if (tag.type == 18)
                continue;
            const std::size_t at = big.size();
            big.insert(big.end(), tag.bytes.begin(), tag.bytes.end());
            last = tag.timeMs + shift;
            // Rewrites the timestamp fields at header offsets 4 to 7, with the top byte last as
            // the extended byte.
            big[at + 4] = static_cast<uint8_t>(last >> 16);
            big[at + 5] = static_cast<uint8_t>(last >> 8);
            big[at + 6] = static_cast<uint8_t>(last);
            big[at + 7] = static_cast<uint8_t>(last >> 24);
            const auto size = static_cast<uint32_t>(tag.bytes.size());
            // PreviousTagSize is the whole tag, header included, as bytes.size() is.
            const uint8_t previous[4] = {
                static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)};
            big.insert(big.end(), previous, previous + 4);
        }
        // The next pass starts 40 ms after the last tag, so timestamps keep rising across copies.
        shift = last + 40;
    }
    const fs::path dir = g_dir / ("killed-" + std::to_string(signal));
    fs::create_directories(dir);
    const fs::path file = dir / "big.flv";
    writeBytes(file, big);
    // before is another name for big, whose bytes were just written to file.
    const std::vector<uint8_t> &before = big;

    const pid_t pid = fork();
    if (pid == 0) {
        // The tool's output is thrown away so it can't fill a pipe or clutter the test log.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(tagstampExe.c_str(), tagstampExe.c_str(), file.c_str(), file.c_str(), nullptr);
        _exit(127);
    }
    // Wait until it has its output open, then kill it.
    bool caught = false;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    // Polls the tool's open descriptors. A path inside dir that isn't the input itself is taken as
    // its temporary output, and the signal is sent as soon as one appears. The loop is bounded at
    // 200000 rounds.
    for (int step = 0; step < 200000 && !caught; ++step) {
        std::error_code error;
        for (const auto &entry : fs::directory_iterator(fds, error)) {
            const std::string target = fs::read_symlink(entry.path(), error).string();
            if (target.rfind(dir.string() + "/", 0) == 0 && target != file.string()) {
                kill(pid, signal);
                caught = true;
                break;
            }
        }
        // Failing to read the descriptor list is taken to mean the tool has ended.
        if (error && !caught)
            break; // it has ended
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The test is skipped, not failed, when the tool finished before a temporary file was ever
    // seen.
    if (!caught)
        GTEST_SKIP() << "tagstamp finished before it could be caught writing";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(leftovers(dir).empty());
    // Only the input file may remain in the folder, with its bytes unchanged.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(walker::readFile(file), before);
}

// Each signal gets a readable test name.
INSTANTIATE_TEST_SUITE_P(Signals, KilledWhileWriting, ::testing::Values(SIGKILL, SIGTERM),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(info.param == SIGKILL ? "Kill" : "Term");
                         });

// A temporary file named after a process that is gone is removed by the next run in that
// folder; one of a live process is not touched.
TEST(Tagstamp, removesOnlyTheLeftoversOfEndedRuns)
{
    const fs::path dir = g_dir / "leftovers";
    fs::create_directories(dir);
    const fs::path file = dir / "clip.flv";
    fs::copy_file(makeClip(clips.front()), file);
    // The names are .tagstamp-, a process id and a suffix. The test expects the tool to remove
    // only the one with an ended process and the suffix form "a1B2c3". It must keep the one of
    // this live test process and the one ending "notours".
    const fs::path dead = dir / (".tagstamp-" + std::to_string(deadProcess()) + "-a1B2c3");
    const fs::path live = dir / (".tagstamp-" + std::to_string(getpid()) + "-a1B2c3");
    const fs::path other = dir / (".tagstamp-" + std::to_string(deadProcess()) + "-notours");
    for (const auto &path : {dead, live, other})
        writeBytes(path, {1, 2, 3});
    const RunResult result = tagstamp(file, file);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
}

TEST(Tagstamp, usage)
{
    // -h must print the usage on stdout and exit 0; a single argument must print it on stderr and
    // exit 2.
    const RunResult help = run({tagstampExe, "-h"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: tagstamp"), std::string::npos);
    const RunResult wrong = run({tagstampExe, "only-one.flv"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("Usage: tagstamp"), std::string::npos);
}

// Picture sizes from key frame bytes of codecs that ffmpeg cannot write.
TEST(Tagstamp, pictureSizeOfKeyFrames)
{
    struct Row
    {
        const char *name;
        std::vector<uint8_t> bytes;
        uint32_t width; // 0: no size expected
        uint32_t height;
    };
    const std::vector<Row> rows = {
        // VP6 intra frame, profile 3: rows 9, columns 11, cut by 6 and 4.
        {"vp6", {0x14, 0x64, 0x00, 0x36, 9, 11, 9, 11}, 170, 140},
        // Profile 0 carries a coefficient offset before the size.
        {"vp6_simple_profile", {0x14, 0x00, 0x00, 0x30, 0x00, 0x10, 2, 3, 2, 3}, 48, 32},
        {"vp6_alpha", {0x15, 0x11, 0x00, 0x00, 0x20, 0x00, 0x36, 4, 5, 4, 5}, 79, 63},
        {"vp6_inter_frame", {0x14, 0x00, 0x80, 0x36, 9, 11, 9, 11}, 0, 0},
        {"vp6_cut_beyond_size", {0x14, 0xFF, 0x00, 0x36, 0, 0, 0, 0}, 0, 0},
        {"h263_cut_short", {0x12, 0x00, 0x00}, 0, 0},
    };
    // A size is expected exactly when the row gives a nonzero width, and then width and height
    // must both match.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto size = tagstamp::keyFramePictureSize(row.bytes.data(), row.bytes.size());
        ASSERT_EQ(size.has_value(), row.width != 0);
        if (size) {
            EXPECT_EQ(size->width, row.width);
            EXPECT_EQ(size->height, row.height);
        }
    }
}

} // namespace
