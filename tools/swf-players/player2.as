// Player 2: FlashVars flv, title, margin and the show switches. The
// controls sit inside the box along its bottom edge; the title lies over
// the picture until playback starts.
source = flv;
// Our page splits the FlashVars value over two lines, so "margin" ends in
// a line break and blanks; parseInt reads the number before them.
margin = Math.max(number(margin, 0), 0);
showVolume = flag(showvolume);
showTime = flag(showtime);
showFullscreen = flag(showfullscreen);

function place() {
    var w = Stage.width;
    var h = Stage.height;
    ax = margin;
    ay = margin;
    aw = Math.max(w - 2 * margin, 0);
    ah = Math.max(h - 2 * margin - barH, 0);
    bx = margin;
    by = margin + ah;
    bw = aw;
}

titleBg = clip("titleBg", 24);
titleText = textLine("titleText", 25, 12, "left");
titleText.text = title == undefined ? "" : title;

start();
