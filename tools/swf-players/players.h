// The two web video players, built as SWF movies: a video object on the
// stage and a script that streams the FLV named by the page's parameters.
#pragma once

#include "swf_writer.h"

// Player 1 (format version 9): flashvars height, width, file, searchbar.
Bytes BuildPlayer1();
// Player 2 (format version 8): FlashVars flv, title, margin and the three
// show* switches.
Bytes BuildPlayer2();
