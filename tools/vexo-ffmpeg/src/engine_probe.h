// What the front asks of other programs before it converts: the version of the ffmpeg in use,
// and the facts about the input that the translation needs.
#pragma once

#include "engine_version.h"
#include "translate.h"

#include <string>

namespace vexo {

// Runs "ffmpeg -version" once for each ffmpeg program (told apart by its file's identity) and
// keeps the answer in the user's cache folder, so that a conversion costs no extra process.
EngineVersion readEngineVersion(const std::string &engine);

// One look at the input by ffprobe, within a time limit: a FIFO or a stalled source must not
// hold the front for ever. Facts it cannot give stay unknown.
InputFacts probeInput(const std::string &probe, const std::string &input);

} // namespace vexo
