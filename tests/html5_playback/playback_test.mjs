// Plays the HTML5 pages the program writes beside MP4 and WebM videos in
// headless Chromium, with no plug-in and no emulator, and checks from the
// media element and screenshot pixels what a viewer sees: the poster before
// play, playback that starts on a click with a moving picture, a seek to
// 75 %, the error state of a page whose video is missing, and a video whose
// name has blanks, accents, "#", "?" and "&". The videos are made by the
// engine front with the options the two new video types give, the pages by
// the program's own export.
//
// node playback_test.mjs <make_html5_page> <vexo-ffmpeg> <package dir> <work dir>
// Needs Node.js 18 or newer, ffmpeg and /usr/bin/chromium; npm ci runs in
// <work dir> with the browser driver pinned in <package dir>. Screenshots are
// written to <work dir>/screenshots; copy html5-page.png to
// tests/html5_playback/screenshots/ when the page changes.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const FFMPEG = '/usr/bin/ffmpeg';
const CHROMIUM = '/usr/bin/chromium';
const [makePage, front, packageDir, workDir] = process.argv.slice(2);
if (!makePage || !front || !packageDir || !workDir) {
    console.error('usage: node playback_test.mjs <make_html5_page> <vexo-ffmpeg> <package dir> <work dir>');
    process.exit(2);
}
for (const tool of [FFMPEG, CHROMIUM]) {
    if (!fs.existsSync(tool)) {
        console.error(`${tool} is missing; this test needs it installed`);
        process.exit(1);
    }
}
fs.mkdirSync(workDir, { recursive: true });
const shotsDir = path.join(workDir, 'screenshots');
fs.mkdirSync(shotsDir, { recursive: true });
for (const f of ['package.json', 'package-lock.json'])
    fs.copyFileSync(path.join(packageDir, f), path.join(workDir, f));
execFileSync('npm', ['ci', '--ignore-scripts', '--no-audit', '--no-fund', '--prefer-offline'], {
    cwd: workDir,
    stdio: ['ignore', 'ignore', 'inherit'],
    env: { ...process.env, PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD: '1' },
});
const { chromium } = await import(
    pathToFileURL(path.join(workDir, 'node_modules/playwright-core/index.mjs')).href);

// Ten seconds of the moving test picture with sound, converted as the window
// converts with each type (size and rate given, MetaData ticked, start values).
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'vexo-html5-playback-'));
const W = 320, H = 240, FPS = 25, LENGTH = 10;
const source = path.join(site, 'source.mkv');
const picture = `testsrc2=size=${W}x${H}:rate=${FPS}:duration=${LENGTH}`;
execFileSync(FFMPEG, ['-v', 'error', '-y', '-f', 'lavfi', '-i', picture,
    '-f', 'lavfi', '-i', `sine=frequency=440:duration=${LENGTH}`, '-c:v', 'ffv1', '-c:a', 'flac', source]);
const optionsOf = {
    mp4: `-s ${W}x${H} -r ${FPS} -b 800 -hq -deinterlace -vcodec h264 -movflags +faststart -ab 64 -ar 22050 -ac 1`,
    webm: `-s ${W}x${H} -r ${FPS} -b 800 -hq -deinterlace -vcodec vp9 -ab 64 -ar 22050 -ac 1`,
};
const converted = {};
for (const [ext, options] of Object.entries(optionsOf)) {
    converted[ext] = path.join(site, `converted.${ext}`);
    execFileSync(front, ['-i', source, ...options.split(' '), converted[ext]], { stdio: ['ignore', 'ignore', 'pipe'] });
}

// Each case: a folder with the video and the page and poster the program writes beside it.
function exportPage(folder, ext, { video = `clip.${ext}`, title, keepVideo = true } = {}) {
    const dir = path.join(site, folder);
    fs.mkdirSync(dir);
    const file = path.join(dir, video);
    fs.copyFileSync(converted[ext], file);
    execFileSync(makePage, title === undefined ? [file] : [file, title]);
    if (!keepVideo)
        fs.unlinkSync(file);
    const pages = fs.readdirSync(dir).filter(f => f.endsWith('.html'));
    if (pages.length !== 1) throw new Error(`${folder}: the export wrote ${pages.length} pages`);
    return { dir, page: pages[0], url: `/${folder}/${encodeURIComponent(pages[0])}`,
        poster: path.join(dir, fs.readdirSync(dir).find(f => f.endsWith('-poster.jpg'))) };
}

const types = { '.html': 'text/html', '.mp4': 'video/mp4', '.webm': 'video/webm', '.jpg': 'image/jpeg' };
const requests = [];
// A plain static server as a web host is, with byte ranges, which seeking needs; the page is
// sent without a character set, so its own declaration must hold.
const server = http.createServer((req, res) => {
    const sent = new URL(req.url, 'http://localhost').pathname;
    let name = '';
    try {
        name = decodeURIComponent(sent);
    } catch {
        // Not a UTF-8 name: nothing here answers to it.
    }
    const file = /^\/[\w-]+\/[^\/\0]+$/.test(name) ? path.join(site, name.slice(1)) : null;
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        requests.push({ path: sent, status: 404 });
        res.writeHead(404);
        res.end();
        return;
    }
    const size = fs.statSync(file).size;
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Accept-Ranges': 'bytes' };
    const range = /^bytes=(\d*)-(\d*)$/.exec(req.headers.range || '');
    let start = 0, end = size - 1, status = 200;
    if (range && (range[1] || range[2])) {
        start = range[1] ? Number(range[1]) : Math.max(0, size - Number(range[2]));
        end = range[1] && range[2] ? Math.min(Number(range[2]), size - 1) : size - 1;
        if (start > end) {
            requests.push({ path: sent, status: 416 });
            res.writeHead(416, { 'Content-Range': `bytes */${size}` });
            res.end();
            return;
        }
        status = 206;
        headers['Content-Range'] = `bytes ${start}-${end}/${size}`;
    }
    headers['Content-Length'] = end - start + 1;
    requests.push({ path: sent, status });
    res.writeHead(status, headers);
    fs.createReadStream(file, { start, end }).pipe(res);
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// Grey pixels of an image or of a screenshot's part, small, decoded by ffmpeg.
const SMALL = { w: 80, h: 40 };
function grey(file, crop) {
    return execFileSync(FFMPEG, ['-v', 'error', '-i', file, '-vf',
        `crop=${crop.w}:${crop.h}:${crop.x}:${crop.y},scale=${SMALL.w}:${SMALL.h}:flags=area`,
        '-f', 'rawvideo', '-pix_fmt', 'gray', '-'], { maxBuffer: 1 << 24 });
}
function difference(a, b) {
    let sum = 0;
    for (let i = 0; i < a.length; ++i) sum += Math.abs(a[i] - b[i]);
    return sum / a.length;
}
// The upper part of the picture, above where the browser draws its controls.
const TOP = { x: 0, y: 0, w: W, h: 150 };
// The test picture's own frames from `from` seconds on, to compare screenshots with.
function sourceFrames(from, seconds) {
    const raw = execFileSync(FFMPEG, ['-v', 'error', '-f', 'lavfi', '-i', picture,
        '-ss', String(from), '-t', String(seconds), '-vf',
        `crop=${TOP.w}:${TOP.h}:0:0,scale=${SMALL.w}:${SMALL.h}:flags=area`,
        '-f', 'rawvideo', '-pix_fmt', 'gray', '-'], { maxBuffer: 1 << 26 });
    const size = SMALL.w * SMALL.h, frames = [];
    for (let k = 0; k + size <= raw.length; k += size)
        frames.push({ time: from + frames.length / FPS, data: raw.subarray(k, k + size) });
    return frames;
}
function bestMatch(pixels, frames) {
    let best = null;
    for (const f of frames) {
        const d = difference(pixels, f.data);
        if (!best || d < best.d) best = { time: f.time, d };
    }
    return best;
}

const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vexo-html5-playback-profile-'));
const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    viewport: { width: 480, height: 360 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--mute-audio',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--lang=en-US'],
});
// Nothing may leave the machine.
await context.route(url => !url.href.startsWith(origin) && url.protocol !== 'file:', r => r.abort());

const failures = [];
function check(name, ok, detail) {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
    if (!ok) failures.push(name);
}

async function openPage(address, label) {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    await page.goto(address);
    const video = page.locator('video');
    const box = await video.boundingBox({ timeout: 15000 });
    let n = 0;
    return {
        page, errors, box,
        state: () => page.evaluate(() => {
            const v = document.querySelector('video');
            return { time: v.currentTime, duration: v.duration, paused: v.paused, ready: v.readyState,
                network: v.networkState, error: v.error && v.error.code, width: v.videoWidth,
                height: v.videoHeight, title: document.title, charset: document.characterSet,
                caption: document.querySelector('figcaption').textContent };
        }),
        waitFor: (test, arg, timeout = 20000) =>
            page.waitForFunction(test, arg, { timeout, polling: 100 }).then(() => true, () => false),
        async shot(name) {
            const file = path.join(shotsDir, `${label}-${name || ++n}.png`);
            await page.screenshot({ path: file, clip: box });
            return file;
        },
    };
}

// Before play: the poster, at the video's size; a click plays and the picture moves; a seek
// to 75 % shows the frame of that time.
async function playThrough(address, label, posterFile) {
    const p = await openPage(address, label);
    check(`${label}: the video element has the video's size`,
        Math.round(p.box.width) === W && Math.round(p.box.height) === H, JSON.stringify(p.box));
    check(`${label}: its metadata loads before play`, await p.waitFor(() => document.querySelector('video').readyState >= 1));
    // Past the loading sign: the browser has what it needs and waits for a click.
    await p.waitFor(() => document.querySelector('video').networkState !== 2, undefined, 5000);
    let s = await p.state();
    check(`${label}: the page is read as UTF-8`, s.charset === 'UTF-8', s.charset);
    check(`${label}: nothing plays before a click`, s.paused && s.time === 0, JSON.stringify(s));
    const before = grey(await p.shot('poster'), TOP);
    // The whole page as a visitor first sees it, for the README.
    if (label === 'html5-named') {
        // Once the controls' loading sign has faded.
        await p.page.waitForTimeout(2000);
        await p.page.screenshot({ path: path.join(shotsDir, 'html5-page.png') });
    }
    const posterPixels = grey(posterFile, TOP);
    const fromPoster = difference(before, posterPixels);
    const fromStart = difference(before, sourceFrames(0, 0.04)[0].data);
    check(`${label}: the poster shows before play`, fromPoster < 12 && fromPoster < fromStart,
        `${fromPoster.toFixed(1)} from the poster, ${fromStart.toFixed(1)} from the first frame`);

    await p.page.mouse.click(p.box.x + W / 2, p.box.y + H / 3);
    const playing = await p.waitFor(() => {
        const v = document.querySelector('video');
        return !v.paused && v.currentTime > 1;
    });
    s = await p.state();
    check(`${label}: a click starts playback`, playing, JSON.stringify(s));
    const a = grey(await p.shot('playing'), TOP);
    await p.page.waitForTimeout(700);
    const b = grey(await p.shot(), TOP);
    const later = await p.state();
    check(`${label}: the picture moves`, difference(a, b) > 1 && later.time > s.time,
        `${difference(a, b).toFixed(1)}, ${s.time.toFixed(2)} s then ${later.time.toFixed(2)} s`);

    const target = 0.75 * later.duration;
    await p.page.evaluate(t => new Promise(resolve => {
        const v = document.querySelector('video');
        v.pause();
        v.addEventListener('seeked', resolve, { once: true });
        v.currentTime = t;
    }), target);
    await p.page.waitForTimeout(300);
    s = await p.state();
    const match = bestMatch(grey(await p.shot('seeked'), TOP), sourceFrames(target - 2, 4));
    check(`${label}: a seek to 75 % lands there`,
        Math.abs(s.time - target) < 0.3 && Math.abs(match.time - target) < 0.5 && match.d < 15,
        `asked ${target.toFixed(2)} s, at ${s.time.toFixed(2)} s, shows ${match.time.toFixed(2)} s (${match.d.toFixed(1)})`);
    check(`${label}: no script error`, p.errors.length === 0, p.errors.join('; '));
    await p.page.close();
    return s;
}

try {
    const mp4 = exportPage('mp4', 'mp4');
    await playThrough(origin + mp4.url, 'html5-mp4', mp4.poster);
    const webm = exportPage('webm', 'webm');
    await playThrough(origin + webm.url, 'html5-webm', webm.poster);
    // Opened from the folder, as a user double-clicks it.
    await playThrough(pathToFileURL(path.join(mp4.dir, mp4.page)).href, 'html5-file', mp4.poster);

    const title = "Vacances d'été & amis <2024>";
    const named = exportPage('named', 'mp4', { video: 'mon clip été #1 ?&.mp4', title });
    requests.length = 0;
    const s = await playThrough(origin + named.url, 'html5-named', named.poster);
    check('named: the title and caption are the title as typed', s.title === title && s.caption === title,
        `${s.title} / ${s.caption}`);
    const asked = requests.filter(r => r.status !== 404).map(r => decodeURIComponent(r.path));
    check('named: the video and poster are asked for by their own names',
        asked.includes('/named/mon clip été #1 ?&.mp4') && asked.includes('/named/mon clip été #1 ?&-poster.jpg'),
        JSON.stringify(requests));

    // The page stays whole when its video is gone: the element shows its error state.
    const missing = exportPage('missing', 'mp4', { keepVideo: false });
    const p = await openPage(origin + missing.url, 'html5-missing');
    const failed = await p.waitFor(() => document.querySelector('video').error !== null);
    const m = await p.state();
    await p.shot('error');
    check('missing: the video element reports the missing source',
        failed && m.error === 4 && m.network === 3, JSON.stringify(m));
    check('missing: the page itself keeps working', p.errors.length === 0 && m.caption === 'myvideo',
        p.errors.join('; '));
    await p.page.close();
} catch (e) {
    check('the test ran to its end', false, e.stack);
} finally {
    await context.close();
    server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
    fs.rmSync(site, { recursive: true, force: true });
}
console.log(failures.length ? `${failures.length} check(s) failed` : 'all checks passed');
process.exit(failures.length ? 1 : 0);
