// The HTML5 page written beside an MP4 or WebM video, without widgets: which
// videos it is for, the names of the page and its poster, the page's text
// around the editor's code, and what the engine's look at the video gives.
// Unlike the two Flash pages, it is our own format: UTF-8, declared as such.
#pragma once

#include "core/lang/language.h"
#include "core/lang/messages.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vexo {

// Whether browsers play the video a name stands for, by its extension in
// either letter case.
enum class BrowserPlayable
{
    Yes,  // .mp4 or .webm
    Flv,  // the Flash pages' type, which no browser plays any more
    Other // any other type of ours, or none
};
BrowserPlayable BrowserPlayableType(const QString &videoPath);

// Why no page is written for a video of that type, with the type to choose
// instead; empty for a playable one.
UserText UnplayableVideoMessage(const QString &videoPath);

// The page beside the video: its name with ".html" in place of its extension
// (the Flash pages' ".htm" stays theirs).
QString Html5PageFileName(const QString &videoPath);

// The bytes of the page: a standalone UTF-8 document in `language` whose body
// is the editor's code text, the title escaped into its <title>; CR LF line ends.
QByteArray Html5PageText(const QString &codeText, const QString &title, Language language);

// The video as the engine's prober describes it.
struct VideoFacts
{
    int width = 0; // as shown: the stored width times the pixel shape, even
    int height = 0;
    std::optional<double> seconds;
};

// Reads "key=value" lines of the prober's first video stream and of the
// container (width, height, sample_aspect_ratio, duration); nothing when
// they name no picture.
std::optional<VideoFacts> ParseVideoFacts(const QString &probeOutput);

// "WIDTHxHEIGHT", as the editor and the engine's -s take a size.
QString SizeText(const VideoFacts &facts);

// Where the poster frame is taken, in seconds for the engine's -ss: a tenth
// of the way in, or the start when the length is not known.
QString PosterOffset(const VideoFacts &facts);

} // namespace vexo
