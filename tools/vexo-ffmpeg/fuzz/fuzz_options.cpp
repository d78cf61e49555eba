// Fuzz entry over the front's command line: splitting, translation for each ffmpeg release line
// and the argument list for ffmpeg. The input is the front's words, one a line; its first byte
// picks the ffmpeg version and whether the facts about the input are known.
#include "engine_version.h"
#include "translate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

const vexo::EngineVersion kVersions[] = {
    {}, {3, 0, "3.4"}, {4, 0, "4.1"}, {5, 0, "5.0"}, {5, 1, "5.1"}, {6, 0, "6.1"}, {7, 0, "7.1"},
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameTranslation(const vexo::Translation &a, const vexo::Translation &b)
{
    return a.args == b.args && a.notes == b.notes && a.error == b.error &&
           a.outputWordsAt == b.outputWordsAt && a.wantsInputChannels == b.wantsInputChannels &&
           a.wantsInputSize == b.wantsInputSize && a.wantsInputRate == b.wantsInputRate;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    const vexo::EngineVersion &version = kVersions[data[0] % std::size(kVersions)];
    vexo::InputFacts facts;
    if ((data[0] / std::size(kVersions)) % 2) {
        facts.audioChannels = 1 + data[0] % 8;
        facts.videoSize = std::make_pair(1 + data[0] % 7 * 101, 1 + data[0] % 5 * 71);
        facts.frameRate = data[0] % 3 ? "10/1" : "30000/1001";
    }
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = std::min(text.find('\n', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }

    const vexo::FrontCommand command = vexo::splitFrontCommand(words);
    check(!(command.help && !command.error.empty()));
    if (command.help || !command.error.empty())
        return 0;
    const vexo::Translation first =
        vexo::translateOptions(command.options, command.output, facts, version);
    const vexo::Translation again =
        vexo::translateOptions(command.options, command.output, facts, version);
    check(sameTranslation(first, again));
    if (!first.error.empty()) {
        check(first.error.rfind("vexo-ffmpeg: ", 0) == 0);
        return 0;
    }
    for (const auto &note : first.notes)
        check(note.rfind("vexo-ffmpeg: ", 0) == 0);

    // Each output word is a word of the list that no option takes as its value.
    std::vector<std::string> extra;
    for (const std::size_t at : first.outputWordsAt) {
        check(at < first.args.size());
        check(first.args[at].empty() || first.args[at][0] != '-' || first.args[at].size() == 1 ||
              !std::isalpha(static_cast<unsigned char>(first.args[at][1])));
        // A newline cannot be in a word of the input, so these names are told apart.
        extra.push_back("file:/private/\n" + std::to_string(extra.size()));
    }
    const auto args = vexo::engineArguments(command, first, "file:/private/out", extra);
    // ffmpeg never gets an overwrite switch, and writes only where the front said.
    check(std::count(args.begin(), args.end(), "-y") == 0);
    check(args.back() == "file:/private/out");
    for (std::size_t i = 0; i < first.outputWordsAt.size(); ++i)
        check(std::count(args.begin(), args.end(), extra[i]) == 1);
    // The frame rate mode takes the form this ffmpeg knows.
    const bool modern = version.atLeast(5, 1);
    const bool hasVsync = std::count(first.args.begin(), first.args.end(), "-vsync") > 0;
    const bool hasFpsMode = std::count(first.args.begin(), first.args.end(), "-fps_mode") > 0;
    const bool userWrote =
        std::count(command.options.begin(), command.options.end(), "-vsync") > 0 ||
        std::count(command.options.begin(), command.options.end(), "-fps_mode") > 0;
    if (!userWrote)
        check(modern ? !hasVsync : !hasFpsMode);

    const auto duration = vexo::expectedDuration(3.0, first);
    check(!duration || !std::isnan(*duration));
    for (const auto &word : words)
        if (const auto seconds = vexo::parseSeconds(word))
            check(!std::isnan(*seconds));
    vexo::parseEngineVersion(text);
    return 0;
}
