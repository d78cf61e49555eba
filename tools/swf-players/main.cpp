// swf-players: compiles the two web video players' scripts from the script
// folder and writes player1.swf and player2.swf into the output folder,
// byte for byte the same on every run.
#include "common/safe_replace.h"
#include "players.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string readScript(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A failed run leaves no half-written player behind for the build to embed.
bool writeFile(const std::string &path, const Bytes &bytes)
{
    return vexo::writeWholeFile(path, bytes.data(), bytes.size()).ok();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: swf-players <output folder> <script folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string scripts = argv[2];
    try {
        // Each player is the shared part followed by its own.
        const std::string common = readScript(scripts + "/player_common.as");
        const Bytes player1 = BuildPlayer1(common + readScript(scripts + "/player1.as"));
        const Bytes player2 = BuildPlayer2(common + readScript(scripts + "/player2.as"));
        if (!writeFile(folder + "/player1.swf", player1) ||
            !writeFile(folder + "/player2.swf", player2)) {
            std::fprintf(stderr, "swf-players: cannot write into %s\n", folder.c_str());
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "swf-players: %s\n", e.what());
        return 1;
    }
    return 0;
}
