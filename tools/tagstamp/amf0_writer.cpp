// AMF0 encoding: big-endian, one marker byte per value.
#include "amf0_writer.h"

#include <bit>

namespace tagstamp {
namespace {

enum Marker : uint8_t
{
    MarkerNumber = 0x00,
    MarkerBoolean = 0x01,
    MarkerString = 0x02,
    MarkerObject = 0x03,
    MarkerEcmaArray = 0x08,
    MarkerObjectEnd = 0x09,
    MarkerStrictArray = 0x0A,
};

} // namespace

void Amf0Writer::number(double value)
{
    u8(MarkerNumber);
    // The double's IEEE bit pattern goes out most significant byte first, so the value is
    // big-endian, and with the marker it takes the 9 bytes of numberSize.
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    m_sink.write(bytes, sizeof bytes);
}

void Amf0Writer::boolean(bool value)
{
    u8(MarkerBoolean);
    u8(value ? 1 : 0);
}

void Amf0Writer::string(std::string_view value)
{
    u8(MarkerString);
    // A string value is the marker followed by the same 16-bit length and raw bytes that key
    // writes.
    key(value);
}

void Amf0Writer::key(std::string_view name)
{
    u16(static_cast<uint16_t>(name.size()));
    m_sink.write(reinterpret_cast<const uint8_t *>(name.data()), name.size());
}

void Amf0Writer::ecmaArrayStart(uint32_t count)
{
    u8(MarkerEcmaArray);
    // The count comes right after the marker and before the key/value pairs, and objectEnd is
    // still needed to close the array.
    u32(count);
}

void Amf0Writer::objectStart()
{
    u8(MarkerObject);
}

void Amf0Writer::objectEnd()
{
    // An empty key, i.e. a zero 16-bit length, followed by the end marker terminates the property
    // list.
    u16(0);
    u8(MarkerObjectEnd);
}

void Amf0Writer::strictArrayStart(uint32_t count)
{
    u8(MarkerStrictArray);
    u32(count);
}

void Amf0Writer::u16(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    m_sink.write(bytes, sizeof bytes);
}

void Amf0Writer::u32(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    m_sink.write(bytes, sizeof bytes);
}

} // namespace tagstamp
