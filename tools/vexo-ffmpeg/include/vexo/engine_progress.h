// Progress lines of the engine front (vexo-ffmpeg) and their reader.
// Header-only and free of Qt, so that the front that writes them and the GUI console that reads
// them share one definition of the format.
//
// The front prints on standard output, one line per update of the running conversion:
//
//     progress percent=P time=S duration=D speed=X
//
//   P  share of the expected length done so far, 0 to 100, one decimal;
//   S  seconds of output written so far;
//   D  expected length of the output in seconds (the input's length, less the start offset of
//      -ss, at most the length of -t);
//   X  conversion speed as a multiple of real time (2.5 means two and a half times faster).
//
// Numbers are decimals with a dot. A value that is not known is left empty ("percent=" when the
// length of the input is unknown). After the converter has ended, whatever its outcome, a last
// line reads
//
//     progress end
//
// Every other line of standard output, and all of standard error, is plain text for the user.
#pragma once

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vexo {

struct EngineProgress
{
    bool end = false; // the "progress end" line: no more updates follow
    std::optional<double> percent;
    std::optional<double> time;
    std::optional<double> duration;
    std::optional<double> speed;
};

namespace engine_progress_detail {

inline void appendNumber(std::string &out, const std::optional<double> &value, int decimals)
{
    if (!value)
        return;
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::fixed, decimals);
    if (result.ec == std::errc())
        out.append(buffer, result.ptr);
}

inline bool readNumber(std::string_view text, std::optional<double> &value)
{
    if (text.empty()) {
        value.reset();
        return true;
    }
    double number = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = number;
    return true;
}

} // namespace engine_progress_detail

// The line for one update, without its line end.
inline std::string formatEngineProgressLine(const EngineProgress &progress)
{
    using engine_progress_detail::appendNumber;
    if (progress.end)
        return "progress end";
    std::string line = "progress percent=";
    appendNumber(line, progress.percent, 1);
    line += " time=";
    appendNumber(line, progress.time, 2);
    line += " duration=";
    appendNumber(line, progress.duration, 2);
    line += " speed=";
    appendNumber(line, progress.speed, 2);
    return line;
}

// Reads one line of the front's standard output (a trailing CR or LF is allowed). Returns
// nothing for a line that is not a well-formed progress line, which the caller shows as text.
// Unknown keys are skipped, so that later fronts may add some.
inline std::optional<EngineProgress> parseEngineProgressLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    constexpr std::string_view prefix = "progress ";
    if (line.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    line.remove_prefix(prefix.size());
    EngineProgress progress;
    if (line == "end") {
        progress.end = true;
        return progress;
    }
    bool any = false;
    while (!line.empty()) {
        const auto blank = line.find(' ');
        const std::string_view field = line.substr(0, blank);
        line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        const auto equals = field.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return std::nullopt;
        const std::string_view key = field.substr(0, equals);
        const std::string_view value = field.substr(equals + 1);
        std::optional<double> *target = nullptr;
        if (key == "percent")
            target = &progress.percent;
        else if (key == "time")
            target = &progress.time;
        else if (key == "duration")
            target = &progress.duration;
        else if (key == "speed")
            target = &progress.speed;
        if (target) {
            if (!engine_progress_detail::readNumber(value, *target))
                return std::nullopt;
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    return progress;
}

} // namespace vexo
