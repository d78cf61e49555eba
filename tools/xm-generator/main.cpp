// xm-generator: writes the About box's music module "comp-1" to the path
// given. The same bytes on every run, written whole or not at all.
#include "comp1_song.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: xm-generator OUTPUT.xm\n");
        return 2;
    }
    const std::string target = argv[1];
    const std::string temporary = target + ".part";
    try {
        const std::vector<std::uint8_t> bytes = xm::write(composeComp1());
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
            out.close();
            if (!out)
                throw std::runtime_error("cannot write " + temporary);
        }
        if (std::rename(temporary.c_str(), target.c_str()) != 0)
            throw std::runtime_error("cannot rename " + temporary + " to " + target);
    } catch (const std::exception &e) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "xm-generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
