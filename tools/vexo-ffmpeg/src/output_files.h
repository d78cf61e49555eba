// The files the front writes: each is made under a private folder beside its place, named with
// the front's process id, and put in place only once ffmpeg has finished it.
#pragma once

#include "common/safe_replace.h"

#include <string>

namespace vexo {

struct OutputFile
{
    std::string given; // as named on the command line
    SafeReplace file;

    bool exists() const { return file.exists(); }
    // Where ffmpeg writes, once prepared.
    const std::string &temporary() const { return file.writePath(); }
};

// Finds the file a name stands for and what is there now. Empty, or why it cannot be written:
// a folder, something other than a file, a read-only file.
std::string planOutput(const std::string &given, OutputFile &output);

// Removes what runs of the front that died left beside the target (their folders name a
// process that is gone), then makes this run's private folder. Empty, or the reason it failed.
std::string prepareOutput(OutputFile &output);

// Puts the finished file in place: over a symbolic link's target, into the same file for a
// file with several hard links, else by renaming, with the old file's mode and owner. Empty,
// or the reason it failed (the old file is then as it was).
std::string placeOutput(OutputFile &output);

// Removes the unfinished file and the private folder.
void discardOutput(OutputFile &output);

} // namespace vexo
