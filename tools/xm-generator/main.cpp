// xm-generator: writes the About box's music module "comp-1" to the path
// given. The same bytes on every run, written whole or not at all.
#include "common/safe_replace.h"
#include "comp1_song.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: xm-generator OUTPUT.xm\n");
        return 2;
    }
    try {
        const std::vector<std::uint8_t> bytes = xm::write(composeComp1());
        const vexo::ReplaceStatus status =
            vexo::writeWholeFile(argv[1], bytes.data(), bytes.size());
        if (!status.ok())
            throw std::runtime_error(std::string("cannot write ") + argv[1] + ": " +
                                     std::strerror(status.error));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "xm-generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
