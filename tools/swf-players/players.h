// The two web video players, built as SWF movies: a video object on the
// stage and the player's script, compiled from our own script language.
#pragma once

#include "swf_writer.h"

#include <string>

// Player 1 (format version 9): flashvars height, width, file, searchbar.
Bytes BuildPlayer1(const std::string &script);
// Player 2 (format version 8): FlashVars flv, title, margin and the three
// show* switches.
Bytes BuildPlayer2(const std::string &script);
