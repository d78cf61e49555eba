// Plays the two built web video players in headless Chromium through the
// self-hosted WebAssembly Flash runtime, everything served from localhost,
// and checks by screenshot pixels that the test picture really moves inside
// each player's video area.
//
// node playback_test.mjs <players dir> <work dir>
// Needs /usr/bin/ffmpeg and /usr/bin/chromium; npm ci runs in <work dir>.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const FFMPEG = '/usr/bin/ffmpeg';
const CHROMIUM = '/usr/bin/chromium';
const here = path.dirname(fileURLToPath(import.meta.url));
const [playersDir, workDir] = process.argv.slice(2);
if (!playersDir || !workDir) {
    console.error('usage: node playback_test.mjs <players dir> <work dir>');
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

// A few seconds of the moving test picture with sound, as the converter
// would hand it to the players.
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'vexo-swf-playback-'));
execFileSync(FFMPEG, ['-v', 'error', '-y',
    '-f', 'lavfi', '-i', 'testsrc2=size=160x120:rate=25:duration=8',
    '-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=44100:duration=8',
    '-c:v', 'flv1', '-q:v', '3', '-c:a', 'libmp3lame', '-b:a', '64k',
    path.join(site, 'clip.flv')]);
for (const p of ['player1.swf', 'player2.swf'])
    fs.copyFileSync(path.join(playersDir, p), path.join(site, p));

// The two pieces of HTML exactly as the embed code editor writes them for a
// 320x240 video (its lines end in CRLF, "&" stands once).
const W = 320, H = 240, BAR = 20;
const player1Html = [
    '<embed src="player1.swf"',
    `width="${W}"`,
    `height="${H + BAR}"`,
    'allowscriptaccess="always"',
    'allowfullscreen="true"',
    `flashvars="height=${H + BAR}&width=${W}&file=clip.flv&searchbar=false"/> `,
].join('\r\n') + '\r\n';
const player2Html = [
    `<object type="application/x-shockwave-flash" data="player2.swf" width="${W}" height="${H}">`,
    '<param name="movie" value="player2.swf" />',
    '<param name="allowFullScreen" value="true" />',
    '<param name="FlashVars" value="flv=clip.flv&amp;title=Test clip&amp;margin=2',
    '  &amp;showvolume=1&amp;showtime=1&amp;showfullscreen=1" />',
    '</object>',
].join('\r\n') + '\r\n';

// Where each player shows the video inside its own box.
const players = [
    {
        name: 'player1', html: player1Html, video: { x: 0, y: 0, w: W, h: H },
        around: [{ x: 0, y: H, w: W, h: BAR }], // the strip below
    },
    {
        // margin 2 all round, the 20-pixel title strip on top
        name: 'player2', html: player2Html, video: { x: 2, y: 22, w: W - 4, h: H - 24 },
        around: [{ x: 0, y: 20, w: W, h: 2 }, { x: 0, y: H - 2, w: W, h: 2 },
            { x: 0, y: 20, w: 2, h: H - 20 }, { x: W - 2, y: 20, w: 2, h: H - 20 }],
    },
];

function pageFor(p) {
    return `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>${p.name}</title>
<style>body { margin: 0; background: #808080; }</style>
<script>
window.RufflePlayer = { config: {
    publicPath: '/runtime/', autoplay: 'on', unmuteOverlay: 'hidden',
    preloader: false, splashScreen: false, letterbox: 'off', contextMenu: 'off',
    warnOnUnsupportedContent: false, logLevel: 'warn',
} };
</script>
<script src="/runtime/ruffle.js"></script>
</head><body>
${p.html}</body></html>
`;
}

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.swf': 'application/x-shockwave-flash', '.flv': 'video/x-flv', '.map': 'application/json',
};
const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const name = decodeURIComponent(url.pathname);
    const page = players.find(p => name === `/${p.name}.html`);
    if (page) {
        res.writeHead(200, { 'Content-Type': types['.html'] });
        res.end(pageFor(page));
        return;
    }
    let file = null;
    if (name.startsWith('/runtime/'))
        file = path.join(runtimeDir, path.basename(name));
    else if (/^\/[\w.-]+$/.test(name))
        file = path.join(site, name.slice(1));
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404);
        res.end();
        return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// Screenshot pixels as RGB rows, decoded by ffmpeg so no image library is needed.
function rgbOf(pngFile, w, h) {
    const raw = execFileSync(FFMPEG, ['-v', 'error', '-i', pngFile, '-f', 'rawvideo',
        '-pix_fmt', 'rgb24', '-']);
    if (raw.length !== w * h * 3)
        throw new Error(`${pngFile}: expected ${w}x${h} pixels`);
    return raw;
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

const isRed = (r, g, b) => r > 150 && g < 100 && b < 100;
const isGreen = (r, g, b) => g > 150 && r < 100 && b < 100;
const isBlue = (r, g, b) => b > 150 && r < 100 && g < 120;
const isCyan = (r, g, b) => g > 150 && b > 150 && r < 100;
const isDark = (r, g, b) => r + g + b < 60;

// One screenshot's facts about the video area; inset by two pixels to keep
// clear of the scaled picture's soft edges.
function pictureFacts(rgb, stride, v) {
    const inner = { x: v.x + 2, y: v.y + 2, w: v.w - 4, h: v.h - 4 };
    // The pattern's leftmost bar is red and its rightmost cyan, so these two
    // edge columns show whether the whole picture fills the area: a cropped
    // or shrunken picture puts another colour or black there. The moving
    // band and ball cross them, hence a majority only.
    const column = (x, from, to) =>
        ({ x, y: v.y + Math.round(v.h * from), w: 1, h: Math.round(v.h * (to - from)) });
    return {
        lit: share(rgb, stride, inner, (r, g, b) => !isDark(r, g, b)),
        red: share(rgb, stride, inner, isRed),
        green: share(rgb, stride, inner, isGreen),
        blue: share(rgb, stride, inner, isBlue),
        leftEdgeRed: share(rgb, stride, column(v.x + 3, 0.4, 0.95), isRed),
        rightEdgeCyan: share(rgb, stride, column(v.x + v.w - 4, 0.2, 0.95), isCyan),
    };
}

function showsPattern(f) {
    return f.lit > 0.6 && f.red > 0.01 && f.green > 0.01 && f.blue > 0.01 &&
        f.leftEdgeRed > 0.5 && f.rightEdgeCyan > 0.5;
}

// Share of the video area that changed between two screenshots.
function moved(before, after, stride, v) {
    return share(after, stride, v, (r, g, b, i) =>
        Math.abs(r - before[i]) + Math.abs(g - before[i + 1]) + Math.abs(b - before[i + 2]) > 60);
}

const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vexo-swf-playback-profile-'));
const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    viewport: { width: 480, height: 360 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--autoplay-policy=no-user-gesture-required'],
});
// Nothing may leave the machine; the page only needs the local server.
await context.route(url => !url.href.startsWith(origin), route => route.abort());

const failures = [];
try {
    for (const p of players) {
        const page = await context.newPage();
        const log = [];
        page.on('console', m => log.push(`${m.type()}: ${m.text()}`));
        page.on('pageerror', e => log.push(`page error: ${e.message}`));
        await page.goto(`${origin}/${p.name}.html`);
        const tag = p.name === 'player1' ? 'ruffle-embed' : 'ruffle-object';
        const box = await page.locator(tag).boundingBox({ timeout: 15000 });
        if (!box || Math.round(box.width) !== W || Math.round(box.height) !== (p === players[0] ? H + BAR : H))
            throw new Error(`${p.name}: the runtime's element has the wrong box ${JSON.stringify(box)}`);
        const clip = { x: box.x, y: box.y, width: W, height: Math.round(box.height) };

        // Wait until two screenshots a second apart both show the pattern and
        // differ, which only a playing video does.
        const first = path.join(workDir, `${p.name}-first.png`);
        const second = path.join(workDir, `${p.name}-second.png`);
        fs.rmSync(second, { force: true });
        const deadline = Date.now() + 20000;
        let previous = null, facts = null, change = 0, shots = 0, playing = false;
        while (!playing && Date.now() < deadline) {
            if (fs.existsSync(second)) fs.renameSync(second, first);
            await page.screenshot({ path: second, clip });
            shots++;
            const rgb = rgbOf(second, clip.width, clip.height);
            const now = pictureFacts(rgb, clip.width, p.video);
            change = previous && showsPattern(facts) && showsPattern(now)
                ? moved(previous, rgb, clip.width, p.video) : 0;
            playing = change > 0.01;
            previous = rgb;
            facts = now;
            if (!playing) await page.waitForTimeout(1000);
        }
        // What lies around the video stays the stage's black.
        const blackAround = p.around.map(a => share(previous, clip.width, a, isDark));
        const ok = playing && blackAround.every(s => s > 0.95);
        const f = facts;
        console.log(`${p.name}: ${ok ? 'ok' : 'FAILED'} after ${shots} screenshots ` +
            `(lit ${f.lit.toFixed(2)}, red ${f.red.toFixed(3)}, green ${f.green.toFixed(3)}, ` +
            `blue ${f.blue.toFixed(3)}, left edge red ${f.leftEdgeRed.toFixed(2)}, ` +
            `right edge cyan ${f.rightEdgeCyan.toFixed(2)}, moved ${change.toFixed(3)}, ` +
            `black around ${blackAround.map(s => s.toFixed(2)).join('/')})`);
        if (!ok) {
            failures.push(p.name);
            // The runtime's own warnings, each once, say what it did not like.
            console.log([...new Set(log)].slice(-20).join('\n'));
        }
        await page.close();
    }
} finally {
    await context.close();
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
    fs.rmSync(userDataDir, { recursive: true, force: true });
}

console.log(`took ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`${players.length - failures.length} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
