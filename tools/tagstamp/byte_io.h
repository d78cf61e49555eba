// Byte sources and sinks for tagstamp: files by descriptor, memory for tests and fuzzing,
// and the block reader that both passes walk the input with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tagstamp {

// Every failure that ends a run: bad input, I/O error. The text is one line for the user.
class FlvError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Failure to write the output: no space, file size limit, I/O error.
class WriteError : public FlvError
{
public:
    using FlvError::FlvError;
};

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Reads up to n bytes; 0 only at end of input.
    virtual size_t read(uint8_t *dst, size_t n) = 0;
};

class ByteSink
{
public:
    virtual ~ByteSink() = default;
    virtual void write(const uint8_t *src, size_t n) = 0;
};

class FdSource : public ByteSource
{
public:
    explicit FdSource(int fd) : m_fd(fd) {}
    size_t read(uint8_t *dst, size_t n) override;

private:
    int m_fd;
};

class MemorySource : public ByteSource
{
public:
    MemorySource(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    size_t read(uint8_t *dst, size_t n) override;

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

class FdSink : public ByteSink
{
public:
    explicit FdSink(int fd) : m_fd(fd) {}
    void write(const uint8_t *src, size_t n) override;

private:
    int m_fd;
};

class MemorySink : public ByteSink
{
public:
    void write(const uint8_t *src, size_t n) override
    {
        m_bytes.insert(m_bytes.end(), src, src + n);
    }
    const std::vector<uint8_t> &bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

class CountingSink : public ByteSink
{
public:
    void write(const uint8_t *, size_t n) override { m_count += n; }
    uint64_t count() const { return m_count; }

private:
    uint64_t m_count = 0;
};

// Collects small writes into large ones.
class BufferedSink : public ByteSink
{
public:
    BufferedSink(ByteSink &target, size_t capacity);
    ~BufferedSink() override;
    void write(const uint8_t *src, size_t n) override;
    void flush();

private:
    ByteSink &m_target;
    std::vector<uint8_t> m_buffer;
    size_t m_used = 0;
};

// Reads the input sequentially in large blocks and hands out contiguous windows of it.
// In pass-through mode every consumed byte also goes to a sink, straight from the block,
// so that copying needs no second buffer.
class BlockReader
{
public:
    BlockReader(ByteSource &source, size_t blockSize);

    // Makes up to n bytes available at data(); fewer only at end of input. n <= blockSize.
    size_t fill(size_t n);
    uint8_t *data() { return m_buffer.data() + m_pos; }
    size_t available() const { return m_end - m_pos; }
    void consume(size_t n);
    // Consumes n bytes across blocks; throws with what when the input ends first.
    void skip(uint64_t n, const char *what);
    uint64_t position() const { return m_base + m_pos; }
    size_t capacity() const { return m_buffer.size(); }

    // Sends consumed bytes to sink until passThrough(nullptr).
    void passThrough(ByteSink *sink);

private:
    void flushPassed();

    ByteSource &m_source;
    std::vector<uint8_t> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    uint64_t m_base = 0; // input offset of m_buffer[0]
    bool m_eof = false;
    ByteSink *m_sink = nullptr;
    size_t m_passStart = 0;
};

} // namespace tagstamp
