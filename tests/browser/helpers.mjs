// What the browser tests share: the local server of the site, headless Chromium from the system in a
// phone's shape, the game's script bridge, and touches at canvas pixels.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, cpSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = resolve(repo, process.env.STACKFALL_SITE || 'build/web/site');
export const nativeGame = resolve(repo, process.env.STACKFALL_NATIVE || 'build/release/stackfall');

export const chromiumPath = process.env.STACKFALL_CHROMIUM || '/usr/bin/chromium';
export const chromiumArgs = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
// A phone held upright.
export const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
export const canvasSize = { width: 1080, height: 1920 };  // at 9:16; a taller screen's canvas is taller
// The canvas height the game lays out for a page of `viewport` (CSS pixels; no safe area): 1080 wide,
// as high as the page's aspect asks, from 1920 (9:16) to 2520 (9:21).
export function canvasHeightFor({ width, height }) {
    return Math.min(2520, Math.max(1920, Math.round((1080 * height) / width)));
}

// Serves `dir` with tools/web_serve.py on a free port; resolves to { url, stop }.
// Serves DIR on a free port of 127.0.0.1; OPTIONS are more of web_serve.py's (e.g. its transfer log).
export function serve(dir = siteDir, options = []) {
    return new Promise((resolvePromise, reject) => {
        const child = spawn('python3', [join(repo, 'tools/web_serve.py'), '--port', '0', '--quiet', ...options, dir],
            { stdio: ['ignore', 'pipe', 'inherit'] });
        let out = '';
        child.on('error', reject);
        child.on('exit', (code) => reject(new Error(`web_serve.py ended (${code}) before it listened`)));
        child.stdout.on('data', (chunk) => {
            out += chunk;
            const found = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
            if (found) resolvePromise({ url: found[0], stop: () => child.kill() });
        });
    });
}

// A copy of the site in a folder of its own (for tests that change it), removed by `remove`.
export function siteCopy() {
    const dir = mkdtempSync(join(tmpdir(), 'stackfall-site-'));
    cpSync(siteDir, dir, { recursive: true });
    return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

export function stampSite(dir) {
    return execFileSync('python3', [join(repo, 'tools/web_site.py'), 'stamp', dir], { encoding: 'utf8' }).trim();
}

// Headless Chromium from the system (no browser of Playwright's own).
export function launchBrowser() {
    return chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
}

// A phone of its own in that browser: its storage (localStorage, the service worker and its caches)
// lasts while the context does, across reloads and pages.
export function newPhone(browser, options = {}) {
    return browser.newContext({ ...phone, ...options });
}

// A phone whose storage is kept on disk in `profile`, as a browser keeps it between its starts.
export function persistentPhone(profile) {
    return chromium.launchPersistentContext(profile, { executablePath: chromiumPath, args: chromiumArgs, ...phone });
}

// Opens the page (query: e.g. '?seed=1') and waits until the game has drawn its first frame.
export async function openGame(context, url, query = '', page = null) {
    page = page || context.pages()[0] || await context.newPage();
    await page.goto(url + query);
    await waitReady(page);
    return page;
}

export async function waitReady(page) {
    await page.waitForFunction(() => document.body.dataset.stackfall === 'ready' && window.stackfall, null,
        { timeout: 30000 });
}

// Runs script lines in the game; returns the JSON objects printed.
export async function script(page, text) {
    const out = await page.evaluate((lines) => window.stackfall.script(lines), text);
    return out.split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line));
}

export async function state(page) {
    return (await script(page, 'print state'))[0];
}

export async function field(page) {
    return (await script(page, 'print field'))[0].field;
}

// The canvas's size now, as the game lays it out.
export async function canvasNow(page) {
    return (await script(page, 'print canvas'))[0].canvas;
}

// Where a canvas pixel is on the page (CSS pixels): the canvas fills the page's canvas element at
// one scale, centred in it (bars narrower than a pixel where the sizes round).
export function pageMapping(box, canvas) {
    const scale = Math.min(box.width / canvas.width, box.height / canvas.height);
    const left = box.x + (box.width - canvas.width * scale) / 2, top = box.y + (box.height - canvas.height * scale) / 2;
    return (x, y) => ({ x: left + x * scale, y: top + y * scale });
}

export async function pagePoint(page, x, y) {
    return pageMapping(await page.locator('#game').boundingBox(), await canvasNow(page))(x, y);
}

// Touches through Chromium's own input (Input.dispatchTouchEvent): a finger coming down or moving
// sends every finger now on the screen, as a phone reports them; a finger lifting, that finger.
export async function touchscreen(page) {
    const session = await page.context().newCDPSession(page);
    const fingers = new Map();
    async function send(type) {
        const touchPoints = [...fingers.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
        await session.send('Input.dispatchTouchEvent', { type, touchPoints });
    }
    return {
        async down(id, x, y) {
            fingers.set(id, await pagePoint(page, x, y));
            await send('touchStart');
        },
        async move(id, x, y) {
            fingers.set(id, await pagePoint(page, x, y));
            await send('touchMove');
        },
        async up(id) {
            const last = fingers.get(id);
            fingers.delete(id);
            // Chromium's touchEnd lifts the fingers it lists (all of them when it lists none).
            await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: last.x, y: last.y, id }] });
            return last;
        },
        async tap(x, y, id = 0) {
            await this.down(id, x, y);
            await this.up(id);
        },
    };
}

// Waits until the game has run `count` more frames (the frame loop runs on the page's own clock).
export async function waitFrames(page, count = 2) {
    const start = await page.evaluate(() => window.stackfall.frames);
    await page.waitForFunction((target) => window.stackfall.frames >= target, start + count, { timeout: 30000 });
}

// Waits until `check(state)` holds, reading the state once a frame.
export async function waitState(page, check, what) {
    for (let i = 0; i < 600; ++i) {
        const s = await state(page);
        if (check(s)) return s;
        await waitFrames(page, 1);
    }
    throw new Error(`the game never reached: ${what}`);
}

// Waits until `check(field)` holds, reading the field once a frame; returns that field.
export async function waitField(page, check, what) {
    for (let i = 0; i < 600; ++i) {
        const rows = await field(page);
        if (check(rows)) return rows;
        await waitFrames(page, 1);
    }
    throw new Error(`the field never showed: ${what}`);
}

// Decodes a PNG as Chromium writes screenshots (8-bit RGB or RGBA, not interlaced).
export function decodePng(buffer) {
    let pos = 8;
    let width = 0, height = 0, channels = 0;
    const idat = [];
    while (pos < buffer.length) {
        const length = buffer.readUInt32BE(pos);
        const kind = buffer.toString('latin1', pos + 4, pos + 8);
        const body = buffer.subarray(pos + 8, pos + 8 + length);
        if (kind === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unexpected PNG kind');
            channels = body[9] === 6 ? 4 : 3;
        } else if (kind === 'IDAT') {
            idat.push(body);
        }
        pos += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const rgb = Buffer.alloc(width * height * 3);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
            let add = 0;
            if (filter === 1) add = a;
            else if (filter === 2) add = b;
            else if (filter === 3) add = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = (line[i] + add) & 255;
        }
        for (let x = 0; x < width; ++x) line.copy(rgb, (y * width + x) * 3, x * channels, x * channels + 3);
        previous = line;
    }
    return { width, height, rgb };
}

// The canvas as the screen shows it: a screenshot of the page, read at canvas pixels.
export async function screen(page) {
    const image = decodePng(await page.screenshot());
    const box = await page.locator('#game').boundingBox();
    return screenOf(image, box, page.viewportSize().width, await canvasNow(page));
}

// A screenshot `image` (decoded) of a page `viewportWidth` CSS pixels wide whose canvas element is at
// `box` (CSS pixels) and holds a game canvas of `canvas` ({width, height}), read at canvas pixels.
export function screenOf(image, box, viewportWidth, canvas) {
    const toPage = pageMapping(box, canvas);
    const scale = image.width / viewportWidth;
    return {
        image,
        canvasHeight: canvas.height,
        // The mean colour [r, g, b] of the square of `size` canvas pixels centred on (x, y).
        mean(x, y, size = 24) {
            const sum = [0, 0, 0];
            let n = 0;
            for (let dy = -size / 2; dy < size / 2; dy += 2) {
                for (let dx = -size / 2; dx < size / 2; dx += 2) {
                    const at = toPage(x + dx, y + dy);
                    const px = Math.round(at.x * scale), py = Math.round(at.y * scale);
                    const i = (py * image.width + px) * 3;
                    sum[0] += image.rgb[i]; sum[1] += image.rgb[i + 1]; sum[2] += image.rgb[i + 2];
                    ++n;
                }
            }
            return sum.map((v) => v / n);
        },
    };
}

// The canvas pixel at the centre of board cell (column, row), row 0 at the top, on a canvas
// `canvasHeight` high (the board keeps to the canvas's middle).
export function cellCentre(column, row, canvasHeight = canvasSize.height) {
    return { x: 540 + (column - 4.5) * 56, y: 448 + row * 56 + (canvasHeight - canvasSize.height) / 2 };
}

// Which cells of the board the screen shows a block in: a cell is lit when it is clearly brighter
// than the board's navy glass. Rows of 0 and 1 like `print field`.
export function litCells(shot) {
    const rows = [];
    for (let row = 0; row < 20; ++row) {
        const cells = [];
        for (let column = 0; column < 10; ++column) {
            const c = cellCentre(column, row, shot.canvasHeight);
            const [r, g, b] = shot.mean(c.x, c.y, 28);
            cells.push(Math.max(r, g, b) > 110 ? 1 : 0);
        }
        rows.push(cells);
    }
    return rows;
}

// The cells [x, y] of the falling figure, row by row.
export function figureCells(rows) {
    const cells = [];
    rows.forEach((row, y) => row.forEach((code, x) => { if (code >= 1 && code <= 9) cells.push([x, y]); }));
    return cells;
}

// The figure's shape: its cells from its top-left corner, in order.
export function shape(cells) {
    const minX = Math.min(...cells.map((c) => c[0])), minY = Math.min(...cells.map((c) => c[1]));
    return cells.map(([x, y]) => `${x - minX},${y - minY}`).sort().join(' ');
}

// Watches, from the next touch start or key down the page hears, the animation frames until the
// field differs from the one noted before (`inputToPicture.note`): a listener on the window in its
// capture phase (before the game's) notes the event's time stamp and when it was heard, and asks
// for an animation frame, whose callback runs after the game's own (which the game asked for in the
// frame before) and so sees what the game's frame drew there. `take` waits and gives
// { kind, stamp, heard, shown, animationFrames, framesAtEvent, framesAtShown } (page clock, ms).
export async function inputToPicture(page) {
    await page.evaluate(() => {
        const fieldNow = () => JSON.stringify(JSON.parse(window.stackfall.script('print field')).field);
        const watch = { noted: null, result: null };
        window.stackfallInputWatch = watch;
        watch.note = () => { watch.noted = fieldNow(); watch.result = null; watch.armed = true; };
        function heard(event) {
            if (!watch.armed || (event.type === 'keydown' && event.repeat)) return;
            watch.armed = false;
            const seen = { kind: event.type, stamp: event.timeStamp, heard: performance.now(), framesAtEvent: window.stackfall.frames,
                animationFrames: 0 };
            function frame() {
                ++seen.animationFrames;
                if (fieldNow() !== watch.noted) {
                    seen.shown = performance.now();
                    seen.framesAtShown = window.stackfall.frames;
                    watch.result = seen;
                } else if (seen.animationFrames < 30) {
                    requestAnimationFrame(frame);
                } else {
                    watch.result = seen;  // never shown
                }
            }
            requestAnimationFrame(frame);
        }
        window.addEventListener('touchstart', heard, { capture: true, passive: true });
        window.addEventListener('keydown', heard, { capture: true });
    });
    return {
        note: () => page.evaluate(() => window.stackfallInputWatch.note()),
        async take() {
            await page.waitForFunction(() => window.stackfallInputWatch.result !== null, null, { timeout: 10000 });
            return page.evaluate(() => window.stackfallInputWatch.result);
        },
    };
}

// The game the same-seed tests play in the browser and natively: New Game, moves, turns by key and by a
// tap on the turn-right button (AT: the places of the canvas laid out 1080 x (1920 + EXTRA)), a drop,
// and what the board, the best result and the score then are.
export function sameSeedLines(extra, at) {
    return [
        `canvas 1080x${1920 + extra}`, 'call MainMenu.Button_NewGame', 'frames 90', 'key LeftArrow down', 'frames 12', 'key LeftArrow up',
        'key E down', 'frames 1', 'key E up', 'frames 200', 'key DownArrow down', 'frames 45', 'key DownArrow up',
        `pointer down ${at.turnRight.join(' ')} 1`, 'frames 1', `pointer up ${at.turnRight.join(' ')} 1`, 'key RightArrow down', 'frames 20',
        'key RightArrow up', 'frames 600', 'print field', 'print tiles', 'print pref bestResult', 'print pref currentScore',
    ];
}

// The site served and one Chromium, for all the tests of a file: opened before the first, closed after
// the last (`site.url`, `site.browser`).
export function servedBrowser() {
    const site = { server: null, browser: null, get url() { return this.server.url; } };
    before(async () => {
        site.server = await serve();
        site.browser = await launchBrowser();
    });
    after(async () => {
        await site.browser?.close();
        site.server?.stop();
    });
    return site;
}
