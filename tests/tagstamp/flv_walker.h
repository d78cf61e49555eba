// An independent FLV structure walker and AMF0 reader for the tagstamp tests: it checks the
// file layout itself and decodes the onMetaData tag, sharing no code with the tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace walker {

struct Amf
{
    enum Kind
    {
        Number,
        Boolean,
        String,
        Object,
        Array,
        Null,
        Other
    };
    Kind kind = Null;
    double number = 0;
    bool boolean = false;
    std::string text;
    std::vector<std::string> keys; // Object: names of items, in order
    std::vector<Amf> items;        // Object values or Array elements

    const Amf *find(const std::string &name) const;
    // Number of the named property, NaN when it is missing or not a number.
    double num(const std::string &name) const;
};

struct Tag
{
    uint8_t type = 0; // 8 audio, 9 video, 18 script
    uint32_t timeMs = 0;
    uint64_t offset = 0;
    std::vector<uint8_t> bytes; // header and data, without PreviousTagSize
    std::string scriptName;     // first AMF string of a script tag

    const uint8_t *data() const { return bytes.data() + 11; }
    size_t dataSize() const { return bytes.size() - 11; }
    bool isVideoKeyFrame() const;
};

struct FlvFile
{
    uint8_t flags = 0;
    uint32_t headerSize = 0;
    std::vector<Tag> tags;
    std::vector<std::string> problems; // structural faults found
    Amf metadata;                      // the first onMetaData, as an Object
    uint64_t metadataOffset = 0;
    int metadataTags = 0;
};

std::vector<uint8_t> readFile(const std::string &path);
FlvFile walk(const std::vector<uint8_t> &bytes);

// Builds an FLV file from tags; PreviousTagSize is written as given, to test its repair.
std::vector<uint8_t> assemble(uint8_t flags, const std::vector<Tag> &tags, uint32_t trailerValue);

} // namespace walker
