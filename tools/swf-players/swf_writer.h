// A tiny SWF writer: little-endian fields, bit-packed rectangles, tag records
// and the compressed ("CWS") file around them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian fields and zero-terminated strings to a byte buffer.
class ByteWriter
{
public:
    void u8(unsigned v) { m_bytes.push_back(std::uint8_t(v)); }
    void u16(unsigned v);
    void u32(std::uint32_t v);
    void str(const std::string &s); // zero-terminated
    void bytes(const Bytes &b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); }
    // Signed fields packed most significant bit first, then padded to a byte.
    void bits(const std::vector<std::pair<std::int32_t, int>> &fields);

    const Bytes &data() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

private:
    Bytes m_bytes;
};

// Tag codes of the few tags the players use.
enum class Tag : unsigned
{
    End = 0,
    ShowFrame = 1,
    SetBackgroundColor = 9,
    DoAction = 12,
    PlaceObject2 = 26,
    DefineVideoStream = 60,
    FileAttributes = 69,
};

// A movie: header fields and its tags, written as one compressed file.
class SwfMovie
{
public:
    SwfMovie(int version, int widthPx, int heightPx, int frameRate);
    void addTag(Tag code, const Bytes &body);
    // The whole file: "CWS", version, uncompressed length, then the zlib
    // stream of everything after the first eight bytes.
    Bytes compressed() const;

private:
    int m_version;
    ByteWriter m_body; // frame size, rate, count, tags
};
