// Fuzz entry over the FLV reader: index, rewrite, and check that a rewrite is stable.
#include "flv_file.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<uint8_t> rewrite(const uint8_t *data, size_t size, size_t blockSize)
{
    tagstamp::MemorySource first(data, size);
    const tagstamp::FlvIndex index = tagstamp::indexFlv(first, blockSize);
    tagstamp::MemorySource second(data, size);
    tagstamp::MemorySink sink;
    tagstamp::writeFlv(second, index, sink, blockSize);
    // Copying the kept runs as they are must give the same file as the tag walk.
    if (index.rangesUsable) {
        tagstamp::MemorySink direct;
        tagstamp::writeHead(index, direct);
        for (const tagstamp::ByteRange &range : index.keptRanges)
            direct.write(data + range.offset, range.length);
        if (direct.bytes() != sink.bytes())
            std::abort();
    }
    return sink.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Small blocks, varied with the input, so that tags straddle block edges.
    const size_t blockSize = tagstamp::minBlockSize + (size * 7919) % 2048;
    std::vector<uint8_t> once;
    try {
        once = rewrite(data, size, blockSize);
    } catch (const tagstamp::FlvError &) {
        return 0; // rejecting bad input is the expected outcome
    }
    // What we write must read back, and a second run must change nothing.
    try {
        if (rewrite(once.data(), once.size(), blockSize) != once)
            std::abort();
    } catch (const tagstamp::FlvError &) {
        std::abort();
    }
    return 0;
}
