// ffmpeg gets a name that does not exist yet, in a folder only we can write to: it then needs
// no overwrite switch, and refuses any other name on its line that names an existing file.
#include "output_files.h"

#include <cstring>

namespace vexo {

namespace {

// Wraps a name in single quotes for messages; characters inside the name are left as they are.
std::string quoted(const std::string &name)
{
    return "'" + name + "'";
}

std::string failure(const OutputFile &output, ReplaceStatus status)
{
    const std::string name = quoted(output.given);
    const std::string reason = std::strerror(status.error);
    switch (status.fault) {
    case ReplaceFault::None:
        return {};
    case ReplaceFault::CannotFollow:
        return "vexo-ffmpeg: cannot follow " + name + ": " + reason;
    case ReplaceFault::IsFolder:
        return "vexo-ffmpeg: " + name + " is a folder";
    case ReplaceFault::NotRegular:
        return "vexo-ffmpeg: " + name + " is not a regular file";
    case ReplaceFault::ReadOnly:
        return "vexo-ffmpeg: " + name + " is read-only; it is not replaced";
    case ReplaceFault::Appeared:
        return "vexo-ffmpeg: " + name + " appeared during the conversion; it is not replaced";
    case ReplaceFault::Changed:
    case ReplaceFault::BeingWritten:
        return "vexo-ffmpeg: " + name + " was changed during the conversion; it is not replaced";
    case ReplaceFault::NoRoom:
        return "vexo-ffmpeg: cannot make room to rewrite " + name + ": " + reason;
    // Only this fault leaves the finished conversion behind, and the message names where it was
    // kept.
    case ReplaceFault::Damaged:
        return "vexo-ffmpeg: writing " + name + " failed: " + reason +
               "; the finished conversion is kept as " + quoted(output.file.keptAs());
    case ReplaceFault::CannotCreate:
    case ReplaceFault::CannotWrite:
    case ReplaceFault::CannotPlace:
        // These three faults share the generic "cannot write" message below.
        break;
    }
    return "vexo-ffmpeg: cannot write " + name + ": " + reason;
}

} // namespace

std::string planOutput(const std::string &given, OutputFile &output)
{
    // The name is stored first so that failure can quote it even when plan fails.
    output.given = given;
    return failure(output, output.file.plan(given));
}

std::string prepareOutput(OutputFile &output)
{
    // createFolder gets only the last path component: "out/a.mp4" passes "a.mp4", and a name with
    // no slash passes whole.
    const auto slash = output.given.rfind('/');
    return failure(output, output.file.createFolder(slash == std::string::npos
                                                        ? output.given
                                                        : output.given.substr(slash + 1)));
}

std::string placeOutput(OutputFile &output)
{
    return failure(output, output.file.commit());
}

void discardOutput(OutputFile &output)
{
    output.file.discard();
}

} // namespace vexo
