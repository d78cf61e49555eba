// FLV walker and AMF0 reader used by the tagstamp tests.
#include "flv_walker.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace walker {
namespace {

// Reads count bytes at p as one big-endian unsigned number; for example, bytes 0x01 0x02 with
// count 2 give 258. The caller must make sure count bytes are there, and count above 4 would push
// the top bytes out.
uint32_t be(const uint8_t *p, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Decodes AMF0 values from one buffer with a forward cursor. Every read checks the bytes left and
// throws std::runtime_error instead of reading past m_size, so a broken tag ends with an exception
// rather than a bad read.
class AmfReader
{
public:
    AmfReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    // Reads one marker byte and the value that follows it, and leaves the cursor just past that
    // value. depth grows by one for each nested object or array, and anything deeper than 32
    // throws, which keeps the recursion bounded.
    Amf value(int depth = 0)
    {
        if (depth > 32)
            throw std::runtime_error("AMF nesting too deep");
        Amf v;
        switch (u8()) {
        // A Number is an 8-byte big-endian IEEE double, read as two 32-bit halves and put back
        // together bit for bit.
        case 0x00: {
            v.kind = Amf::Number;
            const uint64_t hi = u32();
            const uint64_t lo = u32();
            v.number = std::bit_cast<double>((hi << 32) | lo);
            break;
        }
        case 0x01:
            v.kind = Amf::Boolean;
            v.boolean = u8() != 0;
            break;
        case 0x02:
            v.kind = Amf::String;
            v.text = shortString();
            break;
        case 0x03:
            v.kind = Amf::Object;
            properties(v, depth);
            break;
        // Null and undefined both become Null.
        case 0x05:
        case 0x06:
            v.kind = Amf::Null;
            break;
        // An ECMA array is a 32-bit count and then the same name/value list as an object, ending
        // in the object-end marker. The count must equal the entries actually read, so 2 declared
        // with 3 present throws.
        case 0x08: {
            v.kind = Amf::Object;
            const uint32_t declared = u32();
            properties(v, depth);
            if (declared != v.keys.size())
                throw std::runtime_error("ECMA array count " + std::to_string(declared) + " for " +
                                         std::to_string(v.keys.size()) + " entries");
            break;
        }
        case 0x0A: {
            v.kind = Amf::Array;
            const uint32_t count = u32();
            for (uint32_t i = 0; i < count; ++i)
                v.items.push_back(value(depth + 1));
            break;
        }
        // Every other marker throws, so this reader never gives a value the kind Other.
        default:
            throw std::runtime_error("unexpected AMF marker");
        }
        return v;
    }

private:
    uint32_t u32()
    {
        // This subtraction can't wrap because m_pos never passes m_size.
        if (m_size - m_pos < 4)
            throw std::runtime_error("AMF value runs past the tag");
        m_pos += 4;
        return be(m_data + m_pos - 4, 4);
    }
    uint8_t u8()
    {
        if (m_pos >= m_size)
            throw std::runtime_error("AMF value runs past the tag");
        return m_data[m_pos++];
    }
    std::string shortString()
    {
        if (m_size - m_pos < 2)
            throw std::runtime_error("AMF string runs past the tag");
        const size_t length = be(m_data + m_pos, 2);
        m_pos += 2;
        if (m_size - m_pos < length)
            throw std::runtime_error("AMF string runs past the tag");
        std::string text(reinterpret_cast<const char *>(m_data + m_pos), length);
        m_pos += length;
        return text;
    }
    // Reads name/value pairs into v until an empty name comes just before the 0x09 end marker. An
    // empty name followed by anything else is kept as a property with an empty key.
    void properties(Amf &v, int depth)
    {
        for (;;) {
            std::string name = shortString();
            if (name.empty() && m_pos < m_size && m_data[m_pos] == 0x09) {
                ++m_pos;
                return;
            }
            v.keys.push_back(std::move(name));
            v.items.push_back(value(depth + 1));
        }
    }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace

// Linear search in insertion order, so with duplicate keys the first wins; this returns nullptr
// for a non-object, whose keys are empty.
const Amf *Amf::find(const std::string &name) const
{
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == name)
            return &items[i];
    return nullptr;
}

// Since NaN compares unequal to everything, any EXPECT_EQ on a missing property fails.
double Amf::num(const std::string &name) const
{
    const Amf *v = find(name);
    return v && v->kind == Number ? v->number : std::nan("");
}

bool Tag::isVideoKeyFrame() const
{
    if (type != 9 || dataSize() < 1 || (data()[0] >> 4) != 1)
        return false;
    // H.264 configuration and end-of-sequence tags carry the key flag but hold no picture.
    return (data()[0] & 0x0F) != 7 || (dataSize() >= 2 && data()[1] == 1);
}

// Reads the whole file in binary mode and throws only when it can't be opened.
std::vector<uint8_t> readFile(const std::string &path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// Checks the file layout without throwing: each fault goes into problems, and the walk stops at
// the first tag that doesn't fit in the bytes.
FlvFile walk(const std::vector<uint8_t> &bytes)
{
    FlvFile file;
    if (bytes.size() < 13 || bytes[0] != 'F' || bytes[1] != 'L' || bytes[2] != 'V' ||
        bytes[3] != 1) {
        file.problems.push_back("no FLV header");
        return file;
    }
    file.flags = bytes[4];
    file.headerSize = be(&bytes[5], 4);
    if (file.headerSize != 9)
        file.problems.push_back("header size " + std::to_string(file.headerSize));
    if (be(&bytes[9], 4) != 0)
        file.problems.push_back("first PreviousTagSize not 0");
    size_t pos = 13;
    while (pos < bytes.size()) {
        // 15 bytes are the 11-byte tag header plus the 4-byte PreviousTagSize that follows it.
        if (bytes.size() - pos < 15) {
            file.problems.push_back("trailing bytes at " + std::to_string(pos));
            break;
        }
        Tag tag;
        tag.type = bytes[pos];
        tag.offset = pos;
        const uint32_t size = be(&bytes[pos + 1], 3);
        // The 24-bit timestamp gets its extended byte as the top 8 bits; for example, bytes 0x01
        // 0x00 0x00 with extension 0x02 give 0x02010000.
        tag.timeMs = be(&bytes[pos + 4], 3) | (uint32_t{bytes[pos + 7]} << 24);
        // Widening to 64 bits keeps 15 + size from wrapping.
        if (bytes.size() - pos < 15 + uint64_t{size}) {
            file.problems.push_back("tag runs past the end at " + std::to_string(pos));
            break;
        }
        tag.bytes.assign(bytes.begin() + pos, bytes.begin() + pos + 11 + size);
        // A correct PreviousTagSize is the header plus the data, 11 + size.
        if (be(&bytes[pos + 11 + size], 4) != 11 + size)
            file.problems.push_back("wrong PreviousTagSize after " + std::to_string(pos));
        // A script tag's name is its first AMF value: the string marker 0x02, a 2-byte length,
        // then the text.
        if (tag.type == 18 && size >= 3 && tag.data()[0] == 0x02) {
            const size_t length = be(tag.data() + 1, 2);
            if (3 + length <= size)
                tag.scriptName.assign(reinterpret_cast<const char *>(tag.data() + 3), length);
        }
        if (tag.scriptName == "onMetaData") {
            // Every onMetaData is counted, but only the first is decoded and has its offset kept.
            if (file.metadataTags++ == 0) {
                file.metadataOffset = pos;
                try {
                    // The name value takes 13 bytes (1 marker, 2 length, 10 letters), so size is
                    // at least 13 here, and the reader starts at the value after it.
                    AmfReader reader(tag.data() + 13, size - 13);
                    file.metadata = reader.value();
                } catch (const std::exception &error) {
                    file.problems.push_back(std::string("onMetaData: ") + error.what());
                }
            }
        }
        file.tags.push_back(std::move(tag));
        pos += 15 + size;
    }
    return file;
}

// Writes a 13-byte header (signature, version 1, the given flags, header size 9, first
// PreviousTagSize 0), then each tag's bytes followed by trailerValue as its PreviousTagSize. With
// trailerValue 0 every tag's trailer is wrong, since each tag is at least 11 bytes.
std::vector<uint8_t> assemble(uint8_t flags, const std::vector<Tag> &tags, uint32_t trailerValue)
{
    std::vector<uint8_t> out{'F', 'L', 'V', 1, flags, 0, 0, 0, 9, 0, 0, 0, 0};
    for (const Tag &tag : tags) {
        out.insert(out.end(), tag.bytes.begin(), tag.bytes.end());
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(trailerValue >> shift));
    }
    return out;
}

} // namespace walker
