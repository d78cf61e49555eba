/*
 * Reads a whole regular file of at most maxBytes bytes using POSIX calls, turning each failure
 * into a FileFailure text with the path, errno and limit. The path is checked with stat before
 * opening, and the opened descriptor is checked again with fstat, since the path may name
 * something else by then. The read loop grows its buffer up to one byte past the limit.
 */
#include "core/platform/bounded_file.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexo {

namespace {

Failure fail(const QString &path, MessageId id, int error = 0, qint64 limit = 0)
{
    return Failure(FileFailure(id, path, error, limit));
}

} // namespace

Result<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening some devices already does something.
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        const bool missing = error == ENOENT || error == ENOTDIR;
        return fail(path, missing ? MessageId::FileMissing : MessageId::FileUnreadable, error);
    }
    if (!S_ISREG(st.st_mode))
        return fail(path, MessageId::FileNotRegular);
    if (st.st_size > maxBytes)
        return fail(path, MessageId::FileTooLarge, 0, maxBytes);

    // Non-blocking, so that a FIFO put in the file's place since cannot hold us.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(path, MessageId::FileUnreadable, errno);
    QByteArray bytes;
    // Every branch below sets this before the close, so the dereference at the end always has a
    // value.
    std::optional<Result<QByteArray>> result;
    if (::fstat(fd, &st) != 0) {
        result = fail(path, MessageId::FileUnreadable, errno);
    } else if (!S_ISREG(st.st_mode)) {
        result = fail(path, MessageId::FileNotRegular);
    } else {
        // One byte past the limit tells a file that grew since it was looked at.
        bytes.resize(qsizetype(std::min<qint64>(st.st_size, maxBytes) + 1));
        qsizetype got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
            // An interrupted read is retried rather than reported.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = fail(path, MessageId::FileUnreadable, errno);
                break;
            }
            got += n;
            if (n == 0 || got > maxBytes) {
                if (got > maxBytes)
                    result = fail(path, MessageId::FileTooLarge, 0, maxBytes);
                else
                    result = bytes.left(got);
                break;
            }
            // Growth is capped at maxBytes + 1, so a file still growing ends as FileTooLarge. With
            // maxBytes 10 and a stat size of 4, the buffer goes 5, 10, 11.
            if (got == bytes.size())
                bytes.resize(std::min<qsizetype>(bytes.size() * 2, qsizetype(maxBytes) + 1));
        }
    }
    ::close(fd);
    return *result;
}

} // namespace vexo
