// The two passes of tagstamp: an index pass that reads an FLV file once and gathers what the
// onMetaData tag needs, and a copy pass that writes the file anew with that tag first.
#pragma once

#include "byte_io.h"
#include "codec_info.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tagstamp {

// Large blocks keep both passes sequential; both fit well within the memory budget.
constexpr size_t readBlockSize = size_t{4} << 20;
// Smaller blocks are only for tests and fuzzing, to cross block edges often.
constexpr size_t minBlockSize = 256;

struct StreamStats
{
    uint64_t tagBytes = 0;     // tag headers and data, without PreviousTagSize
    uint64_t payloadBytes = 0; // codec data of media frames, without the FLV codec header
    uint64_t frames = 0;
    uint32_t firstMs = 0;    // smallest frame timestamp
    uint32_t lastMs = 0;     // largest frame timestamp
    uint32_t prevMs = 0;     // timestamp of the frame before
    uint32_t gapMs = 0;      // the last step between frames, taken as the last frame's length
    int64_t lastShownMs = 0; // largest presentation time, later than lastMs with reordered frames
    int codec = -1;

    bool present() const { return tagBytes > 0; }
    int64_t endMs() const { return std::max<int64_t>(lastMs, lastShownMs) + gapMs; }
};

struct KeyFrame
{
    uint32_t timeMs;
    uint64_t keptOffset; // offset among the kept tags, so before the new onMetaData is known
};

struct ByteRange
{
    uint64_t offset;
    uint64_t length;
};

struct FlvIndex
{
    StreamStats video;
    StreamStats audio;
    uint64_t scriptBytes = 0; // kept script tags, headers and data
    uint64_t keptBytes = 0;   // every tag that is copied, with its PreviousTagSize
    uint64_t keptTags = 0;
    std::optional<PictureSize> picture;
    uint32_t audioRate = 0;
    uint32_t audioBits = 0;
    bool stereo = false;
    bool hasCuePoints = false;
    bool lastVideoFrameIsKey = false;
    std::deque<KeyFrame> keyFrames;
    // Where the kept tags lie in the input, so that they can be copied as they are; only when
    // every PreviousTagSize is right and the runs are few.
    std::vector<ByteRange> keptRanges;
    bool rangesUsable = true;
    uint64_t inputSize = 0;
};

// Reads the whole source; throws FlvError when it is not a complete, well-formed FLV file.
FlvIndex indexFlv(ByteSource &source, size_t blockSize = readBlockSize);

// The new file's header and onMetaData tag; the kept tags follow them.
void writeHead(const FlvIndex &index, ByteSink &sink);

// The kept tags, from a second read of the same source, with PreviousTagSize made right.
void copyTags(ByteSource &source, const FlvIndex &index, ByteSink &sink,
              size_t blockSize = readBlockSize);

// The whole new file: writeHead, then copyTags.
void writeFlv(ByteSource &source, const FlvIndex &index, ByteSink &sink,
              size_t blockSize = readBlockSize);

} // namespace tagstamp
