// Which ffmpeg the front talks to: read from its "-version" text, so that each option can take
// the form that this ffmpeg understands.
#pragma once

#include <string>
#include <string_view>

namespace vexo {

struct EngineVersion
{
    // The release line, from the libavutil that the program was built with (a build from the
    // development tree names no release of its own). 0.0 means: not known, taken as the newest.
    int major = 0;
    int minor = 0;
    std::string text; // what "ffmpeg version" says, for messages

    bool known() const { return major > 0; }
    bool atLeast(int wantedMajor, int wantedMinor) const
    {
        return !known() || major > wantedMajor || (major == wantedMajor && minor >= wantedMinor);
    }
};

// The oldest release line the translation supports.
constexpr int kOldestEngineMajor = 4;

EngineVersion parseEngineVersion(std::string_view versionText);

// Empty when the version is supported (or not known), else the message to show.
std::string engineTooOldMessage(const EngineVersion &version, std::string_view program);

} // namespace vexo
