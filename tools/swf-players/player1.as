// Player 1: flashvars height (the page's box, the 20-pixel strip included),
// width, file and searchbar. The controls live in the strip below the video.
pageWidth = number(width, 0);
pageHeight = number(height, 0);
// The page always passes searchbar=false; there is no search bar to hide.
searchBar = searchbar;
source = file;

function place() {
    var w = Stage.width > 0 ? Stage.width : pageWidth;
    var h = Stage.height > 0 ? Stage.height : pageHeight;
    ax = 0;
    ay = 0;
    aw = w;
    ah = Math.max(h - barH, 0);
    bx = 0;
    by = ah;
    bw = w;
}

start();
