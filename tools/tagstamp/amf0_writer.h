// Writes AMF0 values, the encoding of FLV script tags.
#pragma once

#include "byte_io.h"

#include <cstdint>
#include <string_view>

namespace tagstamp {

class Amf0Writer
{
public:
    explicit Amf0Writer(ByteSink &sink) : m_sink(sink) {}

    void number(double value);
    void boolean(bool value);
    void string(std::string_view value);
    // A property name inside an object or ECMA array: no type marker.
    void key(std::string_view name);
    void ecmaArrayStart(uint32_t count);
    void objectStart();
    // Closes an object or ECMA array.
    void objectEnd();
    void strictArrayStart(uint32_t count);

    static constexpr size_t numberSize = 9;

private:
    void u8(uint8_t value) { m_sink.write(&value, 1); }
    void u16(uint16_t value);
    void u32(uint32_t value);

    ByteSink &m_sink;
};

} // namespace tagstamp
