// The engine front's pure parts: the translation of the classic options, the front's command
// line, time values, file names for ffmpeg and the progress line format.
#include "translate.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <vexo/engine_progress.h>

namespace {

using Words = std::vector<std::string>;

// Splits on any run of whitespace, so the option strings in the tables cannot hold a value with a
// space in it, and doubled spaces never yield empty words. For example, "-ss -t 30" becomes the
// three words -ss, -t and 30.
Words split(const std::string &text)
{
    Words words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// One row of the translation table. A row with a non-empty error only checks that error, so its
// expected and noteParts stay empty. The fields after expected have defaults, so most rows can
// stop early and leave the input facts unknown.
struct TranslationCase
{
    // Also the test's name through the generator passed to INSTANTIATE_TEST_SUITE_P, so it must be
    // unique and made of letters and digits only.
    const char *name;
    const char *options;
    // The output name matters to the result: in the table, a.mp3 gets a default -b:a 64k while
    // a.wav with the same options gets none.
    const char *output;
    std::vector<std::string> expected;       // empty with an error
    std::vector<std::string> noteParts = {}; // each must appear in one note, in order
    // Matched as a substring of result.error, not compared whole.
    const char *error = "";
    int inputChannels = 0;                  // 0: not known
    std::pair<int, int> inputSize = {0, 0}; // 0: not known
    // Given as a ratio string such as "10/1", as the Mpeg1InputRate rows show.
    const char *inputRate = "";             // "": not known
};

// clang-format off
const TranslationCase kTranslations[] = {
    {"StartSettings", "-s 320x240 -r 30 -b 250 -hq -deinterlace -ab 64 -ar 22050 -ac 1", "a.flv",
     {"-vf", "yadif,scale=320:240,setsar=1", "-r", "30", "-fps_mode", "cfr", "-b:v", "250k", "-mbd", "bits",
      "-b:a", "64k", "-ar", "22050", "-ac", "1"}},
    {"SameQualityPadsCropAspect",
     "-r 25 -sameq -vcodec mpeg4 -padtop 20 -padbottom 20 -cropleft 8 -padcolor FF0000 -aspect 16:9 "
     "-ss 10 -t 30 -ab 128 -ar 44100 -ac 2 -vol 300 -g 300", "a.avi",
     {"-r", "25", "-fps_mode", "cfr", "-q:v", "2", "-vcodec", "mpeg4", "-vf",
      "crop=iw-(8+0):ih-(0+0):8:0,setsar=r=16/9*h/w:max=1000,pad=iw+0+0:ih+20+20:0:20:color=0xFF0000",
      "-ss", "10", "-t", "30", "-b:a", "128k", "-ar", "44100", "-ac", "2", "-af", "volume=300/256",
      "-g", "300"}},
    {"AudioOnly", "-vn -ab 192 -ar 44100 -ac 2", "a.mp3",
     {"-vn", "-b:a", "192k", "-ar", "44100", "-ac", "2"}},
    {"DefaultAudioBitRate", "-vn -ar 22050", "a.mp3", {"-vn", "-ar", "22050", "-b:a", "64k"}},
    {"NoBitRateForWav", "-vn -ar 22050 -ac 1", "a.wav", {"-vn", "-ar", "22050", "-ac", "1"}},
    {"NoBitRateWithoutAudio", "-s 160x120 -b 100 -an", "a.avi",
     {"-vf", "scale=160:120,setsar=1", "-b:v", "100k", "-an"}},
    {"NoBitRateForCopy", "-c copy", "a.avi", {"-c", "copy"}},
    {"NormalVolumeLeftOut", "-vn -ab 64 -vol 256", "a.mp3", {"-vn", "-b:a", "64k"}},
    {"BitRateWithUnitKept", "-b 1M -ab 128k", "a.avi", {"-b:v", "1M", "-b:a", "128k"}},
    {"AspectWithoutPadsPassed", "-s 320x240 -b 250 -aspect 16:9", "a.avi",
     {"-vf", "scale=320:240", "-b:v", "250k", "-aspect", "16:9", "-b:a", "64k"}},
    {"AspectWithPadsShapesPixels", "-s 320x240 -padtop 20 -aspect 16:9", "a.avi",
     {"-vf", "scale=320:240,setsar=r=16/9*h/w:max=1000,pad=iw+0+0:ih+20+0:0:20:color=0x000000",
      "-b:a", "64k"}},
    {"PadColourWithoutPadsIgnored", "-padcolor FF0000 -b 100", "a.flv", {"-b:v", "100k", "-b:a", "64k"}},
    {"CropsComeOffTheSize", "-s 320x240 -croptop 10 -cropbottom 10 -cropleft 20 -cropright 20", "a.avi",
     {"-vf", "crop=iw-(20+20):ih-(10+10):20:10,scale=280:220,setsar=1", "-b:a", "64k"}},
    {"OddSizeRoundedDown", "-s 425x355 -b 600 -vcodec wmv2 -ab 128 -ar 44100 -ac 2", "a.wmv",
     {"-vf", "scale=424:354,setsar=1", "-b:v", "600k", "-vcodec", "wmv2", "-b:a", "128k", "-ar", "44100",
      "-ac", "2"},
     {"425x355 has an odd side; using 424x354"}},
    {"OddBandsRoundedDown", "-s 320x240 -croptop 5 -padleft 3", "a.flv",
     {"-vf", "crop=iw-(0+0):ih-(4+0):0:4,scale=320:236,setsar=1,pad=iw+2+0:ih+0+0:2:0:color=0x000000",
      "-b:a", "64k"},
     {"-croptop 5", "-padleft 3"}},
    {"Mpeg1RateMended", "-r 12.5 -b 250", "a.mpg",
     {"-r", "25", "-fps_mode", "cfr", "-b:v", "250k", "-b:a", "64k"}, {"12.5"}},
    {"Mpeg1RateMendedToMultiple", "-r 15 -vcodec mpeg1video", "a.avi",
     {"-r", "30", "-fps_mode", "cfr", "-vcodec", "mpeg1video", "-b:a", "64k"}, {"15"}},
    {"Mpeg1NtscRateKept", "-r 29.97", "a.mpg", {"-r", "29.97", "-fps_mode", "cfr", "-b:a", "64k"}},
    {"Mpeg2KeepsFifteen", "-r 15 -vcodec mpeg2video", "a.mpg",
     {"-r", "15", "-fps_mode", "cfr", "-vcodec", "mpeg2video", "-b:a", "64k"}},
    {"Mpeg2RateMended", "-r 12.5 -vcodec mpeg2video", "a.mpg",
     {"-r", "25", "-fps_mode", "cfr", "-vcodec", "mpeg2video", "-b:a", "64k"}, {"MPEG-2"}},
    {"OtherCodecKeepsRate", "-r 12.5", "a.flv", {"-r", "12.5", "-fps_mode", "cfr", "-b:a", "64k"}},
    {"Mp2BitRateLowered", "-vn -ab 192 -ar 22050 -ac 1", "a.mp2",
     {"-vn", "-b:a", "160k", "-ar", "22050", "-ac", "1"}, {"192 kbit/s; using 160"}},
    {"Mp2BitRateRaised", "-ab 16 -ar 44100", "a.mpg", {"-b:a", "32k", "-ar", "44100"}, {"using 32"}},
    {"Mp2SampleRateMended", "-vn -ab 64 -ar 11025", "a.mp2",
     {"-vn", "-b:a", "64k", "-ar", "16000"}, {"11025 Hz"}},
    {"Mp2DefaultBitRateChecked", "-vn -ar 22050 -acodec mp2", "a.avi",
     {"-vn", "-ar", "22050", "-acodec", "mp2", "-b:a", "64k"}},
    {"WmvManyChannelsMixedDown", "-vn -ab 128 -ar 44100", "a.wmv",
     {"-vn", "-b:a", "128k", "-ar", "44100", "-ac", "2"}, {"6"}, "", 6},
    {"WmvStereoLeftAlone", "-vn -ab 128", "a.wmv", {"-vn", "-b:a", "128k"}, {}, "", 2},
    {"WmvChannelsGiven", "-vn -ab 128 -ac 1", "a.wmv", {"-vn", "-b:a", "128k", "-ac", "1"}, {}, "", 6},
    {"EmptyStartOffsetLeftOut", "-ss -t 30", "a.flv", {"-t", "30", "-b:a", "64k"}, {"-ss has no value"}},
    {"EmptySizeLeftOut", "-s -r 30", "a.flv",
     {"-r", "30", "-fps_mode", "cfr", "-b:a", "64k"}, {"-s has no value"}},
    {"EmptyVolumeAtEnd", "-ab 64 -vol", "a.flv", {"-b:a", "64k"}, {"-vol has no value"}},
    {"NegativeStartIsAValue", "-ss -1", "a.flv", {"-ss", "-1", "-b:a", "64k"}},
    {"RateControlUnits", "-maxrate 500 -minrate 100k -bt 50 -bufsize 200", "a.flv",
     {"-maxrate", "500k", "-minrate", "100k", "-bt", "50k", "-bufsize", "1638400", "-b:a", "64k"}},
    {"OwnFiltersAppended", "-deinterlace -vf hflip -vol 512 -af aecho=0.8:0.9:10:0.5", "a.avi",
     {"-vf", "yadif,hflip", "-af", "volume=512/256,aecho=0.8:0.9:10:0.5", "-b:a", "64k"}},
    {"UnknownOptionsInOrder", "-g 300 -qmin 3 -b 100 -metadata title=x", "a.flv",
     {"-g", "300", "-qmin", "3", "-b:v", "100k", "-metadata", "title=x", "-b:a", "64k"}},
    {"OverwriteSwitchesNotPassed", "-y -g 10", "a.flv", {"-g", "10", "-b:a", "64k"}},
    {"BitRateNotANumber", "-b vbr", "a.flv", {}, {}, "-b needs a bit rate"},
    {"PadNotANumber", "-padtop abc", "a.flv", {}, {}, "-padtop needs a whole number"},
    {"SizeNotASize", "-s big", "a.flv", {}, {}, "-s needs a size"},
    {"PadColourNotHex", "-padtop 2 -padcolor red", "a.flv", {}, {}, "-padcolor needs six"},
    {"VolumeNotANumber", "-vol loud", "a.flv", {}, {}, "-vol needs a whole number"},
    {"CropsEatThePicture", "-s 100x100 -cropleft 60 -cropright 40", "a.flv", {}, {}, "leave no picture"},
    {"AspectNotARatio", "-padtop 2 -aspect wide", "a.flv", {}, {}, "-aspect needs a ratio"},
    {"OddInputSizeMended", "-b 250", "a.flv",
     {"-b:v", "250k", "-vf", "scale=424:354,setsar=1", "-b:a", "64k"},
     {"the input's size 425x355 has an odd side; using 424x354"}, "", 0, {425, 355}},
    {"EvenInputSizeKept", "-b 250", "a.flv", {"-b:v", "250k", "-b:a", "64k"}, {}, "", 0, {320, 240}},
    {"InputSizeUnusedForAudio", "-vn -ab 64", "a.flv", {"-vn", "-b:a", "64k"}, {}, "", 0, {425, 355}},
    {"Mpeg1InputRateMended", "-b 250", "a.mpg",
     {"-b:v", "250k", "-r", "30", "-fps_mode", "cfr", "-b:a", "64k"},
     {"MPEG-1 video cannot have 10/1 frames/s; using 30"}, "", 0, {320, 240}, "10/1"},
    {"Mpeg1InputRateKept", "-b 250", "a.mpg", {"-b:v", "250k", "-b:a", "64k"}, {}, "", 0, {320, 240},
     "25/1"},
    {"H264StartSettings",
     "-s 320x240 -r 30 -b 250 -hq -deinterlace -vcodec h264 -movflags +faststart -ab 64 -ar 22050 -ac 1",
     "a.mp4",
     {"-vf", "yadif,scale=320:240,setsar=1", "-r", "30", "-fps_mode", "cfr", "-b:v", "250k", "-mbd", "bits",
      "-vcodec", "libx264", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-b:a", "64k", "-ar",
      "22050", "-ac", "1"}},
    {"H264SameQualityIsCrf", "-crf 23 -vcodec h264", "a.mp4",
     {"-crf", "23", "-vcodec", "libx264", "-pix_fmt", "yuv420p", "-b:a", "64k"}},
    {"H264ClassicSameQualityIsCrf", "-sameq -vcodec h264", "a.mp4",
     {"-crf", "23", "-vcodec", "libx264", "-pix_fmt", "yuv420p", "-b:a", "64k"}},
    {"Mp4WithoutCodecGetsTheEncoder", "-b 500", "a.mp4",
     {"-b:v", "500k", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-b:a", "64k"}, {}, "", 0, {320, 240}},
    {"UsersPixelFormatKept", "-vcodec h264 -pix_fmt yuv444p", "a.mkv",
     {"-vcodec", "libx264", "-pix_fmt", "yuv444p", "-b:a", "64k"}},
    {"Vp9SpeedAndOpusRate", "-b 250 -vcodec vp9 -ab 64 -ar 22050 -ac 1", "a.webm",
     {"-b:v", "250k", "-vcodec", "libvpx-vp9", "-pix_fmt", "yuv420p", "-deadline", "good", "-cpu-used",
      "5", "-row-mt", "1", "-b:a", "64k", "-ar", "24000", "-ac", "1"},
     {"Opus audio cannot use 22050 Hz; using 24000 Hz"}},
    {"Vp9SameQualityIsCrf", "-crf 32 -b:v 0 -vcodec vp9 -cpu-used 2 -ar 48000", "a.webm",
     {"-crf", "32", "-b:v", "0", "-vcodec", "libvpx-vp9", "-pix_fmt", "yuv420p", "-deadline", "good",
      "-row-mt", "1", "-cpu-used", "2", "-ar", "48000", "-b:a", "64k"}},
    {"OpusRateAboveAll", "-vn -ar 96000", "a.webm", {"-vn", "-ar", "48000", "-b:a", "64k"}, {"96000 Hz"}},
    {"OpusRateTaken", "-vn -ar 16000 -acodec libopus", "a.mkv",
     {"-vn", "-ar", "16000", "-acodec", "libopus", "-b:a", "64k"}},
    {"VideoOffNamesNoEncoder", "-vn -ab 96", "a.mp4", {"-vn", "-b:a", "96k"}},
    {"PictureSequenceRefused", "-f image2", "img%03d.jpg", {}, {}, "numbers a sequence of pictures"},
    {"PictureSequenceByExtensionRefused", "-an", "a/img%d.PNG", {}, {}, "numbers a sequence"},
    {"SinglePictureKept", "-frames:v 1", "img.jpg", {"-frames:v", "1", "-b:a", "64k"}},
    {"UpdatedPictureKept", "-f image2 -update 1", "img%03d.jpg",
     {"-f", "image2", "-update", "1", "-b:a", "64k"}},
    {"PercentSignsThatNumberNothing", "-an", "100%%d %x.png", {"-an"}},
    {"OtherFormatTakesTheNameAsItIs", "-f mjpeg", "x%03d.jpg", {"-f", "mjpeg", "-b:a", "64k"}},
    {"PlaylistRefused", "-b 250", "a.m3u8", {}, {}, "would be written as hls"},
    {"TeeRefused", "-f tee", "a.mkv|b.flv", {}, {}, "would be written as tee"},
};
// clang-format on

void PrintTo(const TranslationCase &row, std::ostream *out)
{
    *out << row.name;
}

// Has no members of its own: each row carries all the inputs and expectations the test needs.
class Translates : public testing::TestWithParam<TranslationCase>
{};

// Copies only the row's known input facts into InputFacts and leaves the rest at their defaults.
// The output can then differ only where a fact was supplied, as the WmvManyChannels and
// OddInputSize rows show.
TEST_P(Translates, classicOptionsToTodays)
{
    const auto &row = GetParam();
    vexo::InputFacts facts;
    if (row.inputChannels)
        facts.audioChannels = row.inputChannels;
    if (row.inputSize.first)
        facts.videoSize = row.inputSize;
    if (*row.inputRate)
        facts.frameRate = row.inputRate;
    const auto result = vexo::translateOptions(split(row.options), row.output, facts);
    // For error rows only the message fragment is checked; args and notes are not looked at.
    if (*row.error) {
        EXPECT_NE(result.error.find(row.error), std::string::npos) << result.error;
        return;
    }
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.args, row.expected);
    // This is an ASSERT so that the indexed loop below never reads past the end of result.notes.
    ASSERT_EQ(result.notes.size(), row.noteParts.size()) << testing::PrintToString(result.notes);
    // Notes are matched by position, so the fragments must be in the order the translation emits
    // them. Each note must also start with the "vexo-ffmpeg: " prefix (rfind at position 0 is a
    // starts-with test) and fit on one line.
    for (std::size_t i = 0; i < row.noteParts.size(); ++i) {
        EXPECT_NE(result.notes[i].find(row.noteParts[i]), std::string::npos) << result.notes[i];
        EXPECT_EQ(result.notes[i].rfind("vexo-ffmpeg: ", 0), 0u);
        EXPECT_EQ(result.notes[i].find('\n'), std::string::npos);
    }
}

// Uses the row's name as the test name, which is why duplicate or non-identifier names would break
// the instantiation.
INSTANTIATE_TEST_SUITE_P(Table, Translates, testing::ValuesIn(kTranslations),
                         [](const auto &info) { return std::string(info.param.name); });

// Only an audio-only wmv output with no -ac asks for the input's channel count. Giving -ac 2,
// turning audio off with -an, or writing .flv instead all make the fact unnecessary. This pairs
// with the WmvManyChannelsMixedDown row, where a known count of 6 adds "-ac 2".
TEST(TranslationFacts, asksForChannelsOnlyWhenTheyMatter)
{
    EXPECT_TRUE(vexo::translateOptions(split("-vn -ab 128"), "a.wmv").wantsInputChannels);
    EXPECT_FALSE(vexo::translateOptions(split("-vn -ab 128 -ac 2"), "a.wmv").wantsInputChannels);
    EXPECT_FALSE(vexo::translateOptions(split("-ab 128 -an"), "a.wmv").wantsInputChannels);
    EXPECT_FALSE(vexo::translateOptions(split("-vn -ab 128"), "a.flv").wantsInputChannels);
}

// Without a switch the policy is Ask; -y gives Always and -n gives Never. The -ss value in clock
// form and the plain -t value are both turned into seconds: 00:00:01.5 becomes 1.5 and 2 becomes
// 2.0.
TEST(TranslationFacts, overwriteSwitchesAndTimes)
{
    EXPECT_EQ(vexo::translateOptions(split("-b 1"), "a.flv").overwrite, vexo::OverwritePolicy::Ask);
    EXPECT_EQ(vexo::translateOptions(split("-y"), "a.flv").overwrite,
              vexo::OverwritePolicy::Always);
    EXPECT_EQ(vexo::translateOptions(split("-n"), "a.flv").overwrite, vexo::OverwritePolicy::Never);
    const auto timed = vexo::translateOptions(split("-ss 00:00:01.5 -t 2"), "a.flv");
    EXPECT_EQ(timed.startSeconds, 1.5);
    EXPECT_EQ(timed.lengthSeconds, 2.0);
}

// The expected split of a front command line. The before, input, options and output fields are
// only compared when the row expects neither help nor an error, so those rows fill them with
// empties.
struct CommandCase
{
    const char *name;
    Words args;
    bool help;
    bool error;
    Words before;
    const char *input;
    Words options;
    const char *output;
};

// The word right after -i is always the input even when it looks like an option ("-h"), and the
// last word is the output even when it looks like a switch ("-n"). Words before -i go to
// beforeInput. An -h elsewhere makes the command a help request even after a valid -i.
const CommandCase kCommands[] = {
    {"Plain",
     {"-i", "in.avi", "-b", "250", "out.flv"},
     false,
     false,
     {},
     "in.avi",
     {"-b", "250"},
     "out.flv"},
    {"NoOptions", {"-i", "in.avi", "out.flv"}, false, false, {}, "in.avi", {}, "out.flv"},
    {"InputOptionsFirst",
     {"-threads", "2", "-i", "in", "out"},
     false,
     false,
     {"-threads", "2"},
     "in",
     {},
     "out"},
    {"NamesLikeOptions", {"-i", "-h", "-n"}, false, false, {}, "-h", {}, "-n"},
    {"HelpAlone", {"-h"}, true, false, {}, "", {}, ""},
    {"HelpAmongOptions", {"-i", "in", "-h", "out"}, true, false, {}, "", {}, ""},
    {"Nothing", {}, false, true, {}, "", {}, ""},
    {"NoOutput", {"-i", "in.avi"}, false, true, {}, "", {}, ""},
    {"NoInput", {"-b", "250", "out.flv"}, false, true, {}, "", {}, ""},
};

void PrintTo(const CommandCase &row, std::ostream *out)
{
    *out << row.name;
}

class SplitsCommand : public testing::TestWithParam<CommandCase>
{};

TEST_P(SplitsCommand, intoInputOptionsAndOutput)
{
    const auto &row = GetParam();
    const auto command = vexo::splitFrontCommand(row.args);
    EXPECT_EQ(command.help, row.help);
    // An error is signalled only by a non-empty message, so the test compares emptiness rather
    // than text.
    EXPECT_EQ(!command.error.empty(), row.error) << command.error;
    if (row.help || row.error)
        return;
    EXPECT_EQ(command.beforeInput, row.before);
    EXPECT_EQ(command.input, row.input);
    EXPECT_EQ(command.options, row.options);
    EXPECT_EQ(command.output, row.output);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitsCommand, testing::ValuesIn(kCommands),
                         [](const auto &info) { return std::string(info.param.name); });

// Plain and fractional seconds, [hh:]mm:ss, the ms/s/us suffixes and a leading minus are read.
// More than three colon fields, exponent notation, empty text and words give nullopt. Traced:
// 00:01:30.5 is 60 plus 30.5, so 90.5, and 1500000us is 1.5.
TEST(TimeValues, parseAsFfmpegReadsThem)
{
    const std::pair<const char *, std::optional<double>> rows[] = {
        {"10", 10.0},
        {"1.5", 1.5},
        {"00:01:30.5", 90.5},
        {"01:30", 90.0},
        {"500ms", 0.5},
        {"2s", 2.0},
        {"-2", -2.0},
        {"1500000us", 1.5},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto &[text, seconds] : rows)
        EXPECT_EQ(vexo::parseSeconds(text), seconds) << text;
}

// Worked numbers. With nothing set, the result is the input duration (10 gives 10, unknown gives
// unknown). A start of 4 takes 10 down to 6, and takes 3 down to 0 rather than a negative value. A
// length of 2 wins over the input and even over an unknown input. An end of 7 with start 4 gives
// 3. lengthSeconds is reset first, so which of length and end wins when both are set is not
// tested.
TEST(TimeValues, expectedDurationFollowsStartAndLength)
{
    vexo::Translation t;
    EXPECT_EQ(vexo::expectedDuration(10.0, t), 10.0);
    EXPECT_EQ(vexo::expectedDuration(std::nullopt, t), std::nullopt);
    t.startSeconds = 4;
    EXPECT_EQ(vexo::expectedDuration(10.0, t), 6.0);
    EXPECT_EQ(vexo::expectedDuration(3.0, t), 0.0);
    t.lengthSeconds = 2;
    EXPECT_EQ(vexo::expectedDuration(10.0, t), 2.0);
    EXPECT_EQ(vexo::expectedDuration(std::nullopt, t), 2.0);
    t.lengthSeconds.reset();
    t.endSeconds = 7;
    EXPECT_EQ(vexo::expectedDuration(10.0, t), 3.0);
}

// Local names get a "file:" prefix so that a leading dash or a "concat:" prefix cannot be read as
// an option or a protocol; spaces and quotes pass through untouched. A name with "://" is kept as
// it is. "-" and "pipe:" followed by digits stay streams, while "pipe:x" is not a valid pipe and
// so becomes a file name.
TEST(EngineNames, localNamesCannotBeReadAsProtocolsOrOptions)
{
    EXPECT_EQ(vexo::engineFileName("clip.avi"), "file:clip.avi");
    EXPECT_EQ(vexo::engineFileName("-clip.avi"), "file:-clip.avi");
    EXPECT_EQ(vexo::engineFileName("concat:a|b"), "file:concat:a|b");
    EXPECT_EQ(vexo::engineFileName("/tmp/a b'c.avi"), "file:/tmp/a b'c.avi");
    EXPECT_EQ(vexo::engineFileName("http://host/clip.avi"), "http://host/clip.avi");
    EXPECT_EQ(vexo::engineFileName("-"), "-");
    EXPECT_EQ(vexo::engineFileName("pipe:1"), "pipe:1");
    EXPECT_EQ(vexo::engineFileName("pipe:x"), "file:pipe:x");

    // Expected order: the fixed front words (no banner, no stdin, no stats, progress on pipe:1),
    // then beforeInput, then -i with the prefixed input, then the translated args. The output name
    // passed in comes last, used exactly as given with no second "file:" prefix.
    vexo::FrontCommand command;
    command.input = "-in.avi";
    command.output = "out.flv";
    command.beforeInput = {"-threads", "1"};
    vexo::Translation translation;
    translation.args = {"-b:v", "250k"};
    const Words expected = {
        "-hide_banner", "-nostdin", "-nostats", "-progress",
        "pipe:1",       "-threads", "1",        "-i",
        "file:-in.avi", "-b:v",     "250k",     "file:/d/.vexo-1-abcdef/out.flv"};
    EXPECT_EQ(vexo::engineArguments(command, translation, "file:/d/.vexo-1-abcdef/out.flv"),
              expected);
}

// Expected descriptors for one name, read as an input and as an output. -1 stands for a nullopt
// result through value_or.
struct StreamNameCase
{
    const char *name;
    int asInput; // -1: no descriptor
    int asOutput;
};

// "-" and a bare "pipe:" mean descriptor 0 as input but 1 as output. A numbered pipe or fd path
// gives its number both ways, and "07" reads as 7. The /dev/std* names are fixed to 0, 1 and 2.
// "/dev/fd/" without a number, the "/dev/fdx/" prefix and ordinary names, even with a leading
// dash, give none.
const StreamNameCase kStreamNames[] = {
    {"-", 0, 1},          {"pipe:", 0, 1},           {"pipe:5", 5, 5},      {"pipe:07", 7, 7},
    {"pipe:x", -1, -1},   {"/dev/stdin", 0, 0},      {"/dev/stdout", 1, 1}, {"/dev/stderr", 2, 2},
    {"/dev/fd/9", 9, 9},  {"/proc/self/fd/3", 3, 3}, {"/dev/fd/", -1, -1},  {"/dev/fdx/1", -1, -1},
    {"clip.avi", -1, -1}, {"-clip.avi", -1, -1},
};

TEST(EngineNames, standardStreamsAndDescriptors)
{
    for (const auto &row : kStreamNames) {
        // The loop is not a parameterised test, so the trace labels a failure with the name being
        // checked.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vexo::standardStreamOf(row.name, false).value_or(-1), row.asInput);
        EXPECT_EQ(vexo::standardStreamOf(row.name, true).value_or(-1), row.asOutput);
    }
}

// ffmpeg gets no overwrite switch: the front's own -y or -n before -i stays with the front, and
// further output names go where the front says.
TEST(EngineNames, noOverwriteSwitchReachesFfmpeg)
{
    // "extra.mp3" is a bare word among the options, so the translation treats it as a second
    // output. With both -y and -n given before -i, the policy asserted below comes out Never.
    const auto command =
        vexo::splitFrontCommand({"-y", "-n", "-i", "in.avi", "-b", "64", "extra.mp3", "out.flv"});
    const auto translation = vexo::translateOptions(command.options, command.output);
    // Exactly one output word is expected, and it is extra.mp3. This must hold before the
    // replacement list below can line up with it.
    ASSERT_EQ(translation.outputWordsAt.size(), 1u);
    // The last argument supplies replacement names for the translation's output words, in order.
    // The check below shows extra.mp3 itself is swapped out and its replacement appears once.
    const Words args = vexo::engineArguments(command, translation, "file:/d/o.flv",
                                             {"file:/d/.vexo-1-x/extra.mp3"});
    EXPECT_EQ(std::count(args.begin(), args.end(), "-y"), 0);
    EXPECT_EQ(std::count(args.begin(), args.end(), "-n"), 0);
    EXPECT_EQ(std::count(args.begin(), args.end(), "extra.mp3"), 0);
    EXPECT_EQ(std::count(args.begin(), args.end(), "file:/d/.vexo-1-x/extra.mp3"), 1);
    EXPECT_EQ(vexo::overwritePolicy(command, translation), vexo::OverwritePolicy::Never);
}

struct OutputWordsCase
{
    const char *name;
    const char *options;
    Words outputs; // the words of the translation that ffmpeg writes to, in order
};

// A bare word not taken as an option's value counts as an output. A value taken by an option does
// not, whether the option is known or not (title=x, 300, flv), and neither does the file after a
// second -i. An empty -ss does not swallow -t, so c.mp3 is still found.
const OutputWordsCase kOutputWords[] = {
    {"None", "-b 300 -ab 64", {}},
    {"AfterAKnownValue", "-b 300 victim.mp3", {"victim.mp3"}},
    {"AfterAKnownSwitch", "-vn first.mp3 -an", {"first.mp3"}},
    {"ValueOfAnUnknownOption", "-f flv notes.txt", {"notes.txt"}},
    {"SecondInputIsNoOutput", "-i other.wav -map 0:v", {}},
    {"UnknownOptionsValuesAreNot", "-metadata title=x -g 300", {}},
    {"SeveralInOrder", "a.mp3 -s 160x120 b.avi", {"a.mp3", "b.avi"}},
    {"AfterAnEmptyField", "-ss -t 5 c.mp3", {"c.mp3"}},
};

void PrintTo(const OutputWordsCase &row, std::ostream *out)
{
    *out << row.name;
}

class FindsOutputWords : public testing::TestWithParam<OutputWordsCase>
{};

TEST_P(FindsOutputWords, thatFfmpegWouldWriteTo)
{
    const auto &row = GetParam();
    // The output name is fixed, so only the words in the option list can become output words.
    const auto translation = vexo::translateOptions(split(row.options), "out.flv");
    Words found;
    // outputWordsAt holds indices into the translated args, not into the original options. The
    // ASSERT guards the index before it is used.
    for (const std::size_t at : translation.outputWordsAt) {
        ASSERT_LT(at, translation.args.size());
        found.push_back(translation.args[at]);
    }
    EXPECT_EQ(found, row.outputs) << testing::PrintToString(translation.args);
}

INSTANTIATE_TEST_SUITE_P(Table, FindsOutputWords, testing::ValuesIn(kOutputWords),
                         [](const auto &info) { return std::string(info.param.name); });

// What "ffmpeg -version" prints, cut to the lines that matter.
std::string versionText(const char *banner, const char *util)
{
    // Only the banner and the libavutil line change per row; the libavcodec line is fixed, so a
    // parse that read it would fail the table.
    return std::string("ffmpeg version ") + banner +
           " Copyright (c) 2000-2024 the FFmpeg developers\nbuilt with gcc 12\nlibavutil      " +
           util + " / " + util + "\nlibavcodec     59. 37.100 / 59. 37.100\n";
}

// The banner forms vary: plain releases, git builds and distribution suffixes. The expected
// release line follows the libavutil pair, so "57. 17.100" gives 5.0 and "57. 28.100" gives 5.1.
// The text field must keep the banner word unchanged.
TEST(EngineVersions, comeFromLibavutil)
{
    const struct
    {
        const char *banner;
        const char *util;
        int major;
        int minor;
    } rows[] = {
        {"3.4.8", "55. 78.100", 3, 0},
        {"4.1.4", "56. 22.100", 4, 0},
        {"N-47683-g0e8eb07980-static", "56. 24.101", 4, 0}, // the npm package's 4.1 build
        {"4.4.2-0ubuntu0.22.04.1", "56. 70.100", 4, 0},
        {"5.0.1", "57. 17.100", 5, 0},
        {"5.1.9-0+deb12u1", "57. 28.100", 5, 1},
        {"6.1.1", "58. 29.100", 6, 0},
        {"7.1.1-1+b1", "59. 39.100", 7, 0},
        {"8.0", "60.  8.100", 8, 0},
        {"n9.0", "61.  0.100", 9, 0},
    };
    for (const auto &row : rows) {
        const auto version = vexo::parseEngineVersion(versionText(row.banner, row.util));
        EXPECT_EQ(version.major, row.major) << row.banner;
        EXPECT_EQ(version.minor, row.minor) << row.banner;
        EXPECT_EQ(version.text, row.banner);
    }
    const auto unknown = vexo::parseEngineVersion("something else\n");
    EXPECT_FALSE(unknown.known());
    EXPECT_TRUE(unknown.atLeast(5, 1)); // not known: the newest forms
}

// The message must name the path and banner version and ask for 4.0 or newer. A version of 4.1, or
// one that could not be read from empty output, gives an empty string, meaning no complaint.
TEST(EngineVersions, belowFourAreTooOld)
{
    const auto old = vexo::parseEngineVersion(versionText("3.4.8", "55. 78.100"));
    const std::string message = vexo::engineTooOldMessage(old, "/opt/old/ffmpeg");
    EXPECT_NE(message.find("/opt/old/ffmpeg, version 3.4.8"), std::string::npos) << message;
    EXPECT_NE(message.find("too old"), std::string::npos) << message;
    EXPECT_NE(message.find("4.0 or newer"), std::string::npos) << message;
    EXPECT_EQ(vexo::engineTooOldMessage(vexo::parseEngineVersion(versionText("4.1", "56. 22.100")),
                                        "ffmpeg"),
              "");
    EXPECT_EQ(vexo::engineTooOldMessage(vexo::parseEngineVersion(""), "ffmpeg"), "");
}

// Every row of the translation table, for each release line: before 5.1 the frame rate mode is
// set with -vsync, which has the same meaning; nothing else differs.
TEST(EngineVersions, everyRowTakesTheFormOfItsFfmpeg)
{
    // Each EngineVersion is built as major, minor and banner text. Only 5.1 has a non-zero minor,
    // since 5.1 is the boundary that atLeast checks below.
    const std::pair<const char *, vexo::EngineVersion> versions[] = {
        {"4.1", {4, 0, "4.1"}}, {"5.0", {5, 0, "5.0"}}, {"5.1", {5, 1, "5.1"}},
        {"6.1", {6, 0, "6.1"}}, {"7.1", {7, 0, "7.1"}},
    };
    // Counts the version and row pairs whose expectation changed. The final EXPECT_GT makes sure
    // the table has at least one -fps_mode row, so the -vsync branch is really exercised.
    int differing = 0;
    for (const auto &row : kTranslations) {
        if (*row.error)
            continue;
        vexo::InputFacts facts;
        if (row.inputChannels)
            facts.audioChannels = row.inputChannels;
        if (row.inputSize.first)
            facts.videoSize = row.inputSize;
        if (*row.inputRate)
            facts.frameRate = row.inputRate;
        // Each version starts from a fresh copy of the row's expected words, so a -vsync swap for
        // one version never leaks into the next.
        for (const auto &[name, version] : versions) {
            Words expected = row.expected;
            if (!version.atLeast(5, 1))
                std::replace(expected.begin(), expected.end(), std::string("-fps_mode"),
                             std::string("-vsync"));
            differing += expected != row.expected;
            const auto result =
                vexo::translateOptions(split(row.options), row.output, facts, version);
            EXPECT_EQ(result.args, expected) << row.name << " for ffmpeg " << name;
        }
    }
    EXPECT_GT(differing, 0);
}

// Percent is written with one decimal and the other fields with two. So 42.25 prints as 42.2 and
// reads back as 42.2, not 42.25. Unset fields print as empty text after "=", and an end record
// prints only "progress end". The parser accepts the trailing newline the writer's caller would
// add.
TEST(ProgressLines, readBackWhatIsWritten)
{
    vexo::EngineProgress full;
    full.percent = 42.25;
    full.time = 1.5;
    full.duration = 3.5;
    full.speed = 2.5;
    EXPECT_EQ(vexo::formatEngineProgressLine(full),
              "progress percent=42.2 time=1.50 duration=3.50 speed=2.50");
    vexo::EngineProgress unknown;
    unknown.time = 1;
    EXPECT_EQ(vexo::formatEngineProgressLine(unknown),
              "progress percent= time=1.00 duration= speed=");
    vexo::EngineProgress end;
    end.end = true;
    EXPECT_EQ(vexo::formatEngineProgressLine(end), "progress end");

    const auto back = vexo::parseEngineProgressLine(vexo::formatEngineProgressLine(full) + "\n");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->end);
    EXPECT_DOUBLE_EQ(*back->percent, 42.2);
    EXPECT_DOUBLE_EQ(*back->time, 1.5);
    EXPECT_DOUBLE_EQ(*back->duration, 3.5);
    EXPECT_DOUBLE_EQ(*back->speed, 2.5);
}

// Accepts "progress end" with a CRLF ending, empty values (read as unset) and unknown keys
// (ignored). A non-numeric value, a bare "progress" with or without a trailing space, "ending",
// other prefixes and a capital P are all rejected. Only end and percent are compared for the valid
// rows.
TEST(ProgressLines, parseTable)
{
    struct Row
    {
        const char *line;
        bool valid;
        bool end;
        std::optional<double> percent;
    };
    const Row rows[] = {
        {"progress end", true, true, std::nullopt},
        {"progress end\r\n", true, true, std::nullopt},
        {"progress percent=5.0 time=1.00 duration=20.00 speed=1.00", true, false, 5.0},
        {"progress percent= time=1.00 duration= speed=", true, false, std::nullopt},
        {"progress percent=7.5 time=1.00 future=abc", true, false, 7.5},
        {"progress percent=abc time=1.00", false, false, std::nullopt},
        {"progress", false, false, std::nullopt},
        {"progress ", false, false, std::nullopt},
        {"progress ending", false, false, std::nullopt},
        {"progressive scan", false, false, std::nullopt},
        {"frame=   60 fps=0.0", false, false, std::nullopt},
        {"Progress end", false, false, std::nullopt},
    };
    for (const auto &row : rows) {
        const auto parsed = vexo::parseEngineProgressLine(row.line);
        // This is an ASSERT so that a wrongly valid or invalid parse stops before the optional is
        // dereferenced.
        ASSERT_EQ(parsed.has_value(), row.valid) << row.line;
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->end, row.end) << row.line;
        EXPECT_EQ(parsed->percent, row.percent) << row.line;
    }
}

} // namespace
