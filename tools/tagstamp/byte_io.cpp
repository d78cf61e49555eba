// Byte sources, sinks and the block reader used by tagstamp.
#include "byte_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tagstamp {

size_t FdSource::read(uint8_t *dst, size_t n)
{
    for (;;) {
        // A call that was interrupted is retried; any other failure throws, and 0 is passed on as
        // end of input.
        const ssize_t got = ::read(m_fd, dst, n);
        if (got >= 0)
            return static_cast<size_t>(got);
        if (errno != EINTR)
            throw FlvError(std::string("read error: ") + std::strerror(errno));
    }
}

size_t MemorySource::read(uint8_t *dst, size_t n)
{
    // The count is clamped to what remains, so once everything is read each call returns 0, as
    // ByteSource requires.
    const size_t count = std::min(n, m_size - m_pos);
    if (count > 0)
        std::memcpy(dst, m_data + m_pos, count);
    m_pos += count;
    return count;
}

void FdSink::write(const uint8_t *src, size_t n)
{
    while (n > 0) {
        // The kernel may take only part of the buffer, so the loop advances past what was written
        // until nothing is left.
        const ssize_t done = ::write(m_fd, src, n);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            throw WriteError(std::string("write error: ") + std::strerror(errno));
        }
        src += done;
        n -= static_cast<size_t>(done);
    }
}

BufferedSink::BufferedSink(ByteSink &target, size_t capacity) : m_target(target), m_buffer(capacity)
{}

BufferedSink::~BufferedSink() = default;

void BufferedSink::write(const uint8_t *src, size_t n)
{
    // When the new bytes do not fit, the buffered ones go out first to keep the order. A write at
    // least as large as the buffer then bypasses it. For example, with capacity 4096, used 4000
    // and n 200, 4000 bytes are flushed and the 200 are copied in.
    if (m_used + n > m_buffer.size()) {
        flush();
        if (n >= m_buffer.size()) {
            m_target.write(src, n);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_used, src, n);
    m_used += n;
}

void BufferedSink::flush()
{
    if (m_used > 0)
        m_target.write(m_buffer.data(), m_used);
    m_used = 0;
}

BlockReader::BlockReader(ByteSource &source, size_t blockSize)
    : m_source(source), m_buffer(blockSize)
{}

size_t BlockReader::fill(size_t n)
{
    // When enough bytes are already present, or the input has ended, nothing is read and the call
    // returns what the window holds.
    if (m_end - m_pos >= n || m_eof)
        return std::min(n, m_end - m_pos);
    // The bytes before m_pos are about to move: hand the passed ones over first.
    flushPassed();
    const size_t keep = m_end - m_pos;
    if (m_pos > 0 && keep > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, keep);
    // m_base moves forward by the dropped bytes, so position() still reports the offset in the
    // input.
    m_base += m_pos;
    m_pos = 0;
    m_end = keep;
    // Every passed byte was flushed before the shift, so the pass-through start restarts at the
    // new front.
    m_passStart = 0;
    while (m_end < n && !m_eof) {
        const size_t got = m_source.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got == 0)
            m_eof = true;
        m_end += got;
    }
    return std::min(n, m_end);
}

void BlockReader::consume(size_t n)
{
    m_pos += n;
}

void BlockReader::skip(uint64_t n, const char *what)
{
    while (n > 0) {
        // The refill happens only when the window is empty and asks for a whole block; end of
        // input at that point means the skip cannot finish.
        if (available() == 0 && fill(m_buffer.size()) == 0)
            throw FlvError(std::string("truncated ") + what + " at offset " +
                           std::to_string(position()));
        const size_t step = static_cast<size_t>(std::min<uint64_t>(n, available()));
        consume(step);
        n -= step;
    }
}

void BlockReader::passThrough(ByteSink *sink)
{
    // Bytes consumed under the previous sink are sent to it before the switch, so none go to the
    // new one.
    flushPassed();
    m_sink = sink;
    m_passStart = m_pos;
}

void BlockReader::flushPassed()
{
    // Only the span consumed since the last flush is written, and nothing is written when there is
    // no sink.
    if (m_sink && m_pos > m_passStart)
        m_sink->write(m_buffer.data() + m_passStart, m_pos - m_passStart);
    m_passStart = m_pos;
}

} // namespace tagstamp
