// tagstamp: rewrites an FLV file with a complete onMetaData tag first. The output is always
// written to a new file beside it that takes its place whole, so no file is left half-written.
#include "common/safe_replace.h"
#include "common/signal_watch.h"
#include "flv_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using tagstamp::FlvError;

constexpr const char *usageText =
    "Usage: tagstamp IN.flv OUT.flv\n"
    "Writes OUT.flv as IN.flv with a complete onMetaData tag.\n"
    "IN and OUT may be the same file, which is then rewritten safely.\n";

void removePendingFile(int)
{
    vexo::SafeReplace::removeOnSignal();
}

[[noreturn]] void fail(const std::string &what)
{
    throw FlvError(what + ": " + std::strerror(errno));
}

// Starts writing the output to disk while it is still being produced, so that the final
// fsync has little left to wait for, and keeps the amount of unwritten data bounded.
class WritebackPacer
{
public:
    explicit WritebackPacer(int fd) : m_fd(fd) {}

    void advance(uint64_t bytes)
    {
        m_written += bytes;
        while (m_written - m_started >= chunk) {
            sync_file_range(m_fd, static_cast<off_t>(m_started), chunk, SYNC_FILE_RANGE_WRITE);
            if (m_started >= chunk)
                sync_file_range(m_fd, static_cast<off_t>(m_started - chunk), chunk,
                                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                    SYNC_FILE_RANGE_WAIT_AFTER);
            m_started += chunk;
        }
    }

private:
    static constexpr uint64_t chunk = uint64_t{32} << 20;
    int m_fd;
    uint64_t m_written = 0;
    uint64_t m_started = 0;
};

class PacedSink : public tagstamp::ByteSink
{
public:
    PacedSink(int fd, WritebackPacer &pacer) : m_sink(fd), m_pacer(pacer) {}
    void write(const uint8_t *src, size_t n) override
    {
        m_sink.write(src, n);
        m_pacer.advance(n);
    }

private:
    tagstamp::FdSink m_sink;
    WritebackPacer &m_pacer;
};

// Copies the kept runs of the input in the kernel, without passing them through our memory.
void copyRanges(int in, const std::vector<tagstamp::ByteRange> &ranges, int out,
                WritebackPacer &pacer)
{
    constexpr uint64_t step = uint64_t{32} << 20;
    bool inKernel = true;
    std::vector<uint8_t> buffer;
    for (const tagstamp::ByteRange &range : ranges) {
        auto offset = static_cast<off_t>(range.offset);
        uint64_t left = range.length;
        while (left > 0) {
            const size_t want = static_cast<size_t>(std::min(left, step));
            ssize_t done = 0;
            if (inKernel) {
                done = copy_file_range(in, &offset, out, nullptr, want, 0);
                if (done < 0 &&
                    (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                    // This file system cannot; copy through a buffer instead.
                    inKernel = false;
                    buffer.resize(tagstamp::readBlockSize);
                    continue;
                }
            } else {
                done = pread(in, buffer.data(), std::min(want, buffer.size()), offset);
                if (done > 0) {
                    tagstamp::FdSink(out).write(buffer.data(), static_cast<size_t>(done));
                    offset += done;
                }
            }
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                throw tagstamp::WriteError(std::string("copy error: ") + std::strerror(errno));
            }
            if (done == 0)
                throw FlvError("the input changed while it was being read");
            left -= static_cast<uint64_t>(done);
            pacer.advance(static_cast<uint64_t>(done));
        }
    }
}

class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The reason a step of the replacement failed, after the name of the file.
std::string replaceFailure(const std::string &name, const vexo::SafeReplace &output,
                           vexo::ReplaceStatus status)
{
    const std::string reason = std::strerror(status.error);
    switch (status.fault) {
    case vexo::ReplaceFault::IsFolder:
    case vexo::ReplaceFault::NotRegular:
        return name + ": not a regular file";
    case vexo::ReplaceFault::ReadOnly:
        // Permissions tell their own reason; a mode without write bits does not.
        return name + ": " +
               (status.error == EACCES && (output.old().st_mode & 0222) == 0
                    ? std::string("the file is read-only")
                    : reason);
    case vexo::ReplaceFault::BeingWritten:
        return name + ": another process has the file open for writing; it is not replaced";
    case vexo::ReplaceFault::Changed:
        return name + ": the file was replaced while it was being read";
    case vexo::ReplaceFault::Appeared:
        return name + ": the file appeared while the input was being read; it is not replaced";
    case vexo::ReplaceFault::CannotCreate:
        return "cannot create a temporary file beside " + name + ": " + reason;
    case vexo::ReplaceFault::NoRoom:
        return name + ": no room to rewrite it in place: " + reason;
    case vexo::ReplaceFault::Damaged:
        return name + ": " + reason + "; the new file is kept as " + output.keptAs();
    default:
        return name + ": " + reason;
    }
}

void check(const std::string &name, const vexo::SafeReplace &output, vexo::ReplaceStatus status)
{
    if (!status.ok())
        throw FlvError(replaceFailure(name, output, status));
}

void run(const std::string &in, const std::string &out)
{
    Fd input(open(in.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0)
        fail(in);
    struct stat inStat;
    if (fstat(input.get(), &inStat) != 0)
        fail(in);
    if (!S_ISREG(inStat.st_mode))
        throw FlvError(in + ": not a regular file");
    posix_fadvise(input.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    vexo::SafeReplace output(".tagstamp-");
    check(out, output, output.plan(out));
    // Taken before the input is read: what a writer adds later would be lost with the old file.
    check(out, output, output.holdOffWriters());

    tagstamp::FlvIndex index;
    try {
        tagstamp::FdSource source(input.get());
        index = tagstamp::indexFlv(source);
    } catch (const FlvError &error) {
        throw FlvError(in + ": " + error.what());
    }

    check(out, output, output.createFile());
    WritebackPacer pacer(output.fd());
    PacedSink sink(output.fd(), pacer);
    try {
        tagstamp::writeHead(index, sink);
        if (index.rangesUsable) {
            copyRanges(input.get(), index.keptRanges, output.fd(), pacer);
            struct stat now;
            if (fstat(input.get(), &now) != 0 ||
                static_cast<uint64_t>(now.st_size) != index.inputSize ||
                now.st_mtim.tv_sec != inStat.st_mtim.tv_sec ||
                now.st_mtim.tv_nsec != inStat.st_mtim.tv_nsec)
                throw FlvError("the input changed while it was being read");
        } else {
            if (lseek(input.get(), 0, SEEK_SET) != 0)
                throw FlvError(std::string("seek error: ") + std::strerror(errno));
            tagstamp::FdSource source(input.get());
            tagstamp::copyTags(source, index, sink);
        }
    } catch (const tagstamp::WriteError &error) {
        throw FlvError(out + ": " + error.what());
    } catch (const FlvError &error) {
        throw FlvError(in + ": " + error.what());
    }
    check(out, output, output.commit());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(usageText, stderr);
        return 2;
    }
    // Writing cannot stop at a point of its choosing: a stop signal removes the named temporary
    // file, if there is one, and ends the run at once.
    vexo::SignalWatch stopSignals;
    if (const auto failure = stopSignals.start({SIGINT, SIGTERM, SIGHUP, SIGQUIT},
                                               {.lastWords = removePendingFile})) {
        std::fprintf(stderr, "tagstamp: cannot catch the stop signals: %s\n",
                     failure->text().c_str());
        return 1;
    }
    // A file size limit must fail the write, not kill us before the temporary file is removed.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    try {
        run(argv[1], argv[2]);
    } catch (const FlvError &error) {
        std::fprintf(stderr, "tagstamp: %s\n", error.what());
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tagstamp: %s\n", error.what());
        return 1;
    }
    return 0;
}
