#include "players.h"

#include "avm1_assembler.h"

#include <string>

namespace {

constexpr unsigned kVideoId = 1;
constexpr unsigned kVideoDepth = 1;
const std::string kVideoName = "video";
constexpr int kBarHeight = 20; // player 1's page adds this strip below the video

// Statement shapes shared by both scripts.
struct Script
{
    Avm1 a;

    // name = <value pushed by `value`>
    template <typename F> void setVar(const std::string &name, F value)
    {
        a.push({name});
        value();
        a.setVariable();
    }
    // object.member = <value>, object being a variable.
    template <typename F>
    void setMemberOf(const std::string &object, const std::string &member, F value)
    {
        a.getVar(object);
        a.push({member});
        value();
        a.setMember();
    }
    // object.method(args) with the result dropped; `args` pushes them last first.
    template <typename F>
    void callDropped(const std::string &object, const std::string &method, int argCount, F args)
    {
        args();
        a.push({std::int32_t(argCount)});
        a.getVar(object);
        a.push({method});
        a.callMethod();
        a.pop();
    }
    // The page's parameter as a whole number, when it holds one. Read with
    // parseInt because our own page splits the FlashVars value over lines,
    // leaving a line break and spaces after the last value on the first line;
    // a plain number conversion makes that NaN and the layout falls apart.
    void setNumberIfGiven(const std::string &target, const std::string &param)
    {
        const std::string parsed = param + "_n";
        const std::string skip = "no_" + param;
        setVar(parsed, [&] {
            a.push({10});
            a.getVar(param);
            a.push({2, std::string("parseInt")});
            a.callFunction();
        });
        a.getVar(parsed);
        a.push({1, std::string("isNaN")});
        a.callFunction();
        a.ifTrue(skip);
        setVar(target, [&] { a.getVar(parsed); });
        a.label(skip);
    }

    // Pixel sizes mean pixels, the movie pinned to the page's top left.
    void fixStage()
    {
        setMemberOf("Stage", "scaleMode", [&] { a.push({std::string("noScale")}); });
        setMemberOf("Stage", "align", [&] { a.push({std::string("TL")}); });
    }
    // nc = new NetConnection(); nc.connect(null); ns = new NetStream(nc);
    // video.attachVideo(ns);
    void openStream()
    {
        setVar("nc", [&] {
            a.push({0, std::string("NetConnection")});
            a.newObject();
        });
        callDropped("nc", "connect", 1, [&] { a.push({Null{}}); });
        setVar("ns", [&] {
            a.getVar("nc");
            a.push({1, std::string("NetStream")});
            a.newObject();
        });
        callDropped(kVideoName, "attachVideo", 1, [&] { a.getVar("ns"); });
    }
    // ns.play(<param>)
    void playParameter(const std::string &param)
    {
        callDropped("ns", "play", 1, [&] { a.getVar(param); });
    }
    // A click anywhere on the stage pauses or resumes the stream.
    void clickTogglesPause()
    {
        setMemberOf("_root", "onMouseDown", [&] {
            a.defineFunction({}, [](Avm1 &f) {
                f.push({0});
                f.getMemberOf("_root", "ns");
                f.push({std::string("pause")});
                f.callMethod();
                f.pop();
            });
        });
    }
    void stageSize(const std::string &target, const std::string &member)
    {
        setVar(target, [&] { a.getMemberOf("Stage", member); });
    }
    Bytes finish()
    {
        a.stop();
        a.end();
        return a.bytes();
    }
};

Bytes script1()
{
    Script s;
    Avm1 &a = s.a;
    s.fixStage();
    s.openStream();
    s.stageSize("w", "width");
    s.stageSize("h", "height");
    s.setNumberIfGiven("w", "width");
    s.setNumberIfGiven("h", "height");
    s.setMemberOf(kVideoName, "_width", [&] { a.getVar("w"); });
    s.setMemberOf(kVideoName, "_height", [&] {
        a.getVar("h");
        a.push({kBarHeight});
        a.subtract();
    });
    s.playParameter("file");
    s.clickTogglesPause();
    return s.finish();
}

Bytes script2()
{
    Script s;
    Avm1 &a = s.a;
    s.fixStage();
    s.setVar("m", [&] { a.push({0}); });
    s.setNumberIfGiven("m", "margin");
    s.setVar("top", [&] { a.getVar("m"); });
    // w = Stage.width - 2 * m
    s.setVar("w", [&] {
        a.getMemberOf("Stage", "width");
        a.getVar("m");
        a.push({2});
        a.multiply();
        a.subtract();
    });

    // The title, in a device-font text field above the video.
    a.getVar("title");
    a.logicalNot();
    a.ifTrue("no_title");
    s.callDropped("_root", "createTextField", 6, [&] {
        a.push({kBarHeight});
        a.getVar("w");
        a.getVar("m");
        a.getVar("m");
        a.push({10, std::string("titleText")});
    });
    s.setMemberOf("titleText", "textColor", [&] { a.push({0xffffff}); });
    s.setMemberOf("titleText", "text", [&] { a.getVar("title"); });
    s.setVar("top", [&] {
        a.getVar("m");
        a.push({kBarHeight});
        a.add();
    });
    a.label("no_title");

    s.openStream();
    s.setMemberOf(kVideoName, "_x", [&] { a.getVar("m"); });
    s.setMemberOf(kVideoName, "_y", [&] { a.getVar("top"); });
    s.setMemberOf(kVideoName, "_width", [&] { a.getVar("w"); });
    // _height = Stage.height - top - m
    s.setMemberOf(kVideoName, "_height", [&] {
        a.getMemberOf("Stage", "height");
        a.getVar("top");
        a.subtract();
        a.getVar("m");
        a.subtract();
    });
    s.playParameter("flv");
    s.clickTogglesPause();
    return s.finish();
}

Bytes fileAttributes()
{
    ByteWriter w;
    w.u32(0x01); // UseNetwork; AVM1 script
    return w.data();
}

Bytes blackBackground()
{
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

Bytes BuildPlayer1()
{
    return movie(9, 400, 320, script1());
}

Bytes BuildPlayer2()
{
    return movie(8, 400, 300, script2());
}
