// The front's command line, and the argument list for ffmpeg that its translation gives.
#include "translate.h"

#include "classic_words.h"
#include "translator.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace vexo {

namespace {

// Help is asked by any of these four spellings; splitFrontCommand looks for them only before -i
// and among the options, never as the input or the output name.
bool isHelpWord(std::string_view word)
{
    return word == "-h" || word == "-help" || word == "--help" || word == "-?";
}

// Formats whose muxer writes files of its own beside the one named (segments, playlists,
// the tee's outputs): the front could put none of them in place. With the extension that
// makes ffmpeg choose the format when no -f names one.
struct SeveralFileFormat
{
    // Matched first by the output's -f; the extension counts only when no -f is given, and an
    // empty extension means that only -f can choose the row (a name ending in .m3u8 with no -f is
    // taken as hls).
    std::string_view format;
    std::string_view extension;
};
constexpr SeveralFileFormat kSeveralFileFormats[] = {
    {"dash", "mpd"},  {"hls", "m3u8"},        {"segment", ""},
    {"ssegment", ""}, {"stream_segment", ""}, {"tee", ""},
};

// The picture types that ffmpeg writes with its image2 muxer when no -f names another.
constexpr std::string_view kPictureExtensions[] = {
    "bmp", "dpx",  "exr",    "j2c", "j2k", "jls", "jp2",  "jpeg", "jpg", "ljpg",
    "pam", "pbm",  "pcx",    "pfm", "pgm", "phm", "pix",  "png",  "ppm", "qoi",
    "ras", "rs",   "sgi",    "sun", "tga", "tif", "tiff", "xbm",  "xwd", "im1",
    "im8", "im24", "sunras", "y",   "hdr", "yuv", "xface"};

// One "%d" or "%03d", as ffmpeg numbers the pictures of a sequence ("%%" is a percent sign,
// and a name with any other sequence is taken as it stands).
bool numbersPictures(std::string_view name)
{
    // Worked examples: "img%03d.png" skips the digits 0 and 3, meets 'd' and counts one, so true;
    // "a%%d.png" skips the escaped percent and counts none, so false; "%d_%d.png" counts two, so
    // false; "%s.png" returns false at once.
    int numbers = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%')
            continue;
        std::size_t at = i + 1;
        if (at < name.size() && name[at] == '%') {
            i = at;
            continue;
        }
        while (at < name.size() && name[at] >= '0' && name[at] <= '9')
            ++at;
        if (at >= name.size() || name[at] != 'd')
            return false;
        ++numbers;
        i = at;
    }
    return numbers == 1;
}

// Why one output would be written as several files, or empty. format and update are the
// output's -f and -update, if given.
std::string severalFiles(std::string_view name, std::string_view format, std::string_view update)
{
    // The first matching row wins, so -f tee refuses any name whatever its extension.
    const std::string extension = extensionOf(name);
    for (const auto &row : kSeveralFileFormats) {
        if (format == row.format ||
            (format.empty() && !row.extension.empty() && extension == row.extension))
            return std::string(kPrefix) + "'" + std::string(name) + "' would be written as " +
                   std::string(row.format) +
                   ", which writes several files that the front cannot put in place; choose a "
                   "format that writes one file";
    }
    // With a -f, only image2 writes pictures; without one, the extension alone decides.
    const bool pictures =
        format.empty() ? std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions),
                                   extension) != std::end(kPictureExtensions)
                       : format == "image2";
    // Any -update value other than empty, "0" or "false" (say "1") counts as on, and then a name
    // with %d is let through.
    const bool updated = !update.empty() && update != "0" && update != "false";
    if (pictures && !updated && numbersPictures(name))
        return std::string(kPrefix) + "'" + std::string(name) +
               "' numbers a sequence of pictures, one file each, which the front cannot put in "
               "place; give the name of one file (with -frames:v 1 for a single picture)";
    return {};
}

// The options before each output name are that output's.
std::string severalFilesError(const Translation &translation, std::string_view outputName)
{
    std::string_view format, update;
    // Walks the translated words, gathering -f and -update until an output word comes, then checks
    // that word against them; a -f or -update as the very last word has no value and is not
    // gathered.
    for (std::size_t i = 0; i < translation.args.size(); ++i) {
        const std::string &word = translation.args[i];
        const bool valued = i + 1 < translation.args.size();
        if (word == "-f" && valued)
            format = translation.args[i + 1];
        else if (word == "-update" && valued)
            update = translation.args[i + 1];
        if (std::find(translation.outputWordsAt.begin(), translation.outputWordsAt.end(), i) ==
            translation.outputWordsAt.end())
            continue;
        if (auto error = severalFiles(word, format, update); !error.empty())
            return error;
        // Cleared so that one output's -f and -update do not carry over to the next output.
        format = update = {};
    }
    // Whatever was gathered after the last further output belongs to the main output, which always
    // stands last.
    return severalFiles(outputName, format, update);
}

// At most nine digits, so the number always fits in an int (999999999 is below 2^31).
std::optional<int> descriptorNumber(std::string_view digits)
{
    if (!isDigits(digits) || digits.size() > 9)
        return std::nullopt;
    int number = 0;
    for (char c : digits)
        number = number * 10 + (c - '0');
    return number;
}

} // namespace

// Only the first -i splits the line, and the search stops one word short of the end because a
// final -i has no input after it. Help words before that -i set help even when the rest of the
// line is unusable.
FrontCommand splitFrontCommand(const std::vector<std::string> &args)
{
    FrontCommand command;
    if (args.empty()) {
        command.error = std::string(kPrefix) + "no input and no output given";
        return command;
    }
    std::size_t inputAt = args.size();
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (isHelpWord(args[i]))
            command.help = true;
        if (args[i] == "-i") {
            inputAt = i;
            break;
        }
    }
    // A lone help word is never reached by the loop, which requires a word after it.
    if (args.size() == 1 && isHelpWord(args[0]))
        command.help = true;
    if (command.help)
        return command;
    // -i needs at least an input and an output after it: {"-i","a","b"} passes (0+2 < 3), while
    // {"-i","a"} fails (0+2 >= 2).
    if (inputAt == args.size() || inputAt + 2 >= args.size()) {
        command.error = std::string(kPrefix) + "expected -i INPUT [OPTIONS...] OUTPUT";
        return command;
    }
    command.beforeInput.assign(args.begin(), args.begin() + static_cast<long>(inputAt));
    command.input = args[inputAt + 1];
    // Everything between the input and the last word, possibly nothing; the last word is always
    // the output.
    command.options.assign(args.begin() + static_cast<long>(inputAt) + 2, args.end() - 1);
    command.output = args.back();
    // A help word among the options still yields a full split, with help set.
    for (const auto &word : command.options)
        if (isHelpWord(word))
            command.help = true;
    return command;
}

// The several-files check runs only on a translation that succeeded, so the translator's own error
// is the one reported.
Translation translateOptions(const std::vector<std::string> &words, std::string_view outputName,
                             const InputFacts &facts, const EngineVersion &engine)
{
    Translation translation = Translator(words, outputName, facts, engine).run();
    if (translation.error.empty())
        translation.error = severalFilesError(translation, outputName);
    return translation;
}

// Before -i the last of -y and -n wins; a -y or -n among the options overrides it. Example: "-n -i
// a -y b" gives Always.
OverwritePolicy overwritePolicy(const FrontCommand &command, const Translation &translation)
{
    OverwritePolicy policy = OverwritePolicy::Ask;
    for (const auto &word : command.beforeInput) {
        if (word == "-y")
            policy = OverwritePolicy::Always;
        else if (word == "-n")
            policy = OverwritePolicy::Never;
    }
    return translation.overwrite == OverwritePolicy::Ask ? policy : translation.overwrite;
}

// Worked examples: "1:02:03.5" gives (1*60+2)*60+3.5 = 3723.5; "1500ms" gives 1.5; "-2s" gives -2.
// The size checks keep a bare "ms", "us" or "s" from being stripped to nothing.
std::optional<double> parseSeconds(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::optional<double> seconds;
    if (text.find(':') != std::string_view::npos) {
        double total = 0;
        int parts = 0;
        while (true) {
            const auto colon = text.find(':');
            const std::string_view part = text.substr(0, colon);
            // Every part but the last must be plain digits, so only the seconds may carry a
            // fraction, and a fourth part fails.
            if (colon != std::string_view::npos && !isDigits(part))
                return std::nullopt;
            const auto value = parseNumber(part);
            if (!value || ++parts > 3)
                return std::nullopt;
            total = total * 60 + *value;
            if (colon == std::string_view::npos)
                break;
            text.remove_prefix(colon + 1);
        }
        seconds = total;
    } else {
        double scale = 1;
        if (text.size() > 2 && text.substr(text.size() - 2) == "ms") {
            scale = 1e-3;
            text.remove_suffix(2);
        } else if (text.size() > 2 && text.substr(text.size() - 2) == "us") {
            scale = 1e-6;
            text.remove_suffix(2);
        } else if (text.size() > 1 && text.back() == 's') {
            text.remove_suffix(1);
        }
        if (!isBareNumber(text))
            return std::nullopt;
        if (const auto value = parseNumber(text))
            seconds = *value * scale;
    }
    if (seconds && negative)
        *seconds = -*seconds;
    return seconds;
}

// Worked example: input 60 s, -ss 10, -t 20 gives min(50, 20) = 20; with -to 30 in place of -t the
// limit is 30-10 = 20. -t wins over -to, a start past the end gives 0, and with neither an input
// length nor a limit there is none.
std::optional<double> expectedDuration(std::optional<double> inputSeconds,
                                       const Translation &translation)
{
    const double start = translation.startSeconds.value_or(0);
    std::optional<double> duration;
    if (inputSeconds)
        duration = std::max(0.0, *inputSeconds - start);
    std::optional<double> limit = translation.lengthSeconds;
    if (!limit && translation.endSeconds)
        limit = std::max(0.0, *translation.endSeconds - start);
    if (limit)
        duration = duration ? std::min(*duration, *limit) : *limit;
    return duration;
}

// "pipe:3" gives 3, while "pipe:x" gives none because its digits fail. The three /dev names map to
// 0, 1 and 2 whether the name is an input or an output.
std::optional<int> standardStreamOf(std::string_view name, bool output)
{
    if (name == "-" || name == "pipe:")
        return output ? 1 : 0;
    if (name.starts_with("pipe:"))
        return descriptorNumber(name.substr(5));
    constexpr std::string_view kNamed[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    for (int fd = 0; fd < 3; ++fd)
        if (name == kNamed[fd])
            return fd;
    // For example "/dev/fd/5" and "/proc/self/fd/5" both give 5.
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"})
        if (name.starts_with(folder))
            return descriptorNumber(name.substr(folder.size()));
    return std::nullopt;
}

// Only "pipe:" followed by a valid number passes unchanged; "pipe:abc" gets the file: prefix like
// any other name.
std::string engineFileName(std::string_view name)
{
    if (name == "-" || (name.starts_with("pipe:") && standardStreamOf(name, false)))
        return std::string(name);
    const auto scheme = name.find("://");
    if (scheme != std::string_view::npos && scheme > 0) {
        const std::string_view head = name.substr(0, scheme);
        const bool isScheme = std::isalpha(static_cast<unsigned char>(head[0])) &&
                              std::all_of(head.begin(), head.end(), [](char c) {
                                  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' ||
                                         c == '-' || c == '.';
                              });
        if (isScheme)
            return std::string(name);
    }
    return "file:" + std::string(name);
}

std::vector<std::string> engineArguments(const FrontCommand &command,
                                         const Translation &translation,
                                         std::string_view engineOutput,
                                         const std::vector<std::string> &extraOutputs,
                                         int progressTo)
{
    // ffmpeg must not read the console's input, and its progress goes to a pipe of ours.
    std::vector<std::string> args = {"-hide_banner", "-nostdin", "-nostats", "-progress",
                                     "pipe:" + std::to_string(progressTo)};
    for (const auto &word : command.beforeInput)
        if (word != "-y" && word != "-n")
            args.push_back(word);
    args.push_back("-i");
    args.push_back(engineFileName(command.input));
    // The translated words begin at optionsAt, so each place in outputWordsAt, counted within
    // translation.args, is shifted by it.
    const std::size_t optionsAt = args.size();
    args.insert(args.end(), translation.args.begin(), translation.args.end());
    // Each further output word is replaced where it stands; if fewer replacements are given, the
    // remaining ones keep the translator's word.
    for (std::size_t i = 0; i < translation.outputWordsAt.size() && i < extraOutputs.size(); ++i)
        args[optionsAt + translation.outputWordsAt[i]] = extraOutputs[i];
    // The main output goes last, after every option, so ffmpeg takes it as the final output file.
    args.emplace_back(engineOutput);
    return args;
}

} // namespace vexo
