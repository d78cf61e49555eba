// The engine front's two help documents, written from one source: the usage text that -h
// prints (also the item "ffmpegtxt") and the HTML page (the item "ffmpegdoc").
#pragma once

#include <string>

namespace vexo {

std::string usageText();
std::string documentationHtml();

} // namespace vexo
