// Build-time writer of the engine front's two help documents ("ffmpegtxt" and "ffmpegdoc").
#include "common/safe_replace.h"
#include "usage.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A failed build leaves no half document.
bool writeFile(const std::string &path, const std::string &content)
{
    const vexo::ReplaceStatus status = vexo::writeWholeFile(path, content.data(), content.size());
    if (!status.ok())
        std::fprintf(stderr, "vexo-ffmpeg-docs: cannot write %s: %s\n", path.c_str(),
                     std::strerror(status.error));
    return status.ok();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vexo-ffmpeg-docs TEXT_FILE HTML_FILE\n");
        return 2;
    }
    return writeFile(argv[1], vexo::usageText()) && writeFile(argv[2], vexo::documentationHtml())
               ? 0
               : 1;
}
