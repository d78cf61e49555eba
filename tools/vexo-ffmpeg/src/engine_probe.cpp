/*
 * Runs ffmpeg and ffprobe as child processes under time limits and reads their standard output.
 * The engine version is first looked up in a small tab-separated cache file, keyed by the
 * program's resolved path and its file metadata. Only when the cache has no entry is "-version"
 * run and parsed, and its result put at the head of the cache, which keeps the sixteen entries
 * added last. The input probe asks ffprobe for a flat list of stream fields and reads the first
 * audio and the first video stream, leaving unset any fact it cannot read.
 */
#include "engine_probe.h"

#include "children.h"
#include "common/safe_replace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vexo {

namespace {

constexpr std::chrono::seconds kVersionTimeLimit{10};
constexpr std::chrono::seconds kProbeTimeLimit{15};
constexpr std::size_t kCacheLines = 16;
constexpr off_t kCacheMaxSize = 64 * 1024;

std::string cacheFolder()
{
    // Only an absolute path is taken. An empty result turns the cache off.
    const char *cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/')
        return std::string(cache) + "/vexo";
    const char *home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.cache/vexo";
    return {};
}

// The file's identity: a new build or an upgrade of the package changes it. The change time
// too, which no one can set: a file rewritten in place with its size and time kept is new.
std::string identityOf(const std::string &engine)
{
    char real[PATH_MAX];
    struct stat info;
    // realpath lets a link and its target share one entry. Any failure gives an empty identity,
    // and then the cache is neither read nor written.
    if (!realpath(engine.c_str(), real) || stat(real, &info) != 0)
        return {};
    std::ostringstream key;
    key << info.st_dev << ':' << info.st_ino << ':' << info.st_size << ':' << info.st_mtim.tv_sec
        << '.' << info.st_mtim.tv_nsec << ':' << info.st_ctim.tv_sec << '.' << info.st_ctim.tv_nsec
        << ':' << real;
    return key.str();
}

std::vector<std::string> readCache(const std::string &file)
{
    std::vector<std::string> lines;
    // O_NOFOLLOW refuses a link in place of the file, and O_NONBLOCK keeps a FIFO there from
    // blocking the open. The checks that follow skip anything but a regular file smaller than 64
    // KiB.
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return lines;
    struct stat info;
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < kCacheMaxSize) {
        text.resize(static_cast<std::size_t>(info.st_size));
        // A single read is made. A short read keeps what it got, and a failed read leaves the text
        // empty and so gives no lines.
        const ssize_t got = read(fd, text.data(), text.size());
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    close(fd);
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Written through the safe-replace unit; failing to keep it costs nothing.
void writeCache(const std::string &folder, const std::vector<std::string> &lines)
{
    const auto slash = folder.rfind('/');
    // Creates only the folder's parent and then the folder itself. Errors, such as an existing
    // folder, are ignored, as is the status of the write.
    if (slash != std::string::npos && slash > 0)
        mkdir(folder.substr(0, slash).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    std::string text;
    for (const auto &line : lines)
        text += line + "\n";
    [[maybe_unused]] const vexo::ReplaceStatus written =
        vexo::writeWholeFile(folder + "/engine-versions", text.data(), text.size());
}

std::string captured(const std::vector<std::string> &words, std::chrono::seconds limit,
                     bool *ok = nullptr)
{
    std::string text;
    ChildSpec child;
    child.words = words;
    child.timeLimit = limit;
    child.onOutput = [&text](const char *data, std::size_t size) {
        // Output is no longer kept once a megabyte has been gathered. The check comes before each
        // append, so the last chunk may run past that size.
        if (text.size() < (1u << 20))
            text.append(data, size);
    };
    const ChildOutcome outcome = runChild(child);
    if (ok)
        *ok = outcome.started && outcome.exitStatus == 0;
    return text;
}

} // namespace

EngineVersion readEngineVersion(const std::string &engine)
{
    const std::string folder = cacheFolder();
    const std::string identity = identityOf(engine);
    std::vector<std::string> lines;
    if (!folder.empty() && !identity.empty()) {
        lines = readCache(folder + "/engine-versions");
        for (const auto &line : lines) {
            // identity TAB major TAB minor TAB text
            std::istringstream fields(line);
            std::string key, major, minor, text;
            // The first line whose key matches and that has all four fields wins. atoi turns a
            // damaged number into 0, which reads as an unknown version.
            if (std::getline(fields, key, '\t') && key == identity &&
                std::getline(fields, major, '\t') && std::getline(fields, minor, '\t') &&
                std::getline(fields, text)) {
                EngineVersion version;
                version.major = std::atoi(major.c_str());
                version.minor = std::atoi(minor.c_str());
                version.text = text;
                return version;
            }
        }
    }
    bool ok = false;
    const EngineVersion version =
        parseEngineVersion(captured({engine, "-hide_banner", "-version"}, kVersionTimeLimit, &ok));
    // A result is kept only after a clean run, for a known version, and when no stop signal has
    // come. A tab or newline in the text or the identity would break the line format, so such a
    // result is not kept.
    if (ok && version.known() && !folder.empty() && !identity.empty() && !stopSignal() &&
        version.text.find_first_of("\t\n") == std::string::npos &&
        identity.find_first_of("\t\n") == std::string::npos) {
        // The new line goes first and the list is cut to kCacheLines, so the entries that were
        // added longest ago drop out.
        lines.insert(lines.begin(), identity + "\t" + std::to_string(version.major) + "\t" +
                                        std::to_string(version.minor) + "\t" + version.text);
        if (lines.size() > kCacheLines)
            lines.resize(kCacheLines);
        writeCache(folder, lines);
    }
    return version;
}

InputFacts probeInput(const std::string &probe, const std::string &input)
{
    const std::string text = captured({probe, "-v", "error", "-show_entries",
                                       "stream=codec_type,channels,width,height,r_frame_rate",
                                       "-of", "flat", engineFileName(input)},
                                      kProbeTimeLimit);
    // streams.stream.N.key=value, streams in the file's order.
    std::map<int, std::map<std::string, std::string>> streams;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        int index = -1;
        char key[64];
        char value[256];
        // A line such as streams.stream.0.width=1920 gives index 0, key "width" and value "1920".
        // A key longer than 63 letters fails the match and the line is skipped; a value longer
        // than 255 characters is cut short.
        if (std::sscanf(line.c_str(), "streams.stream.%d.%63[a-z_]=%255[^\n]", &index, key,
                        value) != 3)
            continue;
        std::string clean = value;
        // The flat format quotes string values such as "video", and the quotes are removed here.
        if (clean.size() >= 2 && clean.front() == '"' && clean.back() == '"')
            clean = clean.substr(1, clean.size() - 2);
        streams[index][key] = clean;
    }
    InputFacts facts;
    bool audioSeen = false, videoSeen = false;
    // The map keeps the streams in index order, so the audio and video streams with the lowest
    // index are the ones read.
    for (auto &[index, entries] : streams) {
        if (entries["codec_type"] == "audio" && !audioSeen) {
            audioSeen = true;
            const int channels = std::atoi(entries["channels"].c_str());
            if (channels > 0)
                facts.audioChannels = channels;
        } else if (entries["codec_type"] == "video" && !videoSeen) {
            videoSeen = true;
            const int width = std::atoi(entries["width"].c_str());
            const int height = std::atoi(entries["height"].c_str());
            if (width > 0 && height > 0)
                facts.videoSize = std::make_pair(width, height);
            const std::string &rate = entries["r_frame_rate"];
            // Only digits and slashes are kept, as in "25/1", and "0/0" is refused.
            if (!rate.empty() && rate.find_first_not_of("0123456789/") == std::string::npos &&
                rate != "0/0")
                facts.frameRate = rate;
        }
    }
    return facts;
}

} // namespace vexo
