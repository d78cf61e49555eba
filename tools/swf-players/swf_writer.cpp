/*
 * Builds SWF files in memory. ByteWriter appends little-endian integers, zero-terminated strings
 * and MSB-first bit fields to a growing buffer, and SwfMovie keeps one ByteWriter for everything
 * after the eight-byte file header. The constructor writes the frame rectangle, frame rate and
 * frame count, and addTag then appends tag records in call order. compressed() deflates that body
 * with zlib and puts the "CWS" signature, version and uncompressed file length in front of it.
 */
#include "swf_writer.h"

#include <stdexcept>
#include <zlib.h>

void ByteWriter::u16(unsigned v)
{
    u8(v & 0xff);
    u8((v >> 8) & 0xff);
}

void ByteWriter::u32(std::uint32_t v)
{
    u16(v & 0xffff);
    u16(v >> 16);
}

void ByteWriter::str(const std::string &s)
{
    m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    u8(0);
}

void ByteWriter::bits(const std::vector<std::pair<std::int32_t, int>> &fields)
{
    unsigned acc = 0;
    int used = 0;
    for (const auto &[value, width] : fields) {
        for (int i = width - 1; i >= 0; --i) {
            // Bits are taken from the highest down, and the cast to uint32_t keeps negative values
            // in two's complement, so a field carries the low width bits of its value.
            acc = (acc << 1) | ((std::uint32_t(value) >> i) & 1u);
            if (++used == 8) {
                u8(acc);
                acc = 0;
                used = 0;
            }
        }
    }
    if (used > 0)
        u8(acc << (8 - used));
}

SwfMovie::SwfMovie(int version, int widthPx, int heightPx, int frameRate) : m_version(version)
{
    // Frame size in twips; 15 signed bits hold up to 819 pixels.
    const int nbits = 15;
    // The 5-bit count comes first and gives the width of the four coordinates, so 5 + 4 * 15 = 65
    // bits round up to 9 bytes.
    m_body.bits(
        {{nbits, 5}, {0, nbits}, {widthPx * 20, nbits}, {0, nbits}, {heightPx * 20, nbits}});
    m_body.u16(unsigned(frameRate) << 8); // 8.8 fixed point
    m_body.u16(1);                        // one frame
}

void SwfMovie::addTag(Tag code, const Bytes &body)
{
    const unsigned c = unsigned(code) << 6;
    // Short bodies store their length in the low 6 bits; 0x3f marks a 32-bit length that follows.
    // A 10-byte DoAction gives (12 << 6) | 10 = 778.
    if (body.size() < 0x3f) {
        m_body.u16(c | unsigned(body.size()));
    } else {
        m_body.u16(c | 0x3f);
        m_body.u32(std::uint32_t(body.size()));
    }
    m_body.bytes(body);
}

Bytes SwfMovie::compressed() const
{
    const Bytes &in = m_body.data();
    uLongf packedSize = compressBound(uLong(in.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, in.data(), uLong(in.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress the movie");
    packed.resize(packedSize);

    ByteWriter file;
    file.u8('C');
    file.u8('W');
    file.u8('S');
    file.u8(unsigned(m_version));
    // The stored length counts the eight header bytes as well as the uncompressed body.
    file.u32(std::uint32_t(8 + in.size()));
    file.bytes(packed);
    return file.data();
}
