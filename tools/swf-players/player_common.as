// The part both web video players share: the stream, the controls, the
// states. Each player's own script reads its page parameters, defines
// place() (where the video area and the control bar lie) and calls start().
// Text uses the device font, so no font travels in the movie.

barH = 20;
accent = 0x3399ff;
source = "";
showTime = true;
showVolume = true;
showFullscreen = true;

// The stream's state as the controls show it.
playing = false;  // the viewer asked for playback
primed = false;   // the first frame is up and the stream rests at the start
started = false;  // playback began once
failed = false;
guessedFailure = false;
waiting = true;   // buffering
frames = 0;       // since the stream was asked for
primeFrames = 0;
primeStep = 0;
primeTime = 0;
duration = 0;
keyTimes = null;
keyPositions = null;
videoW = 0;
videoH = 0;
volume = 80;
muted = false;
dragging = "";
seekFraction = 0;
lastStageW = -1;
lastStageH = -1;

// The video area and the control bar, set by place().
ax = 0;
ay = 0;
aw = 0;
ah = 0;
bx = 0;
by = 0;
bw = 0;
seekX = 0;
seekW = 0;
volW = 30;

function number(value, fallback) {
    var n = parseInt(value, 10);
    return isNaN(n) ? fallback : n;
}

// A show* switch: only a 0 hides.
function flag(value) {
    var n = parseInt(value, 10);
    return isNaN(n) || n != 0;
}

function clamp(v, low, high) {
    return v < low ? low : (v > high ? high : v);
}

function box(mc, x, y, w, h, color, alpha) {
    mc.beginFill(color, alpha);
    mc.moveTo(x, y);
    mc.lineTo(x + w, y);
    mc.lineTo(x + w, y + h);
    mc.lineTo(x, y + h);
    mc.lineTo(x, y);
    mc.endFill();
}

function triangle(mc, x1, y1, x2, y2, x3, y3, color) {
    mc.beginFill(color, 100);
    mc.moveTo(x1, y1);
    mc.lineTo(x2, y2);
    mc.lineTo(x3, y3);
    mc.lineTo(x1, y1);
    mc.endFill();
}

function disc(mc, cx, cy, r, color, alpha) {
    mc.beginFill(color, alpha);
    mc.moveTo(cx + r, cy);
    var i = 1;
    while (i <= 32) {
        var a = i * Math.PI / 16;
        mc.lineTo(cx + r * Math.cos(a), cy + r * Math.sin(a));
        i = i + 1;
    }
    mc.endFill();
}

function clip(name, depth) {
    _root.createEmptyMovieClip(name, depth);
    return _root[name];
}

function textLine(name, depth, size, align) {
    _root.createTextField(name, depth, 0, 0, 10, 10);
    var t = _root[name];
    var f = new TextFormat();
    f.font = "_sans";
    f.size = size;
    f.color = 0xffffff;
    f.align = align;
    t.setNewTextFormat(f);
    t.selectable = false;
    return t;
}

// m:ss
function clock(t) {
    if (!(t > 0))
        t = 0;
    var m = Math.floor(t / 60);
    var s = Math.floor(t - m * 60);
    return m + ":" + (s < 10 ? "0" : "") + s;
}

function position() {
    if (dragging == "seek")
        return seekFraction * duration;
    var t = ns.time;
    if (duration > 0 && t > duration)
        t = duration;
    return t;
}

// How far playback can jump: to the last keyframe already loaded when the
// file carries the keyframe index, else in proportion to the bytes.
function loadedTime() {
    if (ns.bytesTotal > 0 && ns.bytesLoaded >= ns.bytesTotal)
        return duration;
    if (keyPositions != null) {
        var best = 0;
        var i = 0;
        while (i < keyPositions.length && keyPositions[i] <= ns.bytesLoaded) {
            best = keyTimes[i];
            i = i + 1;
        }
        return best;
    }
    return ns.bytesTotal > 0 ? duration * ns.bytesLoaded / ns.bytesTotal : 0;
}

function mouseFraction(mc, span) {
    return clamp(mc._xmouse / span, 0, 1);
}

function applyVolume() {
    mixer.setVolume(muted ? 0 : volume);
}

// The first request plays silently until the first frame shows, then the
// stream waits at the start for a click: browsers block sound that starts
// by itself, and the viewer sees the picture and the length meanwhile.
function request() {
    frames = 0;
    if (source == undefined || source == "") {
        showFailure("No video file given");
        return;
    }
    mixer.setVolume(0);
    ns.play(source);
}

function showFailure(text) {
    failed = true;
    playing = false;
    message.text = text;
    refresh();
}

// Runtimes that report no missing or broken file still get a message:
// nothing arrived after four seconds, or all arrived and nothing plays.
function guessFailure() {
    if (guessedFailure && ns.bytesLoaded > 0 && ns.time > 0) {
        failed = false;
        guessedFailure = false;
    }
    if (failed || primed)
        return;
    if (frames > 100 && !(ns.bytesTotal > 0)) {
        showFailure("Video not found: " + source);
        guessedFailure = true;
    } else if (frames > 75 && ns.bytesTotal > 0 && ns.bytesLoaded >= ns.bytesTotal && !(ns.time > 0)) {
        showFailure("Cannot read the video: " + source);
        guessedFailure = true;
    }
}

function toggle() {
    if (failed)
        return;
    if (playing) {
        playing = false;
        ns.pause(true);
    } else {
        playing = true;
        started = true;
        ns.pause(false);
        if (primed)
            applyVolume();
    }
    refresh();
}

// The end: back to the start, paused, the play symbol up.
function finish() {
    playing = false;
    primed = true;
    ns.pause(true);
    ns.seek(0);
    applyVolume();
    refresh();
}

function seekTo(f) {
    if (failed || !(duration > 0))
        return;
    var t = f * duration;
    var limit = loadedTime();
    if (t > limit)
        t = limit;
    ns.seek(t);
}

function endDrag() {
    if (dragging == "seek")
        seekTo(seekFraction);
    dragging = "";
    refresh();
}

function volumeFromMouse() {
    volume = Math.round(100 * mouseFraction(volBar, volW));
    muted = false;
    applyVolume();
    refresh();
}

function fitVideo() {
    var w = aw;
    var h = ah;
    if (videoW > 0 && videoH > 0) {
        var s = Math.min(aw / videoW, ah / videoH);
        w = Math.round(videoW * s);
        h = Math.round(videoH * s);
    }
    video._x = ax + Math.round((aw - w) / 2);
    video._y = ay + Math.round((ah - h) / 2);
    video._width = w;
    video._height = h;
}

function layout() {
    lastStageW = Stage.width;
    lastStageH = Stage.height;
    place();
    fitVideo();

    hit.clear();
    box(hit, ax, ay, aw, ah, 0, 0);

    var r = clamp(Math.round(Math.min(aw, ah) * 0.16), 12, 40);
    var cx = ax + Math.round(aw / 2);
    var cy = ay + Math.round(ah / 2);
    cover.clear();
    disc(cover, cx, cy, r, 0, 60);
    cover.lineStyle(2, 0xffffff, 90);
    disc(cover, cx, cy, r, 0, 0);
    cover.lineStyle();
    triangle(cover, cx - r * 0.35, cy - r * 0.5, cx - r * 0.35, cy + r * 0.5, cx + r * 0.55, cy, 0xffffff);

    message._x = ax + 4;
    message._y = ay + Math.round(ah / 2) - 10;
    message._width = Math.max(aw - 8, 10);

    barBg.clear();
    box(barBg, bx, by, bw, barH, 0x1a1a1a, 100);

    // From the right: fullscreen, volume, time; the seek bar takes the rest.
    var right = bx + bw;
    fullBtn._visible = showFullscreen;
    if (showFullscreen) {
        right = right - 20;
        fullBtn._x = right;
        fullBtn._y = by;
    }
    muteBtn._visible = showVolume;
    volBar._visible = showVolume;
    if (showVolume) {
        right = right - volW - 4;
        volBar._x = right;
        volBar._y = by;
        right = right - 18;
        muteBtn._x = right;
        muteBtn._y = by;
    }
    timeText._visible = showTime;
    if (showTime) {
        var tw = bw < 300 ? 62 : 72;
        right = right - tw;
        timeText._x = right;
        timeText._y = by + 2;
        timeText._width = tw;
        timeText._height = barH - 2;
    }
    playBtn._x = bx;
    playBtn._y = by;
    seekX = bx + 24;
    seekW = Math.max(right - 6 - seekX, 10);
    seekBar._x = seekX;
    seekBar._y = by;
    if (titleText != undefined) {
        titleBg.clear();
        box(titleBg, ax, ay, aw, 20, 0, 50);
        titleText._x = ax + 4;
        titleText._y = ay + 1;
        titleText._width = Math.max(aw - 8, 10);
        titleText._height = 19;
    }
    refresh();
}

// Mirrors the state into the controls.
function refresh() {
    cover._visible = !playing && !failed;
    var loading = playing && waiting && !failed;
    message._visible = failed || loading;
    if (loading)
        message.text = "Loading...";
    if (titleText != undefined) {
        titleText._visible = !started;
        titleBg._visible = !started && titleText.text != "";
    }

    playBtn.clear();
    box(playBtn, 0, 0, 20, barH, 0, 0);
    if (playing) {
        box(playBtn, 6, 5, 3, 10, 0xffffff, 100);
        box(playBtn, 11, 5, 3, 10, 0xffffff, 100);
    } else {
        triangle(playBtn, 7, 5, 7, 15, 15, 10, 0xffffff);
    }

    var ty = Math.round(barH / 2) - 3;
    seekBar.clear();
    box(seekBar, 0, 0, seekW, barH, 0, 0);
    box(seekBar, 0, ty, seekW, 6, 0x505050, 100);
    var loaded = ns.bytesTotal > 0 ? clamp(ns.bytesLoaded / ns.bytesTotal, 0, 1) : 0;
    if (loaded > 0)
        box(seekBar, 0, ty, seekW * loaded, 6, 0x8a8a8a, 100);
    var f = duration > 0 ? clamp(position() / duration, 0, 1) : 0;
    if (f > 0)
        box(seekBar, 0, ty, seekW * f, 6, accent, 100);
    disc(seekBar, clamp(seekW * f, 4, seekW - 4), ty + 3, 5, 0xffffff, 100);

    if (showTime)
        timeText.text = clock(position()) + " / " + clock(duration);

    if (showVolume) {
        muteBtn.clear();
        box(muteBtn, 0, 0, 18, barH, 0, 0);
        box(muteBtn, 2, 7, 4, 6, 0xffffff, 100);
        triangle(muteBtn, 2, 10, 9, 4, 9, 16, 0xffffff);
        if (muted) {
            muteBtn.lineStyle(2, 0xff5050, 100);
            muteBtn.moveTo(11, 6);
            muteBtn.lineTo(17, 14);
            muteBtn.moveTo(17, 6);
            muteBtn.lineTo(11, 14);
            muteBtn.lineStyle();
        } else {
            box(muteBtn, 11, 8, 2, 4, 0xffffff, 100);
            box(muteBtn, 14, 6, 2, 8, 0xffffff, 100);
        }
        volBar.clear();
        box(volBar, 0, 0, volW, barH, 0, 0);
        box(volBar, 0, ty, volW, 6, 0x505050, 100);
        var v = muted ? 0 : volume / 100;
        if (v > 0)
            box(volBar, 0, ty, volW * v, 6, 0xffffff, 100);
    }

    if (showFullscreen) {
        fullBtn.clear();
        box(fullBtn, 0, 0, 20, barH, 0, 0);
        fullBtn.lineStyle(2, 0xffffff, 100);
        fullBtn.moveTo(4, 8);
        fullBtn.lineTo(4, 5);
        fullBtn.lineTo(7, 5);
        fullBtn.moveTo(13, 5);
        fullBtn.lineTo(16, 5);
        fullBtn.lineTo(16, 8);
        fullBtn.moveTo(16, 12);
        fullBtn.lineTo(16, 15);
        fullBtn.lineTo(13, 15);
        fullBtn.moveTo(7, 15);
        fullBtn.lineTo(4, 15);
        fullBtn.lineTo(4, 12);
        fullBtn.lineStyle();
    }
}

// The first request plays silently until enough has played to show a
// picture (too few bytes show nothing yet), goes back to the start and plays
// until a frame from there is up, so that runtimes which draw nothing on a
// seek show the first frame too; then it waits for a click.
function prime() {
    if (playing) {
        // A click came first: just let it play, with sound.
        primed = true;
        applyVolume();
    } else if (primeStep == 0) {
        if (ns.time > 0.3 && (ns.bytesLoaded >= ns.bytesTotal || ns.bytesLoaded > 65536))
            primeFrames = primeFrames + 1;
        if (primeFrames > 5) {
            primeTime = ns.time;
            ns.pause(true);
            ns.seek(0);
            primeStep = 1;
        }
    } else if (primeStep == 1) {
        ns.pause(false);
        primeStep = 2;
    } else if (primeStep < 12 && !(ns.time > 0.04 && ns.time < primeTime)) {
        // Not yet played a frame from the start.
        primeStep = primeStep + 1;
    } else {
        ns.pause(true);
        primed = true;
        applyVolume();
    }
}

function tick() {
    frames = frames + 1;
    if (!primed && !failed)
        prime();
    guessFailure();
    // Without size metadata the decoded picture tells its size.
    if (videoW == 0 && video.width > 0 && video.height > 0) {
        videoW = video.width;
        videoH = video.height;
        layout();
    }
    if (Stage.width != lastStageW || Stage.height != lastStageH)
        layout();
    else
        refresh();
}

function build() {
    Stage.scaleMode = "noScale";
    Stage.align = "TL";

    nc = new NetConnection();
    nc.connect(null);
    ns = new NetStream(nc);
    ns.setBufferTime(1);
    video.attachVideo(ns);
    video.smoothing = true;
    audio = clip("audio", 2);
    audio.attachAudio(ns);
    mixer = new Sound(audio);

    ns.onStatus = function (info) {
        var code = info.code;
        if (code == "NetStream.Play.StreamNotFound") {
            showFailure("Video not found: " + source);
        } else if (code == "NetStream.Play.Failed" || code == "NetStream.Play.FileStructureInvalid" || code == "NetStream.Play.NoSupportedTrackFound") {
            showFailure("Cannot read the video: " + source);
        } else if (code == "NetStream.Play.Stop") {
            finish();
        } else if (code == "NetStream.Buffer.Empty") {
            if (playing)
                waiting = true;
        } else if (code == "NetStream.Buffer.Full") {
            waiting = false;
        }
    };
    ns.onMetaData = function (info) {
        if (info.duration > 0)
            duration = info.duration;
        if (info.width > 0 && info.height > 0) {
            videoW = info.width;
            videoH = info.height;
            layout();
        }
        if (info.keyframes != undefined && info.keyframes.filepositions != undefined) {
            keyTimes = info.keyframes.times;
            keyPositions = info.keyframes.filepositions;
        }
    };

    hit = clip("hit", 10);
    hit.onPress = function () {
        toggle();
    };
    hit.useHandCursor = false;
    cover = clip("cover", 20);
    // On a dark ground of its own, so it reads over a moving picture too.
    message = textLine("message", 30, 13, "center");
    message.background = true;
    message.backgroundColor = 0;
    message.autoSize = "center";
    message._visible = false;

    barBg = clip("barBg", 40);
    playBtn = clip("playBtn", 41);
    playBtn.onRelease = function () {
        toggle();
    };
    seekBar = clip("seekBar", 42);
    seekBar.onPress = function () {
        dragging = "seek";
        seekFraction = mouseFraction(seekBar, seekW);
        refresh();
    };
    seekBar.onRelease = endDrag;
    seekBar.onReleaseOutside = endDrag;
    timeText = textLine("timeText", 43, 10, "center");
    muteBtn = clip("muteBtn", 44);
    muteBtn.onRelease = function () {
        muted = !muted;
        applyVolume();
        refresh();
    };
    volBar = clip("volBar", 45);
    volBar.onPress = function () {
        dragging = "volume";
        volumeFromMouse();
    };
    volBar.onRelease = endDrag;
    volBar.onReleaseOutside = endDrag;
    fullBtn = clip("fullBtn", 46);
    fullBtn.onRelease = function () {
        Stage.displayState = Stage.displayState == "fullScreen" ? "normal" : "fullScreen";
    };
    _root.onMouseMove = function () {
        if (dragging == "seek") {
            seekFraction = mouseFraction(seekBar, seekW);
            refresh();
        } else if (dragging == "volume") {
            volumeFromMouse();
        }
    };
    resizer = new Object();
    resizer.onResize = function () {
        layout();
    };
    Stage.addListener(resizer);
}

function start() {
    build();
    layout();
    request();
    _root.onEnterFrame = tick;
}
