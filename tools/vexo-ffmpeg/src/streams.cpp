// A descriptor named on the command line must be one the front's caller gave it: the front's
// own descriptors all close when ffmpeg starts.
#include "streams.h"

#include "children.h"
#include "translate.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexo {

namespace {

constexpr std::string_view kPrefix = "vexo-ffmpeg: ";

// How often a FIFO without a reader is tried again.
constexpr std::chrono::milliseconds kReaderRetry{20};

std::string quoted(const std::string &name)
{
    return "'" + name + "'";
}

bool isInherited(int fd)
{
    const int flags = fcntl(fd, F_GETFD);
    return flags >= 0 && !(flags & FD_CLOEXEC);
}

bool isLocal(const std::string &name)
{
    return engineFileName(name) != name;
}

std::string notOpen(const std::string &name, int fd)
{
    return std::string(kPrefix) + quoted(name) + " names the descriptor " + std::to_string(fd) +
           ", which the front was not given open";
}

} // namespace

std::optional<Stream> streamInput(const std::string &name)
{
    Stream stream;
    stream.engineWord = engineFileName(name);
    if (const auto fd = standardStreamOf(name, false)) {
        stream.descriptor = *fd;
        if (*fd == STDOUT_FILENO || *fd == STDERR_FILENO)
            stream.error = std::string(kPrefix) + quoted(name) + " is standard " +
                           (*fd == STDOUT_FILENO ? "output" : "error") +
                           ", which cannot be read; an input can come on standard input ('-')";
        else if (!isInherited(*fd))
            stream.error = notOpen(name, *fd);
        return stream;
    }
    struct stat info;
    if (!isLocal(name) || stat(name.c_str(), &info) != 0 ||
        !(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode)))
        return std::nullopt;
    return stream;
}

std::optional<Stream> streamOutput(const std::string &name)
{
    Stream stream;
    if (const auto fd = standardStreamOf(name, true)) {
        // ffmpeg would refuse "/dev/stdout" as a file that exists.
        stream.engineWord = "pipe:" + std::to_string(*fd);
        stream.descriptor = *fd;
        if (*fd == STDIN_FILENO)
            stream.error = std::string(kPrefix) + quoted(name) +
                           " is standard input, which cannot be written; the conversion can go "
                           "to standard output ('-')";
        else if (*fd == STDERR_FILENO)
            stream.error = std::string(kPrefix) + quoted(name) +
                           " is standard error, which carries ffmpeg's messages; the conversion "
                           "can go to standard output ('-')";
        else if (!isInherited(*fd))
            stream.error = notOpen(name, *fd);
        return stream;
    }
    struct stat info;
    if (!isLocal(name) || stat(name.c_str(), &info) != 0 ||
        !(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)))
        return std::nullopt;
    stream.device = name;
    return stream;
}

std::string openStream(Stream &stream, bool &stopped)
{
    stopped = false;
    if (stream.device.empty() || stream.opened)
        return {};
    bool told = false;
    while (true) {
        // Without O_NONBLOCK the open of a FIFO would wait for a reader deaf to stop signals.
        int fd = open(stream.device.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            // A front started with a standard stream closed: ffmpeg has its own there.
            if (fd <= STDERR_FILENO) {
                const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
                close(fd);
                fd = moved;
                if (fd < 0)
                    return std::string(kPrefix) + "cannot write " + quoted(stream.device) + ": " +
                           std::strerror(errno);
            }
            // ffmpeg writes as into a file: it waits while the reader is slow.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            stream.descriptor = fd;
            stream.opened = true;
            stream.engineWord = "pipe:" + std::to_string(fd);
            return {};
        }
        if (errno == EINTR)
            continue;
        if (errno != ENXIO)
            return std::string(kPrefix) + "cannot write " + quoted(stream.device) + ": " +
                   std::strerror(errno);
        if (!told) {
            const std::string line =
                std::string(kPrefix) + "waiting for a reader of " + quoted(stream.device) + "\n";
            [[maybe_unused]] const auto written = write(STDERR_FILENO, line.data(), line.size());
            told = true;
        }
        if (waitForStop(kReaderRetry)) {
            stopped = true;
            return {};
        }
    }
}

void closeStream(Stream &stream)
{
    if (stream.opened)
        close(stream.descriptor);
    stream.opened = false;
    stream.descriptor = -1;
}

} // namespace vexo
