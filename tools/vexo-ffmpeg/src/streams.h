// Inputs and outputs that ffmpeg reads or writes as they come: the front's own standard
// streams and descriptors ("-", "pipe:1", "/dev/stdin"), FIFOs and devices. Nothing can be
// read from them twice, so they are never probed; nothing in them can be replaced, so an
// output goes there directly, never through a temporary file.
#pragma once

#include <optional>
#include <string>

namespace vexo {

struct Stream
{
    std::string engineWord; // the name as ffmpeg gets it
    int descriptor = -1;    // the front's descriptor that ffmpeg shares, or -1
    bool opened = false;    // the descriptor was opened here, for this run
    std::string device;     // a FIFO or device output, opened by openStream
    std::string error;      // not empty: it cannot be used, and this says why
};

// None: the input is a file (or an address), which may be looked at beforehand.
std::optional<Stream> streamInput(const std::string &name);

// None: the output is a file (or an address), written aside and then put in place.
std::optional<Stream> streamOutput(const std::string &name);

// Opens a FIFO or device output, waiting for a FIFO's reader unless a stop signal comes first
// (then stopped is set). Empty, or why it cannot be written.
std::string openStream(Stream &stream, bool &stopped);

void closeStream(Stream &stream);

} // namespace vexo
