// Plays the pages the program exports for both web video players in headless
// Chromium through the self-hosted WebAssembly Flash runtime, everything
// served from localhost, and checks from screenshot pixels and clicks what a
// viewer sees: the play symbol before play, play and pause, the seek bar,
// the time, hidden controls, a missing file and the end of the video; and
// pages for accented, Japanese and Greek video names and titles, played as
// the program writes them (Windows-1252 and character references).
//
// node playback_test.mjs <players dir> <make_test_page> <tagstamp> <work dir>
// Needs Node.js 18 or newer, /usr/bin/ffmpeg and /usr/bin/chromium; npm ci
// runs in <work dir>. The README's screenshots are written to
// <work dir>/screenshots; copy them to tests/swf_playback/screenshots/.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const FFMPEG = '/usr/bin/ffmpeg';
const CHROMIUM = '/usr/bin/chromium';
const here = path.dirname(fileURLToPath(import.meta.url));
const [playersDir, makeTestPage, tagstamp, workDir] = process.argv.slice(2);
if (!playersDir || !makeTestPage || !tagstamp || !workDir) {
    console.error('usage: node playback_test.mjs <players dir> <make_test_page> <tagstamp> <work dir>');
    process.exit(2);
}
for (const tool of [FFMPEG, CHROMIUM]) {
    if (!fs.existsSync(tool)) {
        console.error(`${tool} is missing; this test needs it installed`);
        process.exit(1);
    }
}
const started = Date.now();
fs.mkdirSync(workDir, { recursive: true });
const shotsDir = path.join(workDir, 'screenshots');
fs.mkdirSync(shotsDir, { recursive: true });

// The pinned runtime and browser driver, installed beside the build output so
// the source tree stays clean.
for (const f of ['package.json', 'package-lock.json'])
    fs.copyFileSync(path.join(here, f), path.join(workDir, f));
execFileSync('npm', ['ci', '--ignore-scripts', '--no-audit', '--no-fund', '--prefer-offline'], {
    cwd: workDir,
    stdio: ['ignore', 'ignore', 'inherit'],
    env: { ...process.env, PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD: '1' },
});
const { chromium } = await import(
    pathToFileURL(path.join(workDir, 'node_modules/playwright-core/index.mjs')).href);
const runtimeDir = path.join(workDir, 'node_modules/@ruffle-rs/ruffle');

// A minute of the moving test picture with sound, as the converter makes it
// with "MetaData" ticked: one keyframe a second and tagstamp's index.
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'vexo-swf-playback-'));
const clip = path.join(site, 'clip.flv');
const SRC_W = 160, SRC_H = 120, FPS = 25, LENGTH = 60;
execFileSync(FFMPEG, ['-v', 'error', '-y',
    '-f', 'lavfi', '-i', `testsrc2=size=${SRC_W}x${SRC_H}:rate=${FPS}:duration=${LENGTH}`,
    '-f', 'lavfi', '-i', `sine=frequency=440:sample_rate=44100:duration=${LENGTH}`,
    '-c:v', 'flv1', '-q:v', '6', '-g', String(FPS), '-c:a', 'libmp3lame', '-b:a', '32k', clip]);
execFileSync(tagstamp, [clip, clip]);

// Each case gets a folder with the video, the player and the page, written
// there by the program's own export code.
function exportPage(folder, player, size, { video = 'clip.flv', title, withVideo = true } = {}) {
    const dir = path.join(site, folder);
    fs.mkdirSync(dir);
    if (withVideo)
        fs.copyFileSync(clip, path.join(dir, video));
    fs.copyFileSync(path.join(playersDir, `player${player}.swf`), path.join(dir, `player${player}.swf`));
    const args = [String(player), size, path.join(dir, video)];
    if (title !== undefined) args.push(title);
    execFileSync(makeTestPage, args);
    // The page's name is the program's to choose.
    const pages = fs.readdirSync(dir).filter(f => f.endsWith('.htm'));
    if (pages.length !== 1) throw new Error(`${folder}: the export wrote ${pages.length} pages`);
    return `/${folder}/${pages[0]}`;
}

// Where each player puts things, as its script lays them out: the video
// area, the 20-pixel control bar and the controls from its right end.
function layoutOf(player, boxW, boxH, show = { time: true, volume: true, full: true }) {
    const margin = player === 2 ? 2 : 0;
    const area = player === 1
        ? { x: 0, y: 0, w: boxW, h: boxH - 20 }
        : { x: margin, y: margin, w: boxW - 2 * margin, h: boxH - 2 * margin - 20 };
    const bar = { x: area.x, y: area.y + area.h, w: area.w, h: 20 };
    let right = bar.x + bar.w;
    const l = { area, bar };
    if (show.full) { right -= 20; l.full = { x: right, y: bar.y, w: 20, h: 20 }; }
    if (show.volume) {
        right -= 34; l.volume = { x: right, y: bar.y, w: 30, h: 20 };
        right -= 18; l.mute = { x: right, y: bar.y, w: 18, h: 20 };
    }
    if (show.time) {
        const tw = bar.w < 300 ? 62 : 72;
        right -= tw; l.time = { x: right, y: bar.y, w: tw, h: 20 };
    }
    l.seek = { x: bar.x + 24, y: bar.y, w: right - 6 - (bar.x + 24), h: 20 };
    const s = Math.min(area.w / SRC_W, area.h / SRC_H);
    const vw = Math.round(SRC_W * s), vh = Math.round(SRC_H * s);
    l.video = { x: area.x + Math.round((area.w - vw) / 2), y: area.y + Math.round((area.h - vh) / 2), w: vw, h: vh };
    l.center = { x: area.x + Math.round(area.w / 2), y: area.y + Math.round(area.h / 2) };
    return l;
}

const types = {
    '.js': 'text/javascript', '.wasm': 'application/wasm', '.swf': 'application/x-shockwave-flash',
    '.flv': 'video/x-flv', '.map': 'application/json',
    // No character set: the browser reads the page as an undeclared one.
    '.htm': 'text/html',
};
// Every request's path as the browser sent it, and the answer's status.
const requests = [];
const server = http.createServer((req, res) => {
    const sent = new URL(req.url, 'http://localhost').pathname;
    // Noted when the answer starts: a long video may show its first frame
    // before its last byte has gone.
    const answer = (status, headers) => {
        res.writeHead(status, headers);
        requests.push({ path: sent, status });
    };
    let name = '';
    try {
        name = decodeURIComponent(sent);
    } catch {
        // Not a UTF-8 name: nothing here answers to it.
    }
    let file = null;
    if (name.startsWith('/runtime/'))
        file = path.join(runtimeDir, path.basename(name));
    else if (/^\/[\w-]+\/[^\/.\0][^\/\0]*$/.test(name))
        file = path.join(site, name.slice(1));
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        answer(404);
        res.end();
        return;
    }
    const size = fs.statSync(file).size;
    answer(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': size,
    });
    if ((name.startsWith('/slow') || name.startsWith('/crawl')) && file.endsWith('.flv')) {
        // A slow line, 16 KiB every 100 ms (a quarter of the clip in 4 s),
        // or one slower than the video's own rate, 16 KiB every 600 ms.
        const pause = name.startsWith('/slow') ? 100 : 600;
        const data = fs.readFileSync(file);
        let at = 0;
        const next = () => {
            if (at >= data.length || res.destroyed) {
                res.end();
                return;
            }
            res.write(data.subarray(at, at + 16384));
            at += 16384;
            setTimeout(next, pause);
        };
        next();
        return;
    }
    fs.createReadStream(file).pipe(res);
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// Pixels of a PNG (or a part of it) as RGB or grey rows, decoded by ffmpeg so
// no image library is needed.
function pixelsOf(pngFile, { crop, scale, gray = false } = {}) {
    const filters = [];
    if (crop) filters.push(`crop=${crop.w}:${crop.h}:${crop.x}:${crop.y}`);
    if (scale) filters.push(`scale=${scale.w}:${scale.h}:flags=area`);
    const args = ['-v', 'error', '-i', pngFile];
    if (filters.length) args.push('-vf', filters.join(','));
    return execFileSync(FFMPEG, [...args, '-f', 'rawvideo', '-pix_fmt', gray ? 'gray' : 'rgb24', '-'],
        { maxBuffer: 1 << 26 });
}

// Share of the area's pixels that pass `test`.
function share(rgb, stride, area, test) {
    let hits = 0, all = 0;
    for (let y = area.y; y < area.y + area.h; ++y)
        for (let x = area.x; x < area.x + area.w; ++x) {
            const i = (y * stride + x) * 3;
            all++;
            if (test(rgb[i], rgb[i + 1], rgb[i + 2], i)) hits++;
        }
    return hits / all;
}

const isWhite = (r, g, b) => r > 225 && g > 225 && b > 225;
const isDark = (r, g, b) => r + g + b < 60;
const isRed = (r, g, b) => r > 150 && g < 100 && b < 100;
const isGreen = (r, g, b) => g > 150 && r < 100 && b < 100;
const isBlue = (r, g, b) => b > 150 && r < 100 && g < 120;
const isAccent = (r, g, b) => b > 200 && g > 120 && g < 190 && r < 90;

function changed(before, after, stride, area) {
    return share(after, stride, area, (r, g, b, i) =>
        Math.abs(r - before[i]) + Math.abs(g - before[i + 1]) + Math.abs(b - before[i + 2]) > 60);
}

// The source's frames from `from` seconds on, small and grey, to compare
// screenshots with.
const SMALL = { w: 80, h: 60 };
// Frames of the test picture itself, made anew rather than decoded from the
// FLV: a decoder's seek into the FLV may start on a non-key frame (ffmpeg 7.1
// does) and label broken frames with the wrong times.
function sourceFrames(from, seconds) {
    const raw = execFileSync(FFMPEG, ['-v', 'error', '-f', 'lavfi',
        '-i', `testsrc2=size=${SRC_W}x${SRC_H}:rate=${FPS}:duration=${LENGTH}`,
        '-ss', String(from), '-t', String(seconds),
        '-vf', `scale=${SMALL.w}:${SMALL.h}:flags=area`, '-f', 'rawvideo', '-pix_fmt', 'gray', '-'],
        { maxBuffer: 1 << 26 });
    const size = SMALL.w * SMALL.h;
    const frames = [];
    for (let k = 0; k + size <= raw.length; k += size)
        frames.push({ time: from + frames.length / FPS, data: raw.subarray(k, k + size) });
    return frames;
}

function difference(a, b) {
    let sum = 0;
    for (let i = 0; i < a.length; ++i) sum += Math.abs(a[i] - b[i]);
    return sum / a.length;
}

// The source frame most like the picture, and how unlike it still is.
function bestMatch(picture, frames) {
    let best = null;
    for (const f of frames) {
        const d = difference(picture, f.data);
        if (!best || d < best.d) best = { time: f.time, d };
    }
    return best;
}

const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vexo-swf-playback-profile-'));
const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    viewport: { width: 480, height: 360 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--autoplay-policy=no-user-gesture-required',
        // The language decides how a page without a declaration is read.
        '--lang=en-US'],
});
// Nothing may leave the machine; the page only needs the local server.
await context.route(url => !url.href.startsWith(origin), route => route.abort());
// The exported page is served as written; the runtime joins it as a browser
// extension would, once the page's elements exist. Its own WebGL renderer:
// the software WebGPU one opens a warning over the movie at the first
// mouse move.
await context.addInitScript(() => {
    window.RufflePlayer = { config: {
        publicPath: '/runtime/', autoplay: 'on', unmuteOverlay: 'hidden', splashScreen: false,
        letterbox: 'off', contextMenu: 'off', warnOnUnsupportedContent: false, logLevel: 'warn',
        preferredRenderer: 'webgl',
    } };
    document.addEventListener('DOMContentLoaded', () => {
        // The players' variables as the browser decoded them, before the
        // runtime takes the elements over.
        window.vexoFlashVars = [...document.querySelectorAll('param[name="FlashVars"], embed[flashvars]')]
            .map(e => e.getAttribute(e.tagName === 'PARAM' ? 'value' : 'flashvars'));
        const s = document.createElement('script');
        s.src = '/runtime/ruffle.js';
        document.head.appendChild(s);
    });
});

const failures = [];
let checks = 0;
function check(name, ok, detail) {
    checks++;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
    if (!ok) failures.push(name);
}

// One player on one page: its element's box, screenshots of it, clicks in it.
async function openPlayer(url, boxW, boxH, label) {
    const page = await context.newPage();
    const log = [];
    page.on('console', m => log.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', e => log.push(`page error: ${e.message}`));
    await page.goto(origin + url);
    const box = await page.locator('ruffle-embed, ruffle-object').first().boundingBox({ timeout: 15000 });
    if (!box || Math.round(box.width) !== boxW || Math.round(box.height) !== boxH)
        throw new Error(`${label}: the runtime's element has the wrong box ${JSON.stringify(box)}`);
    let n = 0;
    return {
        page, log,
        async shot(name) {
            const file = path.join(workDir, `${label}-${name || ++n}.png`);
            await page.screenshot({ path: file, clip: { x: box.x, y: box.y, width: boxW, height: boxH } });
            return { file, rgb: pixelsOf(file) };
        },
        async click(x, y) {
            await page.mouse.click(box.x + x, box.y + y);
        },
        async close() {
            // The runtime's own warnings, each once, say what it did not like.
            if (failures.some(f => f.startsWith(`${label}:`)))
                console.log([...new Set(log)].slice(-15).join('\n'));
            await page.close();
        },
    };
}

// The play symbol: its white triangle fills a small square right of the
// area's centre.
function showsPlaySymbol(rgb, boxW, l) {
    const sq = { x: l.center.x - 2, y: l.center.y - 3, w: 6, h: 6 };
    return share(rgb, boxW, sq, isWhite) > 0.9;
}

// The loading sign: white text on its own dark ground in the middle.
function showsLoadingSign(rgb, boxW, l) {
    const sign = { x: l.center.x - 28, y: l.center.y - 6, w: 56, h: 12 };
    return share(rgb, boxW, sign, isDark) > 0.5 && share(rgb, boxW, sign, isWhite) > 0.03;
}

// The picture is the test pattern when most of it is lit and its red, green
// and blue bars are there (a page not drawn yet is all white).
function showsPicture(rgb, boxW, l) {
    const v = l.video;
    const inner = { x: v.x + 4, y: v.y + 4, w: v.w - 8, h: v.h - 8 };
    return share(rgb, boxW, inner, (r, g, b) => !isDark(r, g, b)) > 0.6 &&
        share(rgb, boxW, inner, isRed) > 0.03 && share(rgb, boxW, inner, isGreen) > 0.03 &&
        share(rgb, boxW, inner, isBlue) > 0.03;
}

// A screenshot for the README, in a small palette PNG.
function readmeShot(file, name) {
    execFileSync(FFMPEG, ['-v', 'error', '-y', '-i', file, '-vf',
        'split[a][b];[a]palettegen=max_colors=96:stats_mode=single[p];[b][p]paletteuse=dither=none',
        path.join(shotsDir, name)]);
}

async function waitFor(p, what, test, seconds = 20) {
    const deadline = Date.now() + seconds * 1000;
    let s;
    do {
        s = await p.shot();
        if (test(s)) return s;
        await p.page.waitForTimeout(250);
    } while (Date.now() < deadline);
    return null;
}

function smallPicture(shotFile, l) {
    return pixelsOf(shotFile, { crop: l.video, scale: SMALL, gray: true });
}

async function playerScenario(player, url, boxW, boxH, label) {
    const l = layoutOf(player, boxW, boxH);
    const p = await openPlayer(url, boxW, boxH, label);
    try {
        const ready = await waitFor(p, 'first frame',
            s => showsPicture(s.rgb, boxW, l) && showsPlaySymbol(s.rgb, boxW, l));
        check(`${label}: the first frame shows under the play symbol`, ready !== null);
        if (!ready) return;
        await p.page.waitForTimeout(1000);
        const still = await p.shot();
        if (player === 2) readmeShot(still.file, 'player2.png');
        await p.page.waitForTimeout(1500);
        const stillLater = await p.shot();
        check(`${label}: the video does not start by itself`,
            changed(still.rgb, stillLater.rgb, boxW, l.video) < 0.002 && showsPlaySymbol(stillLater.rgb, boxW, l));
        if (l.video.x > l.area.x) {
            // A 4:3 picture in a wider area: dark bars left and right of it.
            const bars = [{ x: l.area.x, y: l.area.y + 30, w: l.video.x - l.area.x - 1, h: l.area.h - 60 },
                { x: l.video.x + l.video.w + 1, y: l.area.y + 30, w: l.area.x + l.area.w - l.video.x - l.video.w - 1, h: l.area.h - 60 }];
            check(`${label}: the picture keeps its aspect ratio`,
                bars.every(b => share(stillLater.rgb, boxW, b, isDark) > 0.95) && showsPicture(stillLater.rgb, boxW, l));
        }
        const timeAtStart = stillLater.rgb;

        await p.click(l.center.x, l.center.y);
        await p.page.waitForTimeout(1500);
        const a = await p.shot();
        await p.page.waitForTimeout(1000);
        const b = await p.shot();
        const moving = changed(a.rgb, b.rgb, boxW, l.video);
        check(`${label}: a click on the picture starts playback and the picture moves`,
            moving > 0.01 && !showsPlaySymbol(b.rgb, boxW, l) && !showsLoadingSign(b.rgb, boxW, l),
            `moved ${moving.toFixed(3)}`);
        check(`${label}: the time text changes while playing`,
            changed(a.rgb, b.rgb, boxW, l.time) > 0.005);

        await p.click(l.center.x, l.center.y);
        await p.page.waitForTimeout(500);
        const c = await p.shot();
        await p.page.waitForTimeout(1000);
        const d = await p.shot();
        const drift = changed(c.rgb, d.rgb, boxW, l.video);
        check(`${label}: a second click pauses and the picture stops`,
            drift < 0.002 && showsPlaySymbol(d.rgb, boxW, l), `moved ${drift.toFixed(3)}`);

        // Jump to 75 % of the bar while playing.
        await p.click(l.center.x, l.center.y);
        await p.page.waitForTimeout(800);
        const before = await p.shot('before-jump');
        await p.click(l.seek.x + Math.round(l.seek.w * 0.75), l.seek.y + 10);
        await p.page.waitForTimeout(700);
        const after = await p.shot('after-jump');
        const target = 0.75 * LENGTH;
        const near = sourceFrames(target - 1, 4);
        const matchAfter = bestMatch(smallPicture(after.file, l), near);
        const matchBefore = bestMatch(smallPicture(before.file, l), near);
        check(`${label}: a click at 75 % of the seek bar jumps there`,
            matchAfter.d < matchBefore.d * 0.6 && Math.abs(matchAfter.time - target) < 2.5,
            `best source frame ${matchAfter.time.toFixed(2)} s, difference ${matchAfter.d.toFixed(1)} ` +
            `against ${matchBefore.d.toFixed(1)} before the jump`);
        if (player === 1) readmeShot(after.file, 'player1.png');

        // Jump close to the end and let it run out.
        await p.click(l.seek.x + l.seek.w - 2, l.seek.y + 10);
        let end = await waitFor(p, 'the end', s => showsPlaySymbol(s.rgb, boxW, l), 10);
        check(`${label}: at the end the play symbol returns`, end !== null);
        if (end) {
            await p.page.waitForTimeout(500);
            end = await p.shot('end');
            check(`${label}: at the end the seek bar and the time are back at the start`,
                share(end.rgb, boxW, l.seek, isAccent) < 0.002 &&
                changed(timeAtStart, end.rgb, boxW, l.time) < 0.002);
            await p.click(l.center.x, l.center.y);
            await p.page.waitForTimeout(700);
            const again = await p.shot('again');
            const m = bestMatch(smallPicture(again.file, l), sourceFrames(0, 3));
            check(`${label}: playing again starts from the beginning`, m.time < 2.5 && m.d < 20,
                `best source frame ${m.time.toFixed(2)} s, difference ${m.d.toFixed(1)}`);
        }

        // Sound: the mute button crosses the speaker out and back; the volume
        // slider at a quarter leaves a quarter of its bar white.
        const isRedMark = (r, g, b) => r > 200 && g < 120 && b < 120;
        await p.click(l.mute.x + 9, l.mute.y + 10);
        await p.page.waitForTimeout(300);
        const muted = await p.shot('muted');
        await p.click(l.mute.x + 9, l.mute.y + 10);
        await p.page.waitForTimeout(300);
        const unmuted = await p.shot('unmuted');
        check(`${label}: the mute button mutes and unmutes`,
            share(muted.rgb, boxW, l.mute, isRedMark) > 0.02 && share(unmuted.rgb, boxW, l.mute, isRedMark) === 0);
        const track = { x: l.volume.x, y: l.volume.y + 8, w: l.volume.w, h: 4 };
        const fullVolume = share(unmuted.rgb, boxW, track, isWhite);
        await p.click(l.volume.x + Math.round(l.volume.w / 4), l.volume.y + 10);
        await p.page.waitForTimeout(300);
        const quarter = share((await p.shot('quarter-volume')).rgb, boxW, track, isWhite);
        check(`${label}: the volume slider sets the volume`,
            Math.abs(quarter - 0.25) < 0.1 && fullVolume > 0.6,
            `white share of the slider ${fullVolume.toFixed(2)}, then ${quarter.toFixed(2)}`);

        // Fullscreen: the runtime's element fills the screen, the picture and
        // the controls follow its size, and the button brings it back.
        await p.click(l.full.x + 10, l.full.y + 10);
        await p.page.waitForTimeout(1500);
        const fullscreenElement = () => p.page.evaluate(() =>
            document.fullscreenElement ? document.fullscreenElement.tagName.toLowerCase() : '');
        const screen = p.page.viewportSize();
        const big = layoutOf(player, screen.width, screen.height);
        const bigFile = path.join(workDir, `${label}-fullscreen.png`);
        await p.page.screenshot({ path: bigFile });
        const bigRgb = pixelsOf(bigFile);
        const element = await fullscreenElement();
        check(`${label}: the fullscreen button fills the screen`,
            element.startsWith('ruffle-') && showsPicture(bigRgb, screen.width, big) &&
            share(bigRgb, screen.width, big.full, isWhite) > 0.05,
            `fullscreen element "${element}"`);
        await p.page.mouse.click(big.full.x + 10, big.full.y + 10);
        await p.page.waitForTimeout(1000);
        check(`${label}: the fullscreen button brings the page back`, (await fullscreenElement()) === '');
    } finally {
        await p.close();
    }
}

// Player 2 with showvolume, showtime and showfullscreen set to 0: the page
// as exported, with those three values changed.
async function hiddenControlsScenario(url) {
    const file = path.join(site, url.slice(1));
    const page = fs.readFileSync(file, 'latin1');
    const switched = page.replace('showvolume=1&&amp;showtime=1&&amp;showfullscreen=1',
        'showvolume=0&&amp;showtime=0&&amp;showfullscreen=0');
    if (switched === page) throw new Error('the exported page lacks the show switches');
    fs.writeFileSync(file, switched, 'latin1');
    const shown = layoutOf(2, 320, 240);
    const l = layoutOf(2, 320, 240, { time: false, volume: false, full: false });
    const p = await openPlayer(url, 320, 240, 'player2-hidden');
    try {
        const s = await waitFor(p, 'first frame', s => showsPicture(s.rgb, 320, l) && showsPlaySymbol(s.rgb, 320, l));
        check('player2-hidden: the player starts', s !== null);
        if (!s) return;
        // Where the time, the volume and the fullscreen button would be, the
        // seek bar's track runs on and nothing white is drawn.
        const rightPart = { x: shown.time.x, y: shown.bar.y, w: shown.bar.x + shown.bar.w - shown.time.x, h: 20 };
        const whiteThere = share(s.rgb, 320, rightPart, isWhite);
        const trackThere = share(s.rgb, 320, { x: shown.full.x - 4, y: shown.bar.y + 8, w: 4, h: 4 },
            (r, g, b) => r > 0x40 && r < 0xa0 && Math.abs(r - g) < 12 && Math.abs(r - b) < 12);
        check('player2-hidden: no time, volume or fullscreen control with the switches at 0',
            whiteThere < 0.01 && trackThere > 0.5,
            `white ${whiteThere.toFixed(3)}, seek track ${trackThere.toFixed(2)}`);
    } finally {
        await p.close();
    }
}

// The page for a video that is not there shows a message, not a black box.
async function missingFileScenario(player, url, boxW, boxH) {
    const label = `player${player}-missing`;
    const l = layoutOf(player, boxW, boxH);
    const p = await openPlayer(url, boxW, boxH, label);
    try {
        // Text spreads far to both sides of the centre; the play symbol does not.
        const row = { y: l.center.y - 9, h: 18 };
        const message = await waitFor(p, 'message', s =>
            share(s.rgb, boxW, { x: l.area.x + 8, w: l.center.x - 40 - l.area.x - 8, ...row }, isWhite) > 0.01 &&
            share(s.rgb, boxW, { x: l.center.x + 40, w: l.area.x + l.area.w - 8 - l.center.x - 40, ...row }, isWhite) > 0.01,
            15);
        check(`${label}: a missing file shows a message`, message !== null);
        if (message) fs.copyFileSync(message.file, path.join(workDir, `${label}.png`));
    } finally {
        await p.close();
    }
}

// A slow download: the seek bar shows the part loaded, and a click beyond it
// jumps only as far as what has loaded.
async function slowServerScenario(url) {
    const label = 'player1-slow';
    const l = layoutOf(1, 320, 260);
    const p = await openPlayer(url, 320, 260, label);
    try {
        const ready = await waitFor(p, 'first frame', s => showsPicture(s.rgb, 320, l) && showsPlaySymbol(s.rgb, 320, l));
        check(`${label}: the first frame shows under the play symbol`, ready !== null);
        if (!ready) return;
        await p.click(l.center.x, l.center.y);
        await p.page.waitForTimeout(2000);
        const before = await p.shot('before-jump');
        const track = { x: l.seek.x, y: l.seek.y + 8, w: l.seek.w, h: 4 };
        const loaded = share(before.rgb, 320, track, (r, g, b) => r > 0x70 && r < 0xa0 && Math.abs(r - g) < 12 && Math.abs(r - b) < 12);
        // Some of the bar and not all of it: how much depends on the machine's pace.
        check(`${label}: the seek bar shows the part loaded`, loaded > 0.02 && loaded < 0.7,
            `${loaded.toFixed(2)} of the bar`);
        await p.click(l.seek.x + Math.round(l.seek.w * 0.75), l.seek.y + 10);
        await p.page.waitForTimeout(700);
        const after = await p.shot('after-jump');
        const all = sourceFrames(0, 0.75 * LENGTH);
        const was = bestMatch(smallPicture(before.file, l), all);
        const now = bestMatch(smallPicture(after.file, l), all);
        check(`${label}: a click beyond the loaded part jumps within it`,
            now.time > was.time + 3 && now.time < 0.75 * LENGTH - 8,
            `from ${was.time.toFixed(2)} s to ${now.time.toFixed(2)} s`);
    } finally {
        await p.close();
    }
}

// A line slower than the video: the loading sign shows while it waits.
async function crawlScenario(url) {
    const label = 'player2-crawl';
    const l = layoutOf(2, 320, 240);
    const p = await openPlayer(url, 320, 240, label);
    try {
        const ready = await waitFor(p, 'first frame', s => showsPicture(s.rgb, 320, l) && showsPlaySymbol(s.rgb, 320, l));
        check(`${label}: the first frame shows under the play symbol`, ready !== null);
        if (!ready) return;
        await p.click(l.center.x, l.center.y);
        const sign = await waitFor(p, 'loading sign', s => showsLoadingSign(s.rgb, 320, l), 10);
        check(`${label}: a "loading" sign shows while the video waits for data`, sign !== null);
    } finally {
        await p.close();
    }
}

// The smallest preset: the controls still fit and work.
async function smallScenario(player, url, boxW, boxH) {
    const label = `player${player}-small`;
    const l = layoutOf(player, boxW, boxH);
    const p = await openPlayer(url, boxW, boxH, label);
    try {
        const ready = await waitFor(p, 'first frame', s => showsPicture(s.rgb, boxW, l) && showsPlaySymbol(s.rgb, boxW, l));
        check(`${label}: the first frame shows under the play symbol`, ready !== null);
        if (!ready) return;
        await p.click(l.bar.x + 10, l.bar.y + 10); // the play button
        await p.page.waitForTimeout(1500);
        const a = await p.shot();
        await p.page.waitForTimeout(1000);
        const b = await p.shot();
        check(`${label}: the play button starts playback, the time runs, a seek bar of ${l.seek.w} pixels`,
            changed(a.rgb, b.rgb, boxW, l.video) > 0.01 && changed(a.rgb, b.rgb, boxW, l.time) > 0.005 &&
            l.seek.w >= 60);
    } finally {
        await p.close();
    }
}

// The pages' names and titles: accented ones the code page holds, and
// Japanese and Greek ones it lacks. pageBytes is the page's text as written
// (one character a byte), request the video's path as the browser asks.
const unicodeCases = [
    { folder: 'accent-p1', player: 1, video: 'vidéo été.flv', title: 'été à Nîmes',
        pageBytes: 'file=vid\xe9o \xe9t\xe9.flv&&searchbar=false"/> \r\n',
        request: 'vid%C3%A9o%20%C3%A9t%C3%A9.flv' },
    { folder: 'accent-p2', player: 2, video: 'vidéo été.flv', title: 'été à Nîmes',
        pageBytes: 'value="flv=vid\xe9o \xe9t\xe9.flv&&amp;title=\xe9t\xe9 \xe0 N\xeemes&&amp;margin=2\r\n',
        request: 'vid%C3%A9o%20%C3%A9t%C3%A9.flv', titleControl: true },
    { folder: 'kana-p1', player: 1, video: 'ビデオ.flv', title: 'Καλημέρα',
        pageBytes: 'file=&#12499;&#12487;&#12458;.flv&&searchbar=false"/> \r\n',
        request: '%E3%83%93%E3%83%87%E3%82%AA.flv' },
    { folder: 'kana-p2', player: 2, video: 'ビデオ.flv', title: 'Καλημέρα',
        pageBytes: 'value="flv=&#12499;&#12487;&#12458;.flv&&amp;title=' +
            '&#922;&#945;&#955;&#951;&#956;&#941;&#961;&#945;&&amp;margin=2\r\n',
        request: '%E3%83%93%E3%83%87%E3%82%AA.flv' },
];

// Text as numeric character references only, which every page encoding
// reads alike.
const references = text => [...text].map(c => `&#${c.codePointAt(0)};`).join('');

// The title's glyphs in player 2's title strip over the first frame: its
// white pixels (the darkened picture under them is never white, and the
// still frame differs from one load to the next).
function titleGlyphs(shotFile) {
    const l = layoutOf(2, 320, 240);
    const rgb = pixelsOf(shotFile, { crop: { x: l.area.x, y: l.area.y, w: l.area.w, h: 20 } });
    const white = [];
    for (let i = 0; i < rgb.length; i += 3) white.push(isWhite(rgb[i], rgb[i + 1], rgb[i + 2]));
    return white;
}

async function titleGlyphsOf(url, label) {
    const l = layoutOf(2, 320, 240);
    const p = await openPlayer(url, 320, 240, label);
    try {
        const s = await waitFor(p, 'first frame', s => showsPicture(s.rgb, 320, l) && showsPlaySymbol(s.rgb, 320, l));
        return s ? titleGlyphs(s.file) : null;
    } finally {
        await p.close();
    }
}

// Share of the glyph pixels of either title that the other lacks; NaN,
// which fails every comparison, when a player did not start.
function glyphDifference(a, b) {
    if (!b) return NaN;
    let either = 0, one = 0;
    for (let i = 0; i < a.length; ++i) {
        if (a[i] || b[i]) either++;
        if (a[i] !== b[i]) one++;
    }
    return either ? one / either : 0;
}

// A video and a title beyond ASCII: the exported page as the program writes
// it (Windows-1252 bytes and character references, no declaration), read as
// a browser reads such a page, finds the video under its Unicode name and
// shows the title as typed.
async function unicodeNameScenario({ folder, player, video, title, pageBytes, request, titleControl }) {
    const boxW = 320, boxH = player === 1 ? 260 : 240;
    const l = layoutOf(player, boxW, boxH);
    const url = exportPage(folder, player, '320x240', { video, title });
    const pageFile = path.join(site, url.slice(1));
    const written = fs.readFileSync(pageFile).toString('latin1');
    check(`${folder}: the page holds the names as written for Windows-1252, with no declaration`,
        written.includes(pageBytes) && !/charset|<meta|<\?xml|\ufeff|\xef\xbb\xbf/i.test(written));

    const p = await openPlayer(url, boxW, boxH, folder);
    let firstGlyphs = null, misread = '';
    try {
        const charset = await p.page.evaluate(() => document.characterSet);
        const vars = (await p.page.evaluate(() => window.vexoFlashVars)).join('\n');
        const named = player === 1 ? `file=${video}&&` : `flv=${video}&&title=${title}&&`;
        check(`${folder}: the browser reads the page as windows-1252 and gets the names back`,
            charset === 'windows-1252' && vars.includes(named), `read as ${charset}`);
        const ready = await waitFor(p, 'first frame',
            s => showsPicture(s.rgb, boxW, l) && showsPlaySymbol(s.rgb, boxW, l));
        const asked = requests.filter(r => r.path === `/${folder}/${request}`);
        check(`${folder}: the player asks for /${request} and gets it`,
            asked.length > 0 && asked.every(r => r.status === 200),
            `video requests: ${requests.filter(r => r.path.startsWith(`/${folder}/`) && r.path.endsWith('.flv'))
                .map(r => `${r.path} ${r.status}`).join(', ')}`);
        check(`${folder}: the first frame shows under the play symbol`, ready !== null);
        if (!ready) return;
        if (player === 2) {
            firstGlyphs = titleGlyphs(ready.file);
            // The title's UTF-8 bytes as this browser reads them in
            // Windows-1252 (Node's decoder of that name is Latin-1).
            misread = await p.page.evaluate(bytes => new TextDecoder('windows-1252').decode(new Uint8Array(bytes)),
                [...Buffer.from(title, 'utf8')]);
        }
        await p.click(l.center.x, l.center.y);
        await p.page.waitForTimeout(1500);
        const a = await p.shot();
        await p.page.waitForTimeout(1000);
        const b = await p.shot();
        const moving = changed(a.rgb, b.rgb, boxW, l.video);
        check(`${folder}: a click on the picture starts playback and the picture moves`,
            moving > 0.01 && !showsPlaySymbol(b.rgb, boxW, l), `moved ${moving.toFixed(3)}`);
    } finally {
        await p.close();
    }
    if (!firstGlyphs) return;

    // The title as drawn, against pages that differ only in how the title
    // is written: in references only (the same text whatever the page's
    // encoding), and as the UTF-8 bytes of it read as Windows-1252.
    const writtenTitle = pageBytes.match(/title=(.*?)&&amp;/)[1];
    const withTitle = (name, text) => {
        const changedPage = written.replace(`title=${writtenTitle}&&`, `title=${text}&&`);
        if (changedPage === written) throw new Error(`${folder}: the page lacks the title`);
        fs.writeFileSync(path.join(site, folder, name), changedPage, 'latin1');
        return `/${folder}/${name}`;
    };
    const glyphs = firstGlyphs.filter(Boolean).length;
    const fromMisread = glyphDifference(firstGlyphs,
        await titleGlyphsOf(withTitle('misread.htm', references(misread)), `${folder}-misread`));
    if (titleControl) {
        const fromControl = glyphDifference(firstGlyphs,
            await titleGlyphsOf(withTitle('control.htm', references(title)), `${folder}-control`));
        check(`${folder}: player 2 shows the title "${title}" as typed`,
            glyphs >= 20 && fromControl < 0.1 && fromMisread > 0.5,
            `${glyphs} glyph pixels; ${fromControl.toFixed(2)} of them differ from the title in references, ` +
            `${fromMisread.toFixed(2)} from "${misread}"`);
    } else {
        check(`${folder}: player 2 shows the title "${title}", not a misreading of it`,
            glyphs >= 20 && fromMisread > 0.5,
            `${glyphs} glyph pixels; ${fromMisread.toFixed(2)} of them differ from "${misread}"`);
    }
}

try {
    await playerScenario(1, exportPage('p1', 1, '320x240'), 320, 260, 'player1');
    await playerScenario(2, exportPage('p2', 2, '320x240', { title: 'Test clip' }), 320, 240, 'player2');
    await hiddenControlsScenario(exportPage('p2hidden', 2, '320x240'));
    await missingFileScenario(1, exportPage('p1missing', 1, '320x240', { video: 'gone.flv', withVideo: false }), 320, 260);
    await missingFileScenario(2, exportPage('p2missing', 2, '320x240', { video: 'gone.flv', withVideo: false }), 320, 240);
    await slowServerScenario(exportPage('slow-p1', 1, '320x240'));
    await crawlScenario(exportPage('crawl-p2', 2, '320x240'));
    await smallScenario(1, exportPage('p1small', 1, '240x180'), 240, 200);
    await smallScenario(2, exportPage('p2small', 2, '240x180'), 240, 180);
    for (const c of unicodeCases) await unicodeNameScenario(c);
} finally {
    await context.close();
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
    fs.rmSync(userDataDir, { recursive: true, force: true });
}

console.log(`took ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`${checks - failures.length} of ${checks} checks passed`);
process.exit(failures.length ? 1 : 0);
