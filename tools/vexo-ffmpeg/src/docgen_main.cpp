// Build-time writer of the engine front's two help documents ("ffmpegtxt" and "ffmpegdoc").
#include "usage.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Written beside the target, then renamed, so that a failed build leaves no half document.
bool writeFile(const std::string &path, const std::string &content)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << content;
        if (!file.flush()) {
            std::fprintf(stderr, "vexo-ffmpeg-docs: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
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
