// tagstamp: rewrites an FLV file with a complete onMetaData tag first. The output is always
// written to a temporary file beside it and renamed over it, so no file is left half-written.
#include "common/signal_watch.h"
#include "flv_file.h"
#include "pending_file.h"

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
    tagstamp::PendingFile::removeOnSignal();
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
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

std::string dirName(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the new file goes: through a symbolic link to the file it names.
std::string targetPath(const std::string &out, struct stat &existing, bool &exists)
{
    std::string target = out;
    struct stat link;
    if (lstat(out.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(out.c_str(), resolved) != nullptr)
            target = resolved;
    }
    exists = stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        fail(out);
    return target;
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

    struct stat outStat;
    bool outExists = false;
    const std::string target = targetPath(out, outStat, outExists);
    mode_t mode = 0666;
    if (outExists) {
        if (!S_ISREG(outStat.st_mode))
            throw FlvError(out + ": not a regular file");
        // Write access is checked by hand: renaming over a read-only file would succeed.
        if (access(target.c_str(), W_OK) != 0)
            fail(out);
        if ((outStat.st_mode & 0222) == 0)
            throw FlvError(out + ": the file is read-only");
        mode = outStat.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }

    tagstamp::FlvIndex index;
    try {
        tagstamp::FdSource source(input.get());
        index = tagstamp::indexFlv(source);
    } catch (const FlvError &error) {
        throw FlvError(in + ": " + error.what());
    }

    const std::string dir = dirName(target);
    tagstamp::PendingFile pending;
    pending.create(dir, mode);
    Fd output(pending.fd());
    try {
        // Keep the owner of a file we replace where we may; ownership is not worth failing for.
        if (outExists && fchown(output.get(), outStat.st_uid, outStat.st_gid) != 0) {
        }
        if (fchmod(output.get(), mode) != 0)
            fail(out);
        WritebackPacer pacer(output.get());
        PacedSink sink(output.get(), pacer);
        try {
            tagstamp::writeHead(index, sink);
            if (index.rangesUsable) {
                copyRanges(input.get(), index.keptRanges, output.get(), pacer);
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
        if (fsync(output.get()) != 0)
            fail(out);
        output.release(); // closed by the commit
        // A file with other hard links keeps them: its own content is replaced.
        if (outExists && outStat.st_nlink > 1)
            pending.commitInto(target, outStat.st_dev, outStat.st_ino);
        else
            pending.commit(target);
    } catch (...) {
        output.release();
        pending.abandon();
        throw;
    }
    // Make the rename itself durable; the data is already safe, so a failure here is ignored.
    Fd folder(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        fsync(folder.get());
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
