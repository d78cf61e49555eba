// Index pass and copy pass over FLV tags, and the onMetaData tag built between them.
#include "flv_file.h"

#include "amf0_writer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace tagstamp {
namespace {

// Smallest DataOffset accepted; readFileHeader skips whatever larger DataOffset the header gives.
constexpr size_t fileHeaderSize = 9;
constexpr size_t tagHeaderSize = 11;
constexpr size_t tagTrailerSize = 4; // PreviousTagSize
// The FLV header and the first PreviousTagSize, as written.
constexpr uint64_t fileStartSize = fileHeaderSize + tagTrailerSize;
// nextTag fills the header plus this many payload bytes, enough for the codec bytes and a script
// tag name, before deciding anything about the tag.
constexpr size_t smallPeek = 64;
// Cap on how much of an AVC sequence header indexVideo pulls into the block; a longer record is
// parsed from its prefix only.
constexpr size_t configPeek = 65536;
// Largest value the 24-bit DataSize field holds; writeHead refuses a larger onMetaData body.
constexpr uint32_t maxTagData = 0xFFFFFF;
// Beyond this many separate runs of kept tags, copying goes through the tag walk instead.
constexpr size_t maxKeptRanges = 1024;

enum TagType : uint8_t
{
    TagAudio = 8,
    TagVideo = 9,
    TagScript = 18
};

// offset is the reader position of the tag's first header byte, used in error messages and for the
// kept runs.
struct TagHead
{
    uint8_t type = 0;
    uint32_t dataSize = 0;
    uint32_t timeMs = 0;
    uint64_t offset = 0;
};

uint32_t be24(const uint8_t *p)
{
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

uint32_t be32(const uint8_t *p)
{
    return (uint32_t{p[0]} << 24) | be24(p + 1);
}

void putBe32(uint8_t *p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

std::string at(uint64_t offset)
{
    return " at offset " + std::to_string(offset);
}

// Checks only the signature and version 1; the flags byte is ignored. It skips DataOffset bytes
// from the start, header included, then the first PreviousTagSize without reading its value:
// DataOffset 9 leaves the reader at 13.
void readFileHeader(BlockReader &reader)
{
    if (reader.fill(fileHeaderSize) < fileHeaderSize || std::memcmp(reader.data(), "FLV", 3) != 0)
        throw FlvError("not an FLV file");
    const uint8_t *h = reader.data();
    if (h[3] != 1)
        throw FlvError("unsupported FLV version " + std::to_string(h[3]));
    const uint32_t dataOffset = be32(h + 5);
    if (dataOffset < fileHeaderSize)
        throw FlvError("not an FLV file (bad header size)");
    reader.skip(dataOffset, "file header");
    reader.skip(tagTrailerSize, "file header");
}

// Reads the next tag header without consuming it; false at the clean end of input.
bool nextTag(BlockReader &reader, TagHead &head)
{
    // 0 buffered bytes means the input ended exactly on a tag boundary, the clean end; 1 to 10
    // bytes is a cut-off header.
    const size_t got = reader.fill(tagHeaderSize + smallPeek);
    if (got == 0)
        return false;
    head.offset = reader.position();
    if (got < tagHeaderSize)
        throw FlvError("truncated tag header" + at(head.offset));
    const uint8_t *p = reader.data();
    // The top two bits must be zero and 0x20 is the encryption flag; only the low five bits are
    // the type.
    if ((p[0] & 0xC0) != 0)
        throw FlvError("bad tag type " + std::to_string(p[0]) + at(head.offset));
    if ((p[0] & 0x20) != 0)
        throw FlvError("encrypted tags are not supported" + at(head.offset));
    head.type = p[0] & 0x1F;
    if (head.type != TagAudio && head.type != TagVideo && head.type != TagScript)
        throw FlvError("bad tag type " + std::to_string(head.type) + at(head.offset));
    head.dataSize = be24(p + 1);
    // Lower 24 bits first, the extension byte supplies bits 24 to 31: bytes 00 00 01 then 02 give
    // 0x02000001.
    head.timeMs = be24(p + 4) | (uint32_t{p[7]} << 24);
    return true;
}

// The full span a tag takes in the file, PreviousTagSize included; tagSize below leaves it out.
uint64_t tagTotal(const TagHead &head)
{
    return tagHeaderSize + uint64_t{head.dataSize} + tagTrailerSize;
}

// The size a tag counts for in videosize, audiosize and datasize.
uint64_t tagSize(const TagHead &head)
{
    return tagHeaderSize + uint64_t{head.dataSize};
}

// Matches an AMF0 string (marker 0x02, 16-bit big-endian length) equal to name exactly, so a
// longer name with the same prefix fails; it sees only the peeked bytes.
bool scriptNamed(const uint8_t *data, size_t size, std::string_view name)
{
    return size >= 3 + name.size() && data[0] == 0x02 &&
           ((size_t{data[1]} << 8) | data[2]) == name.size() &&
           std::memcmp(data + 3, name.data(), name.size()) == 0;
}

// Only the first onMetaData-named tags are ours to replace; everything else is copied.
bool isMetadataTag(const TagHead &head, const uint8_t *data, size_t size)
{
    // Both passes call this with the same peek, so they skip the same tags.
    return head.type == TagScript && scriptNamed(data, size, "onMetaData");
}

// Timestamps may arrive out of order, so first and last are kept as min and max. gapMs changes
// only on a forward step: frames at 0, 40, 80 give gapMs 40 and endMs 120. shownMs may fall below
// zero with a negative offset.
void addFrame(StreamStats &stats, uint32_t timeMs, uint64_t payload, int32_t shownOffsetMs = 0)
{
    const int64_t shownMs = int64_t{timeMs} + shownOffsetMs;
    if (stats.frames == 0) {
        stats.firstMs = stats.lastMs = timeMs;
        stats.lastShownMs = shownMs;
    } else {
        stats.lastShownMs = std::max(stats.lastShownMs, shownMs);
        if (timeMs > stats.prevMs)
            stats.gapMs = timeMs - stats.prevMs;
        stats.firstMs = std::min(stats.firstMs, timeMs);
        stats.lastMs = std::max(stats.lastMs, timeMs);
    }
    stats.prevMs = timeMs;
    ++stats.frames;
    stats.payloadBytes += payload;
}

void indexAudio(FlvIndex &index, const TagHead &head, const uint8_t *data, size_t peeked)
{
    // Counted before the empty check, so an audio tag with no payload still makes the stream
    // present while frames stays 0.
    index.audio.tagBytes += tagSize(head);
    if (peeked == 0)
        return;
    const int format = data[0] >> 4;
    // Codec, rate, size and channels come from the first non-empty audio tag only. Flags byte 0xAF
    // gives format 10, rate index 3 (44100), 16 bits, stereo.
    if (index.audio.codec < 0) {
        static constexpr uint32_t rates[4] = {5512, 11025, 22050, 44100};
        index.audio.codec = format;
        index.audioRate = rates[(data[0] >> 2) & 3];
        index.audioBits = (data[0] & 2) ? 16 : 8;
        index.stereo = data[0] & 1;
        // These formats have one fixed rate whatever the flags say.
        if (format == FormatNelly8k || format == FormatMp3At8k)
            index.audioRate = 8000;
        else if (format == FormatNelly16k || format == FormatSpeex)
            index.audioRate = 16000;
    }
    size_t header = 1;
    // AAC packet type 0 is the sequence header: it is not a frame, and its config is applied only
    // when the first audio codec seen was AAC.
    if (format == FormatAac) {
        header = 2;
        if (peeked >= 2 && data[1] == 0) {
            // AAC flags are fixed by the container; the real rate and layout are here.
            if (format == index.audio.codec)
                if (auto config = aacConfig(data + 2, peeked - 2)) {
                    index.audioRate = config->sampleRate;
                    if (config->channels != 0)
                        index.stereo = config->channels >= 2;
                }
            return;
        }
    }
    // Payload excludes the codec header; a tag no longer than its header adds 0 bytes but still
    // counts as a frame.
    addFrame(index.audio, head.timeMs, head.dataSize > header ? head.dataSize - header : 0);
}

// keptOffset is the kept byte count before this tag, i.e. this tag's place among the kept tags.
// The reader is passed so that an AVC header can be read further than the usual peek.
void indexVideo(FlvIndex &index, const TagHead &head, BlockReader &reader, uint64_t keptOffset)
{
    index.video.tagBytes += tagSize(head);
    const uint8_t *data = reader.data() + tagHeaderSize;
    // nextTag has made sure at least a tag header is buffered, so this subtraction cannot wrap.
    size_t peeked = std::min<size_t>(head.dataSize, reader.available() - tagHeaderSize);
    if (peeked == 0)
        return;
    const int frameType = data[0] >> 4;
    const int codec = data[0] & 0x0F;
    if (index.video.codec < 0)
        index.video.codec = codec;
    if (frameType == 5) // command frame, no picture
        return;
    size_t header = 1;
    if (codec == CodecAvc) {
        header = 5;
        // AVC packet type 2 ends the sequence, 0 is the decoder configuration, 1 a coded frame; a
        // tag too short to show its type is ignored.
        if (peeked < 2 || data[1] == 2) // end of sequence
            return;
        if (data[1] == 0) {
            if (!index.picture) {
                // Bounded by the tag, configPeek and what the block can hold; data is taken again
                // from the reader after the fill instead of reusing the old pointer. Only the
                // first configuration sets the picture size.
                const size_t want = std::min(
                    {size_t{head.dataSize}, configPeek, reader.capacity() - tagHeaderSize});
                peeked = reader.fill(tagHeaderSize + want) - tagHeaderSize;
                data = reader.data() + tagHeaderSize;
                if (peeked > header)
                    index.picture = avcConfigPictureSize(data + header, peeked - header);
            }
            return;
        }
    } else if (codec == CodecVp6) {
        header = 2;
    } else if (codec == CodecVp6Alpha) {
        header = 5;
    }
    // H.264 frames carry their presentation offset (signed 24 bits) after the packet type.
    int32_t shownOffsetMs = 0;
    // Composition offset: shifting left then arithmetically right by 8 sign-extends it, so raw
    // 0xFFFFD8 becomes -40.
    if (codec == CodecAvc && peeked >= 5) {
        const uint32_t raw = (uint32_t{data[2]} << 16) | (uint32_t{data[3]} << 8) | data[4];
        shownOffsetMs = static_cast<int32_t>(raw << 8) >> 8;
    }
    const bool key = frameType == 1;
    addFrame(index.video, head.timeMs, head.dataSize > header ? head.dataSize - header : 0,
             shownOffsetMs);
    // Command frames and AVC headers return earlier, so this tracks the last counted picture
    // frame.
    index.lastVideoFrameIsKey = key;
    if (key) {
        // The kept offset is turned into a file position only once the new onMetaData size is
        // known, through Metadata::position.
        index.keyFrames.push_back({head.timeMs, keptOffset});
        if (!index.picture)
            index.picture = keyFramePictureSize(data, peeked);
    }
}

// Both fields are 0 on the dry run. position adds the 13 start bytes and the new tag: tagDataSize
// 1000 and keptOffset 0 give 13 + 1015 = 1028.
struct Metadata
{
    const FlvIndex &index;
    uint64_t tagDataSize; // of the onMetaData tag itself
    uint32_t entries;     // in its ECMA array

    uint64_t tagSize() const { return tagHeaderSize + tagDataSize + tagTrailerSize; }
    uint64_t position(uint64_t keptOffset) const { return fileStartSize + tagSize() + keptOffset; }
};

double seconds(uint64_t ms)
{
    return static_cast<double>(ms) / 1000.0;
}

// Returns the number of entries written.
uint32_t writeMetadata(ByteSink &sink, const Metadata &meta)
{
    const FlvIndex &index = meta.index;
    const StreamStats &video = index.video;
    const StreamStats &audio = index.audio;
    const bool hasVideo = video.present();
    const bool hasAudio = audio.present();

    // INT64_MAX stands until a stream with frames is seen; with none, endMs stays 0 and duration
    // is 0.
    int64_t startMs = INT64_MAX;
    int64_t endMs = 0;
    uint64_t lastMs = 0;
    for (const StreamStats *stats : {&video, &audio})
        if (stats->frames > 0) {
            startMs = std::min<int64_t>(startMs, stats->firstMs);
            endMs = std::max(endMs, stats->endMs());
            lastMs = std::max<uint64_t>(lastMs, stats->lastMs);
        }
    // From the earliest first timestamp to the latest end including the trailing gap: video ending
    // at 1000 and audio at 1003 give 1.003 s.
    const double duration = endMs > startMs ? seconds(static_cast<uint64_t>(endMs - startMs)) : 0.0;
    const auto rate = [duration](uint64_t bytes) {
        // Kilobits per second: 125000 bytes over 1 s gives 1000.
        return duration > 0 ? static_cast<double>(bytes) * 8.0 / 1000.0 / duration : 0.0;
    };
    double frameRate = 0;
    // Frame intervals over the timestamp span: 25 frames from 0 to 960 ms give 24000 / 960 = 25.
    if (video.frames > 1 && video.lastMs > video.firstMs)
        frameRate = static_cast<double>(video.frames - 1) * 1000.0 / (video.lastMs - video.firstMs);
    // The new onMetaData tag counts as script data alongside the kept script tags.
    const uint64_t dataSize = index.scriptBytes + tagHeaderSize + meta.tagDataSize;
    const uint64_t fileSize = fileStartSize + meta.tagSize() + index.keptBytes;
    const bool hasKeyFrames = !index.keyFrames.empty();

    Amf0Writer amf(sink);
    amf.string("onMetaData");
    // AMF0 writes the array count in four fixed bytes, so the dry run's count of 0 does not change
    // the size.
    amf.ecmaArrayStart(meta.entries);
    uint32_t entries = 0;
    // Only keys written through this lambda are counted; the keys inside the keyframes object use
    // amf.key directly, as they belong to a nested object.
    const auto key = [&amf, &entries](std::string_view name) {
        amf.key(name);
        ++entries;
    };
    const auto number = [&amf, &key](std::string_view name, double value) {
        key(name);
        amf.number(value);
    };
    const auto boolean = [&amf, &key](std::string_view name, bool value) {
        key(name);
        amf.boolean(value);
    };
    number("duration", duration);
    number("lasttimestamp", seconds(lastMs));
    if (hasKeyFrames) {
        number("lastkeyframetimestamp", seconds(index.keyFrames.back().timeMs));
        number("lastkeyframelocation",
               static_cast<double>(meta.position(index.keyFrames.back().keptOffset)));
    }
    if (hasVideo) {
        if (index.picture) {
            number("width", index.picture->width);
            number("height", index.picture->height);
        }
        number("framerate", frameRate);
        number("videodatarate", rate(video.payloadBytes));
        // A codec of -1, never seen, is written as 0.
        number("videocodecid", std::max(video.codec, 0));
    }
    if (hasAudio) {
        number("audiodatarate", rate(audio.payloadBytes));
        number("audiocodecid", std::max(audio.codec, 0));
        number("audiosamplerate", index.audioRate);
        number("audiosamplesize", index.audioBits);
        boolean("stereo", index.stereo);
    }
    number("filesize", static_cast<double>(fileSize));
    if (hasVideo)
        number("videosize", static_cast<double>(video.tagBytes));
    if (hasAudio)
        number("audiosize", static_cast<double>(audio.tagBytes));
    number("datasize", static_cast<double>(dataSize));
    boolean("hasVideo", hasVideo);
    boolean("hasAudio", hasAudio);
    boolean("hasMetadata", true);
    boolean("hasKeyframes", hasKeyFrames);
    boolean("hasCuePoints", index.hasCuePoints);
    boolean("canSeekToEnd", index.lastVideoFrameIsKey);
    key("metadatacreator");
    amf.string("Vexo VOV Ozezeze");
    // Two strict arrays of equal length; filepositions are absolute offsets in the new file.
    if (hasKeyFrames) {
        const auto frames = static_cast<uint32_t>(index.keyFrames.size());
        key("keyframes");
        amf.objectStart();
        amf.key("times");
        amf.strictArrayStart(frames);
        for (const KeyFrame &frame : index.keyFrames)
            amf.number(seconds(frame.timeMs));
        amf.key("filepositions");
        amf.strictArrayStart(frames);
        for (const KeyFrame &frame : index.keyFrames)
            amf.number(static_cast<double>(meta.position(frame.keptOffset)));
        amf.objectEnd();
    }
    amf.objectEnd();
    // writeHead hands this count back as the entries of the real write.
    return entries;
}

// Timestamp, extension and stream id are all written as zero.
void writeTagHeader(ByteSink &sink, uint8_t type, uint32_t dataSize)
{
    uint8_t h[tagHeaderSize] = {type,
                                static_cast<uint8_t>(dataSize >> 16),
                                static_cast<uint8_t>(dataSize >> 8),
                                static_cast<uint8_t>(dataSize),
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0};
    sink.write(h, sizeof h);
}

void writeTrailer(ByteSink &sink, uint32_t tagSize)
{
    uint8_t t[tagTrailerSize];
    putBe32(t, tagSize);
    sink.write(t, sizeof t);
}

} // namespace

// Script tags named onMetaData are skipped and counted nowhere; every other tag adds to keptBytes
// and keptTags.
FlvIndex indexFlv(ByteSource &source, size_t blockSize)
{
    FlvIndex index;
    BlockReader reader(source, std::max(blockSize, minBlockSize));
    readFileHeader(reader);
    TagHead head;
    while (nextTag(reader, head)) {
        const uint8_t *data = reader.data() + tagHeaderSize;
        const size_t peeked = std::min<size_t>(head.dataSize, reader.available() - tagHeaderSize);
        if (isMetadataTag(head, data, peeked)) {
            reader.skip(tagTotal(head), "tag");
            continue;
        }
        if (head.type == TagAudio) {
            indexAudio(index, head, data, peeked);
        } else if (head.type == TagVideo) {
            indexVideo(index, head, reader, index.keptBytes);
        } else {
            index.scriptBytes += tagSize(head);
            index.hasCuePoints = index.hasCuePoints || scriptNamed(data, peeked, "onCuePoint");
        }
        index.keptBytes += tagTotal(head);
        ++index.keptTags;
        // Header and data are skipped first; the trailer is read on its own so its value can be
        // checked.
        reader.skip(tagHeaderSize + uint64_t{head.dataSize}, "tag");
        if (reader.fill(tagTrailerSize) < tagTrailerSize)
            throw FlvError("truncated tag" + at(head.offset));
        // A raw copy would carry a wrong PreviousTagSize through, so runs are dropped and the tag
        // walk rewrites each trailer.
        if (be32(reader.data()) != tagHeaderSize + head.dataSize)
            index.rangesUsable = false;
        reader.consume(tagTrailerSize);
        if (index.rangesUsable) {
            auto &ranges = index.keptRanges;
            // Tags back to back in the input merge into one run: 100 bytes at 13 and a tag at 113
            // become a run from 13. A skipped onMetaData tag breaks the run.
            if (!ranges.empty() && ranges.back().offset + ranges.back().length == head.offset)
                ranges.back().length += tagTotal(head);
            else
                ranges.push_back({head.offset, tagTotal(head)});
            // Once false it stays false, since this block is then never entered again.
            index.rangesUsable = ranges.size() <= maxKeptRanges;
        }
    }
    if (!index.rangesUsable)
        index.keptRanges.clear();
    index.inputSize = reader.position();
    return index;
}

void writeHead(const FlvIndex &index, ByteSink &sink)
{
    // Every number is 9 bytes whatever its value, so a dry run gives the exact size.
    CountingSink counter;
    // The dry run uses tagDataSize 0, which changes only the values of positions, not their size,
    // so the count is the real body size.
    const uint32_t entries = writeMetadata(counter, Metadata{index, 0, 0});
    if (counter.count() > maxTagData)
        throw FlvError("too many key frames for one onMetaData tag");
    const Metadata meta{index, counter.count(), entries};

    {
        // Flushed before the scope ends, so the whole head reaches the sink before copyTags writes
        // the tags after it.
        BufferedSink out(sink, size_t{64} << 10);
        const uint8_t flags = static_cast<uint8_t>((index.audio.present() ? 0x04 : 0) |
                                                   (index.video.present() ? 0x01 : 0));
        // Signature, version 1, flags (4 audio, 1 video), DataOffset 9, then a zero first
        // PreviousTagSize.
        const uint8_t header[fileStartSize] = {'F', 'L', 'V', 1, flags, 0, 0, 0, 9, 0, 0, 0, 0};
        out.write(header, sizeof header);
        const auto dataSize = static_cast<uint32_t>(meta.tagDataSize);
        writeTagHeader(out, TagScript, dataSize);
        writeMetadata(out, meta);
        writeTrailer(out, static_cast<uint32_t>(tagHeaderSize + dataSize));
        out.flush();
    }
}

void copyTags(ByteSource &source, const FlvIndex &index, ByteSink &sink, size_t blockSize)
{
    blockSize = std::max(blockSize, minBlockSize);
    // The tags go from the read block straight to the sink; only PreviousTagSize is patched.
    BlockReader reader(source, blockSize);
    readFileHeader(reader);
    uint64_t keptBytes = 0;
    uint64_t keptTags = 0;
    bool passing = false;
    TagHead head;
    while (nextTag(reader, head)) {
        const uint8_t *data = reader.data() + tagHeaderSize;
        const size_t peeked = std::min<size_t>(head.dataSize, reader.available() - tagHeaderSize);
        // Pass-through is switched off before skipping, so this tag's bytes never reach the sink.
        if (isMetadataTag(head, data, peeked)) {
            if (passing)
                reader.passThrough(nullptr);
            passing = false;
            reader.skip(tagTotal(head), "tag");
            continue;
        }
        if (!passing)
            reader.passThrough(&sink);
        passing = true;
        reader.skip(tagHeaderSize + uint64_t{head.dataSize}, "tag");
        if (reader.fill(tagTrailerSize) < tagTrailerSize)
            throw FlvError("truncated tag" + at(head.offset));
        // Patched in the block before it is consumed, so the forwarded bytes carry the corrected
        // size.
        putBe32(reader.data(), static_cast<uint32_t>(tagHeaderSize + head.dataSize));
        reader.consume(tagTrailerSize);
        keptBytes += tagTotal(head);
        ++keptTags;
    }
    // Ends forwarding so nothing left in the reader reaches the sink afterwards.
    reader.passThrough(nullptr);
    // A different count means the second read did not see the tags the index was built from, and
    // the written metadata would not match.
    if (keptBytes != index.keptBytes || keptTags != index.keptTags)
        throw FlvError("the input changed while it was being read");
}

void writeFlv(ByteSource &source, const FlvIndex &index, ByteSink &sink, size_t blockSize)
{
    // The head must come first: key frame positions in it assume the kept tags follow directly.
    writeHead(index, sink);
    copyTags(source, index, sink, blockSize);
}

} // namespace tagstamp
