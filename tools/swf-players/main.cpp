// swf-players: writes the two web video players, player1.swf and
// player2.swf, into the folder given, byte for byte the same on every run.
#include "players.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

namespace {

bool writeFile(const std::string &path, const Bytes &bytes)
{
    // Written under a temporary name and renamed, so a failed run leaves no
    // half-written player behind for the build to embed.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: swf-players <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    try {
        if (!writeFile(folder + "/player1.swf", BuildPlayer1()) ||
            !writeFile(folder + "/player2.swf", BuildPlayer2())) {
            std::fprintf(stderr, "swf-players: cannot write into %s\n", folder.c_str());
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "swf-players: %s\n", e.what());
        return 1;
    }
    return 0;
}
