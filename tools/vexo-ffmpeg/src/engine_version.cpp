// The release lines are told apart by libavutil's version, which every build prints, also one
// from the development tree ("ffmpeg version N-47683-g0e8eb07980").
#include "engine_version.h"

#include <charconv>

namespace vexo {

namespace {

// Maps a libavutil version to a release. A release applies from utilMajor.utilMinor onward, up to
// the row above it.
struct UtilRelease
{
    int utilMajor;
    int utilMinor; // the first libavutil minor of the release
    int major;
    int minor;
};

// Releases whose options differ from the one before them, newest first.
constexpr UtilRelease kReleases[] = {
    {60, 0, 8, 0}, {59, 0, 7, 0}, {58, 0, 6, 0}, {57, 28, 5, 1},
    {57, 0, 5, 0}, {56, 0, 4, 0}, {55, 0, 3, 0}, {54, 0, 2, 0},
};

std::string_view trimmedLine(std::string_view text, std::size_t at)
{
    const auto end = text.find('\n', at);
    // Runs from at to the end of the line, or to the end of the text when no newline follows,
    // without trailing carriage returns or spaces.
    std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    return line;
}

bool readNumber(std::string_view &text, int &value)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // Leading spaces are skipped first, so "58.  2" still reads as 58 and 2. On success the text
    // moves past the digits; on failure it has lost only its leading spaces.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc())
        return false;
    text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
    return true;
}

} // namespace

EngineVersion parseEngineVersion(std::string_view versionText)
{
    EngineVersion version;
    constexpr std::string_view banner = "ffmpeg version ";
    if (const auto at = versionText.find(banner); at != std::string_view::npos) {
        const std::string_view line = trimmedLine(versionText, at + banner.size());
        // Only the first space-separated word after the banner is kept.
        version.text = std::string(line.substr(0, line.find(' ')));
    }
    constexpr std::string_view util = "libavutil";
    for (std::size_t at = versionText.find(util); at != std::string_view::npos;
         at = versionText.find(util, at + 1)) {
        // Only a libavutil that starts a line counts; a mention anywhere else in the text is
        // passed over.
        if (at > 0 && versionText[at - 1] != '\n')
            continue;
        std::string_view rest = trimmedLine(versionText, at + util.size());
        int utilMajor = 0, utilMinor = 0;
        if (!readNumber(rest, utilMajor) || rest.empty() || rest.front() != '.')
            continue;
        rest.remove_prefix(1);
        if (!readNumber(rest, utilMinor))
            continue;
        // The first row whose start is not above the version gives its release: 57.30 gives 5.1,
        // and 57.10 gives 5.0.
        for (const auto &release : kReleases) {
            if (utilMajor > release.utilMajor ||
                (utilMajor == release.utilMajor && utilMinor >= release.utilMinor)) {
                version.major = release.major;
                version.minor = release.minor;
                break;
            }
        }
        // A libavutil newer than every row counts one release for each step of its major number:
        // 61 gives 9.0.
        if (utilMajor > kReleases[0].utilMajor) {
            version.major = kReleases[0].major + (utilMajor - kReleases[0].utilMajor);
            version.minor = 0;
        } else if (version.major == 0) {
            version.major = 1; // older than every line listed: too old all the same
        }
        // Only the first readable libavutil line is used. When there is none, the version stays at
        // 0.0, which means unknown.
        break;
    }
    return version;
}

std::string engineTooOldMessage(const EngineVersion &version, std::string_view program)
{
    // An unknown version gives no message, so -version text that cannot be read never stops a
    // conversion here.
    if (!version.known() || version.major >= kOldestEngineMajor)
        return {};
    return "vexo-ffmpeg: the ffmpeg found (" + std::string(program) + ", version " +
           (version.text.empty() ? std::string("unknown") : version.text) +
           ") is too old: ffmpeg " + std::to_string(kOldestEngineMajor) +
           ".0 or newer is needed; install the Debian package \"ffmpeg\" (apt install ffmpeg) or "
           "name a newer program in VEXO_FFMPEG";
}

} // namespace vexo
