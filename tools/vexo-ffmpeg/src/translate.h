// Translation of the classic ffmpeg option dialect into the options of today's ffmpeg.
// Pure functions: no file, process or environment is touched, so tests call them directly.
#pragma once

#include "engine_version.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexo {

// What the front's own command line holds: -i INPUT OPTIONS... OUTPUT.
struct FrontCommand
{
    bool help = false;
    std::string error; // not empty: the command line is unusable, this says why
    std::string input;
    std::string output;
    std::vector<std::string> beforeInput; // words before -i, passed to ffmpeg as they are
                                          // (but for -y and -n, which are the front's own)
    std::vector<std::string> options;     // words between the input and the output
};

FrontCommand splitFrontCommand(const std::vector<std::string> &args);

// Facts about the input that only a look at the file gives. Asked for only when they matter.
struct InputFacts
{
    std::optional<int> audioChannels;
    std::optional<std::pair<int, int>> videoSize; // width, height
    std::optional<std::string> frameRate;         // as ffprobe gives it: "30000/1001"
};

enum class OverwritePolicy
{
    Ask,
    Always,
    Never
};

struct Translation
{
    std::vector<std::string> args;  // today's options, in the order of the classic ones
    std::vector<std::string> notes; // one line each: what was mended or left out
    std::string error;              // not empty: the options cannot be translated
    OverwritePolicy overwrite = OverwritePolicy::Ask;
    bool wantsInputChannels = false;     // the result depends on the input's channel count
    bool wantsInputSize = false;         // ... or on the input's picture size
    bool wantsInputRate = false;         // ... or on the input's frame rate
    std::optional<double> startSeconds;  // -ss
    std::optional<double> lengthSeconds; // -t
    std::optional<double> endSeconds;    // -to
    // Words of args that ffmpeg takes as further output files (the classic dialect writes one
    // file per name not taken by an option), by their place in args.
    std::vector<std::size_t> outputWordsAt;
};

// The options for the ffmpeg of the given version (not known: the newest).
Translation translateOptions(const std::vector<std::string> &words, std::string_view outputName,
                             const InputFacts &facts = {}, const EngineVersion &engine = {});

// -y or -n, before -i or among the options: the answer to the overwrite question, given ahead.
OverwritePolicy overwritePolicy(const FrontCommand &command, const Translation &translation);

// ffmpeg's time syntax: [-][HH:]MM:SS[.frac] or [-]S[.frac] with an optional s, ms or us unit.
std::optional<double> parseSeconds(std::string_view text);

// Expected output length: the input's length less the start offset, at most -t (or -to).
std::optional<double> expectedDuration(std::optional<double> inputSeconds,
                                       const Translation &translation);

// A local name as ffmpeg must get it so that no character of it is read as a protocol or an
// option; addresses with a scheme ("http://...") and the standard streams "-" and "pipe:N"
// stay as they are.
std::string engineFileName(std::string_view name);

// The descriptor that a name stands for, as ffmpeg reads it: "-" and "pipe:" (standard input
// for an input, standard output for an output), "pipe:N", "/dev/stdin", "/dev/stdout",
// "/dev/stderr", "/dev/fd/N" and "/proc/self/fd/N". None for any other name.
std::optional<int> standardStreamOf(std::string_view name, bool output);

// The whole argument list for ffmpeg after its program name; the result goes to engineOutput
// and the further output words to extraOutputs (one for each of outputWordsAt), both given as
// ffmpeg must get them; the progress report goes to the descriptor progressTo. No overwrite
// switch is given: every file that ffmpeg writes is new, so ffmpeg itself refuses any name
// that the front did not foresee.
std::vector<std::string> engineArguments(const FrontCommand &command,
                                         const Translation &translation,
                                         std::string_view engineOutput,
                                         const std::vector<std::string> &extraOutputs = {},
                                         int progressTo = 1);

} // namespace vexo
