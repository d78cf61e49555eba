// vexo-ffmpeg, the engine front: takes a command line in the classic ffmpeg option dialect, runs
// the system's ffmpeg with the translated options and reports progress on standard output.
// A file is only ever replaced by a finished conversion, and only after the front has asked.
#include "children.h"
#include "engine_probe.h"
#include "engine_version.h"
#include "output_files.h"
#include "streams.h"
#include "translate.h"
#include "usage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <vexo/engine_progress.h>

namespace {

// Set in ffmpeg's environment: a front that finds it was started by a front (a copy of itself
// found as "ffmpeg") stops instead of starting itself over and over.
constexpr const char *kNestedMark = "VEXO_ENGINE_FRONT_ACTIVE";

constexpr int kExitUsage = 1;
constexpr int kExitNoEngine = 127;
constexpr int kExitSignal = 255;

void writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeAll(int fd, const std::string &text)
{
    writeAll(fd, text.data(), text.size());
}

void say(const std::string &line)
{
    writeAll(STDERR_FILENO, line + "\n");
}

std::optional<std::string> realPath(const std::string &path)
{
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer))
        return std::nullopt;
    return std::string(buffer);
}

bool isExecutableFile(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> searchPath(const std::string &name, const std::string &self)
{
    const char *path = std::getenv("PATH");
    std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto colon = std::min(list.find(':', start), list.size());
        std::string dir = list.substr(start, colon - start);
        start = colon + 1;
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (!isExecutableFile(candidate))
            continue;
        const auto real = realPath(candidate);
        if (real && *real == self)
            continue;
        return candidate;
    }
    return std::nullopt;
}

const std::string kInstallHint = "install the Debian package \"ffmpeg\" (apt install ffmpeg) or "
                                 "name the program in VEXO_FFMPEG";

std::optional<std::string> findEngine(const std::string &self)
{
    if (std::getenv(kNestedMark)) {
        say("vexo-ffmpeg: the ffmpeg that was found is another copy of this front; " +
            kInstallHint);
        return std::nullopt;
    }
    const char *named = std::getenv("VEXO_FFMPEG");
    if (named && *named) {
        const std::string path = named;
        const auto real = realPath(path);
        if (!isExecutableFile(path) || (real && *real == self)) {
            say("vexo-ffmpeg: VEXO_FFMPEG names '" + path + "', which is no ffmpeg program; " +
                kInstallHint);
            return std::nullopt;
        }
        return path;
    }
    auto found = searchPath("ffmpeg", self);
    if (!found)
        say("vexo-ffmpeg: ffmpeg was not found on PATH; " + kInstallHint);
    return found;
}

// ffprobe beside the ffmpeg in use, else on PATH.
std::optional<std::string> findProbe(const std::string &engine, const std::string &self)
{
    const std::string real = realPath(engine).value_or(engine);
    for (const auto &path : {engine, real}) {
        const auto slash = path.rfind('/');
        if (slash == std::string::npos)
            continue;
        const std::string candidate = path.substr(0, slash + 1) + "ffprobe";
        if (isExecutableFile(candidate))
            return candidate;
    }
    return searchPath("ffprobe", self);
}

// Set when the input comes on standard input: no answer can be read from it then.
bool g_inputOnStandardInput = false;

// Asks on standard error and reads one line of standard input.
bool confirmOverwrite(const std::string &name)
{
    if (g_inputOnStandardInput) {
        say("File '" + name +
            "' already exists, and standard input carries the input, so no answer can be read "
            "(-y replaces the file).");
        return false;
    }
    writeAll(STDERR_FILENO, "File '" + name + "' already exists. Overwrite ? [y/N] ");
    std::string answer;
    char c = 0;
    while (true) {
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR && !vexo::stopSignal())
            continue;
        if (got <= 0 || c == '\n')
            break;
        answer += c;
    }
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

struct Relay
{
    std::string errorLine;
    std::string progressLine;
    bool headerDone = false; // past the description of the inputs
    std::optional<double> inputSeconds;
    std::optional<double> time;
    std::optional<double> speed;
    bool timeInMicroseconds = false; // out_time_us seen
    bool reportProgress = true;      // not when standard output carries the conversion
    const vexo::Translation *translation = nullptr;

    void errorText(const char *data, std::size_t size)
    {
        writeAll(STDERR_FILENO, data, size);
        for (std::size_t i = 0; i < size; ++i) {
            const char c = data[i];
            if (c != '\n' && c != '\r') {
                if (errorLine.size() < 4096)
                    errorLine += c;
                continue;
            }
            readErrorLine(errorLine);
            errorLine.clear();
        }
    }

    // The length of the first input, from ffmpeg's description of it.
    void readErrorLine(const std::string &line)
    {
        if (headerDone || inputSeconds)
            return;
        if (line.rfind("Output #", 0) == 0) {
            headerDone = true;
            return;
        }
        constexpr std::string_view key = "  Duration: ";
        if (line.rfind(key, 0) != 0)
            return;
        const auto comma = line.find(',', key.size());
        inputSeconds = vexo::parseSeconds(std::string_view(line).substr(
            key.size(), comma == std::string::npos ? std::string::npos : comma - key.size()));
    }

    void progressText(const char *data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] != '\n') {
                if (progressLine.size() < 4096)
                    progressLine += data[i];
                continue;
            }
            readProgressLine(progressLine);
            progressLine.clear();
        }
    }

    void readProgressLine(std::string line)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return;
        const std::string key = line.substr(0, equals);
        if (key == "out_time_us")
            timeInMicroseconds = true;
        std::string value = line.substr(equals + 1);
        value.erase(0, value.find_first_not_of(' '));
        // ffmpeg before 4.2 gives the time in microseconds under the name out_time_ms.
        if (key == "out_time_us" || (key == "out_time_ms" && !timeInMicroseconds)) {
            const auto us = vexo::parseSeconds(value);
            time = us && *us >= 0 ? std::optional<double>(*us / 1e6) : std::nullopt;
        } else if (key == "speed") {
            if (!value.empty() && value.back() == 'x')
                value.pop_back();
            speed = vexo::parseSeconds(value);
        } else if (key == "progress") {
            vexo::EngineProgress progress;
            progress.time = time;
            progress.speed = speed;
            progress.duration = vexo::expectedDuration(inputSeconds, *translation);
            if (progress.duration && time) {
                progress.percent = *progress.duration > 0
                                       ? std::clamp(100.0 * *time / *progress.duration, 0.0, 100.0)
                                       : 100.0;
            }
            if (reportProgress)
                writeAll(STDOUT_FILENO, vexo::formatEngineProgressLine(progress) + "\n");
        }
    }
};

// The outputs and the further output words are given as ffmpeg must get them; shared are the
// front's descriptors that ffmpeg reads or writes itself.
int runEngine(const std::string &engine, const vexo::FrontCommand &command,
              const vexo::Translation &translation, const std::string &output,
              const std::vector<std::string> &extraOutputs, const std::vector<int> &shared)
{
    vexo::ChildSpec child;
    child.sharedDescriptors = shared;
    // The progress report needs a descriptor of its own: standard output may carry the result.
    child.outputDescriptor = vexo::freeDescriptor();
    child.words = {engine};
    for (auto &word :
         vexo::engineArguments(command, translation, output, extraOutputs, child.outputDescriptor))
        child.words.push_back(std::move(word));
    child.extraEnvironment = {std::string(kNestedMark) + "=1"};
    Relay relay;
    relay.translation = &translation;
    relay.reportProgress = std::find(shared.begin(), shared.end(), STDOUT_FILENO) == shared.end();
    child.onError = [&relay](const char *data, std::size_t size) { relay.errorText(data, size); };
    child.onOutput = [&relay](const char *data, std::size_t size) {
        relay.progressText(data, size);
    };
    const vexo::ChildOutcome outcome = vexo::runChild(child);
    if (!outcome.started && !vexo::stopSignal()) {
        say("vexo-ffmpeg: cannot start " + engine + ": " + std::strerror(outcome.startError));
        return kExitNoEngine;
    }
    vexo::EngineProgress last;
    last.end = true;
    if (relay.reportProgress)
        writeAll(STDOUT_FILENO, vexo::formatEngineProgressLine(last) + "\n");
    if (vexo::stopSignal() || !outcome.started || outcome.signal)
        return kExitSignal;
    return outcome.exitStatus;
}

// One name that ffmpeg writes to: a file, written aside and put in place afterwards; a stream,
// written directly; or an address ("udp://..."), which ffmpeg reaches itself.
struct Output
{
    std::string given;
    bool isFile = false;
    vexo::OutputFile file;
    std::optional<vexo::Stream> stream;

    std::string engineWord() const
    {
        if (stream)
            return stream->engineWord;
        return isFile ? "file:" + file.temporary() : given;
    }
};

// The front's own output, and each further name that ffmpeg would write to.
struct Outputs
{
    Output main;
    std::vector<Output> extra;

    std::vector<Output *> all()
    {
        std::vector<Output *> outputs = {&main};
        for (auto &output : extra)
            outputs.push_back(&output);
        return outputs;
    }

    void closeStreams()
    {
        for (Output *output : all())
            if (output->stream)
                vexo::closeStream(*output->stream);
    }

    void discard()
    {
        for (Output *output : all())
            if (output->isFile)
                vexo::discardOutput(output->file);
        closeStreams();
    }
};

// Plans one output and asks before it replaces a file; false stops the run.
bool admitOutput(const std::string &name, const std::string &input, vexo::OverwritePolicy policy,
                 vexo::OutputFile &output)
{
    // The input itself, under any name: it would be lost for a re-encoding of itself.
    if (vexo::isSameFile(name, input)) {
        say("vexo-ffmpeg: '" + name + "' is the input itself; it is not replaced");
        return false;
    }
    if (const auto error = vexo::planOutput(name, output); !error.empty()) {
        say(error);
        return false;
    }
    if (!output.exists())
        return true;
    if (policy == vexo::OverwritePolicy::Never) {
        say("File '" + name + "' already exists. Exiting.");
        return false;
    }
    if (policy == vexo::OverwritePolicy::Ask && !confirmOverwrite(name)) {
        if (!vexo::stopSignal())
            say("Not overwriting - exiting");
        return false;
    }
    return true;
}

// Settles one name that ffmpeg writes to; false stops the run.
bool admitName(const std::string &name, const std::string &input, vexo::OverwritePolicy policy,
               Output &output, bool &toStandardOutput)
{
    output.given = name;
    output.stream = vexo::streamOutput(name);
    if (output.stream) {
        if (!output.stream->error.empty()) {
            say(output.stream->error);
            return false;
        }
        if (output.stream->descriptor == STDOUT_FILENO) {
            if (toStandardOutput) {
                say("vexo-ffmpeg: '" + name +
                    "' is standard output, which another output "
                    "already takes");
                return false;
            }
            toStandardOutput = true;
        }
        return true;
    }
    // ffmpeg writes a name given with a scheme ("udp://...") itself; every other name is a file.
    output.isFile = vexo::engineFileName(name) != name;
    return !output.isFile || admitOutput(name, input, policy, output.file);
}

int runFront(const std::vector<std::string> &args)
{
    const auto command = vexo::splitFrontCommand(args);
    if (command.help) {
        writeAll(STDOUT_FILENO, vexo::usageText());
        return 0;
    }
    if (!command.error.empty()) {
        say(command.error);
        say("usage: vexo-ffmpeg -i INPUT [OPTIONS...] OUTPUT   (vexo-ffmpeg -h lists the "
            "options)");
        return kExitUsage;
    }
    auto translation = vexo::translateOptions(command.options, command.output);
    if (!translation.error.empty()) {
        say(translation.error);
        return kExitUsage;
    }
    const std::string self = realPath("/proc/self/exe").value_or(std::string());
    const auto engine = findEngine(self);
    if (!engine)
        return kExitNoEngine;
    const vexo::EngineVersion version = vexo::readEngineVersion(*engine);
    if (vexo::stopSignal())
        return kExitSignal;
    if (const auto old = vexo::engineTooOldMessage(version, *engine); !old.empty()) {
        say(old);
        return kExitNoEngine;
    }
    translation = vexo::translateOptions(command.options, command.output, {}, version);

    const auto input = vexo::streamInput(command.input);
    if (input && !input->error.empty()) {
        say(input->error);
        return kExitUsage;
    }
    g_inputOnStandardInput = input && input->descriptor == STDIN_FILENO;

    // Every name is settled, and every question asked, before anything is written.
    Outputs outputs;
    const auto policy = vexo::overwritePolicy(command, translation);
    bool toStandardOutput = false;
    if (!admitName(command.output, command.input, policy, outputs.main, toStandardOutput))
        return vexo::stopSignal() ? kExitSignal : kExitUsage;
    for (const std::size_t at : translation.outputWordsAt) {
        Output output;
        // A further name is never replaced on a -y meant for the front's own output.
        const auto ask =
            policy == vexo::OverwritePolicy::Never ? policy : vexo::OverwritePolicy::Ask;
        if (!admitName(translation.args[at], command.input, ask, output, toStandardOutput))
            return vexo::stopSignal() ? kExitSignal : kExitUsage;
        outputs.extra.push_back(std::move(output));
    }

    // A pipe, a FIFO or a device gives its content once: ffprobe would take it from ffmpeg.
    if (!input && (translation.wantsInputChannels || translation.wantsInputSize ||
                   translation.wantsInputRate)) {
        vexo::InputFacts facts;
        if (const auto probe = findProbe(*engine, self))
            facts = vexo::probeInput(*probe, command.input);
        if (vexo::stopSignal())
            return kExitSignal;
        translation = vexo::translateOptions(command.options, command.output, facts, version);
    }
    for (const auto &line : translation.notes)
        say(line);

    std::string error;
    bool stopped = false;
    std::vector<int> shared;
    if (input && input->descriptor >= 0)
        shared.push_back(input->descriptor);
    for (Output *output : outputs.all()) {
        if (output->isFile)
            error = vexo::prepareOutput(output->file);
        else if (output->stream)
            error = vexo::openStream(*output->stream, stopped);
        if (!error.empty() || stopped)
            break;
        if (output->stream && output->stream->descriptor >= 0)
            shared.push_back(output->stream->descriptor);
    }
    if (!error.empty() || stopped) {
        outputs.discard();
        if (!error.empty())
            say(error);
        return stopped ? kExitSignal : kExitUsage;
    }
    std::vector<std::string> engineWords;
    for (const auto &output : outputs.extra)
        engineWords.push_back(output.engineWord());
    const int status =
        runEngine(*engine, command, translation, outputs.main.engineWord(), engineWords, shared);
    if (status != 0 || vexo::stopSignal()) {
        outputs.discard();
        return status != 0 ? status : kExitSignal;
    }
    outputs.closeStreams();
    int result = 0;
    for (auto &output : outputs.extra) {
        if (!output.isFile)
            continue;
        if (const auto failed = vexo::placeOutput(output.file); !failed.empty()) {
            say(failed);
            result = kExitUsage;
        }
    }
    if (!outputs.main.isFile)
        return result;
    if (const auto failed = vexo::placeOutput(outputs.main.file); !failed.empty()) {
        say(failed);
        result = kExitUsage;
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    // First of all: a signal that comes while the front probes must reach the probe too.
    if (const auto failure = vexo::installStopSignals()) {
        say("vexo-ffmpeg: cannot catch the stop signals: " + *failure);
        return kExitUsage;
    }
    return runFront(std::vector<std::string>(argv + 1, argv + argc));
}
