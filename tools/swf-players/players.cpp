/*
 * Wraps a compiled script in a one-frame SWF movie: file attributes, a black background, a video
 * stream of the stage size placed at depth 1 under the name "video", the script as a DoAction tag,
 * then ShowFrame and End, compressed.
 */
#include "players.h"

#include "script_compiler.h"

#include <string>

namespace {

constexpr unsigned kVideoId = 1;
constexpr unsigned kVideoDepth = 1;
const std::string kVideoName = "video";

Bytes fileAttributes()
{
    ByteWriter w;
    w.u32(0x01); // UseNetwork; AVM1 script
    return w.data();
}

Bytes blackBackground()
{
    // Red, green and blue, each 0.
    return Bytes{0, 0, 0};
}

Bytes videoStream(int width, int height)
{
    ByteWriter w;
    w.u16(kVideoId);
    w.u16(0); // frames arrive from the stream
    w.u16(unsigned(width));
    w.u16(unsigned(height));
    w.u8(0x01); // smoothing on, deblocking as the stream says
    w.u8(0);    // codec given by the stream
    return w.data();
}

Bytes placeVideo()
{
    ByteWriter w;
    w.u8(0x26); // has name, matrix, character
    w.u16(kVideoDepth);
    w.u16(kVideoId);
    w.u8(0); // identity matrix
    w.str(kVideoName);
    return w.data();
}

Bytes movie(int version, int width, int height, const Bytes &script)
{
    SwfMovie m(version, width, height, 25);
    m.addTag(Tag::FileAttributes, fileAttributes());
    m.addTag(Tag::SetBackgroundColor, blackBackground());
    m.addTag(Tag::DefineVideoStream, videoStream(width, height));
    m.addTag(Tag::PlaceObject2, placeVideo());
    m.addTag(Tag::DoAction, script);
    m.addTag(Tag::ShowFrame, {});
    m.addTag(Tag::End, {});
    return m.compressed();
}

} // namespace

Bytes BuildPlayer1(const std::string &script)
{
    // A version 9 movie 400 wide and 320 high; player 2 differs only in version 8 and a height of
    // 300.
    return movie(9, 400, 320, CompileScript(script));
}

Bytes BuildPlayer2(const std::string &script)
{
    return movie(8, 400, 300, CompileScript(script));
}
