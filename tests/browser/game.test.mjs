// The browser game on a phone: the page, touch play, the options, saving through the page's life,
// damaged storage, offline starts and updates, and the same game as the native build for one seed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { appendFileSync, readFileSync, writeFileSync, mkdtempSync, rmSync, readdirSync, statSync, utimesSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { join } from 'node:path';
import {
    servedBrowser, repo, siteDir, nativeGame, serve, siteCopy, stampSite, newPhone, persistentPhone, openGame, waitReady, script, state,
    field, touchscreen, waitFrames, waitState, waitField, screen, litCells, figureCells, shape, decodePng, phone, canvasHeightFor,
    inputToPicture, sameSeedLines,
} from './helpers.mjs';

// Canvas pixels of what the tests touch, on the phone's canvas: the places of the 9:16 canvas
// (1080 × 1920), the menus, the screens and the header moved by half the extra height (they keep
// to the middle), the controls at the foot by all of it.
const extra = canvasHeightFor(phone.viewport) - 1920;
const middle = (x, y) => [x, y + extra / 2], foot = (x, y) => [x, y + extra];
const at = {
    menuLoad: middle(540, 712), menuNewGame: middle(540, 884), menuOptions: middle(540, 1056),
    optionsLanguage: middle(540, 754), optionsControls: middle(540, 926), screenBack: middle(540, 1672),
    languageDE: middle(250, 890), floatingJoystick: middle(540, 1050),
    pause: middle(982, 286),
    moveLeft: foot(112, 1762), fastFall: foot(312, 1762), moveRight: foot(512, 1762), turnLeft: foot(768, 1762),
    turnRight: foot(968, 1762),
    joystickBand: foot(300, 1760),
};
const german = JSON.parse(readFileSync(join(repo, 'src/content/lang/DE.json'), 'utf8'));
const english = JSON.parse(readFileSync(join(repo, 'src/content/lang/EN.json'), 'utf8'));

const served = servedBrowser();

// A phone with the game open; `close` ends it.
async function phoneWithGame(query = '?seed=1') {
    const context = await newPhone(served.browser);
    const page = await openGame(context, served.url, query);
    return { context, page, touch: await touchscreen(page) };
}

function tap(touch, [x, y]) {
    return touch.tap(x, y);
}

// The screen shows a block in exactly the cells the field holds one in.
async function assertScreenShowsField(page) {
    const rows = await field(page);
    const shot = await screen(page);
    assert.deepEqual(litCells(shot), rows.map((row) => row.map((code) => (code === 0 ? 0 : 1))),
        'the blocks on the screen are not those of the field');
}

test('the page fills a phone screen: no zoom, scrolling, selection or long-press menu; files served with their types', async () => {
    const { context, page } = await phoneWithGame();
    try {
        const look = await page.evaluate(() => {
            const canvas = document.getElementById('game');
            const box = canvas.getBoundingClientRect();
            const style = (el) => getComputedStyle(el);
            const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
            canvas.dispatchEvent(menu);
            window.scrollTo(0, 500);
            return {
                viewport: document.querySelector('meta[name=viewport]').content,
                canvas: [box.left, box.top, box.width, box.height],
                touchAction: [style(document.body).touchAction, style(canvas).touchAction],
                userSelect: style(document.body).userSelect,
                menuPrevented: menu.defaultPrevented,
                scrolled: window.scrollY + document.scrollingElement.scrollTop,
                background: style(document.documentElement).backgroundColor,
                build: document.querySelector('meta[name=stackfall-build]').content,
            };
        });
        assert.match(look.viewport, /width=device-width/);
        assert.match(look.viewport, /initial-scale=1/);
        assert.match(look.viewport, /user-scalable=no/);
        // The whole 412 × 915 screen (9 : 19.99, within what the game lays out for).
        assert.deepEqual(look.canvas.map((v) => Math.round(v)), [0, 0, 412, 915]);
        assert.deepEqual(look.touchAction, ['none', 'none']);
        assert.equal(look.userSelect, 'none');
        assert.equal(look.menuPrevented, true);
        assert.equal(look.scrolled, 0);
        assert.equal(look.background, 'rgb(28, 33, 80)');
        assert.match(look.build, /^[0-9a-f]{12}$/);

        const manifest = await (await page.request.get(served.url + 'manifest.webmanifest')).json();
        assert.equal(manifest.name, 'Stackfall');
        assert.equal(manifest.display, 'standalone');
        assert.equal(manifest.orientation, 'portrait');
        for (const icon of manifest.icons) {
            const response = await page.request.get(served.url + icon.src);
            assert.equal(response.headers()['content-type'], 'image/png');
            const png = decodePng(await response.body());
            assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
        }
        for (const [file, type] of [['', 'text/html'], ['stackfall.js', 'text/javascript'],
            ['stackfall.wasm', 'application/wasm'], ['manifest.webmanifest', 'application/manifest+json'],
            ['sw.js', 'text/javascript']]) {
            const response = await page.request.get(served.url + file);
            assert.equal(response.status(), 200, file);
            assert.equal(response.headers()['content-type'].split(';')[0], type, file);
            assert.equal(response.headers()['cache-control'], 'no-cache', file);
        }
    } finally {
        await context.close();
    }
});

test('a browser without WebAssembly or WebGL, or a page whose game cannot be fetched, says what is wrong', async () => {
    const cases = [
        { says: /WebAssembly/, prepare: (context) => context.addInitScript(() => { delete window.WebAssembly; }) },
        { says: /WebGL/, prepare: (context) => context.addInitScript(() => { delete window.WebGLRenderingContext; }) },
        {
            says: /WebGL/,   // the browser has WebGL, but the game's canvas gets no context
            prepare: (context) => context.addInitScript(() => {
                const getContext = HTMLCanvasElement.prototype.getContext;
                HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                    return kind === 'webgl' ? null : getContext.call(this, kind, ...rest);
                };
            }),
        },
        { says: /could not be fetched/, prepare: (context) => context.route('**/stackfall.js*', (route) => route.abort()) },
        {
            says: /stopped while starting/,   // an error thrown in the game's start
            prepare: (context) => context.addInitScript(() => {
                HTMLCanvasElement.prototype.getContext = () => { throw new Error('no context for you'); };
            }),
        },
    ];
    for (const { says, prepare } of cases) {
        const context = await newPhone(served.browser);
        try {
            await prepare(context);
            const page = await context.newPage();
            await page.goto(served.url);
            await page.waitForFunction(() => document.body.dataset.stackfall === 'failed');
            const message = await page.locator('#message').innerText();
            assert.match(message, says);
            assert.equal(await page.locator('#game').isVisible(), false, String(says));
            assert.equal(await page.locator('#status').isVisible(), false, 'the loading state is gone');
        } finally {
            await context.close();
        }
    }
});

test('an error of another script before the first frame (an add-on\'s, say) does not hide the game that starts all the same', async () => {
    // Thrown once the page's own script listens and before the module has drawn anything.
    for (const [what, raise] of [
        ['an error thrown', () => document.addEventListener('DOMContentLoaded', () => { throw new Error('another script'); })],
        ['a promise rejected', () => document.addEventListener('DOMContentLoaded', () => { Promise.reject(new Error('another script')); })],
    ]) {
        const context = await newPhone(served.browser);
        try {
            await context.addInitScript(raise);
            const page = await openGame(context, served.url, '?seed=1');
            const look = await page.evaluate(() => {
                const box = document.getElementById('game').getBoundingClientRect();
                return { canvas: [box.width, box.height], message: document.getElementById('message').hidden ? null : document.getElementById('message').textContent,
                    focused: document.activeElement === document.getElementById('game') };
            });
            assert.deepEqual(look, { canvas: [phone.viewport.width, phone.viewport.height], message: null, focused: true }, what);
        } finally {
            await context.close();
        }
    }
});

test('the menu appears; tapping New Game starts play; the on-screen buttons move and turn the figure', async () => {
    const { context, page, touch } = await phoneWithGame();
    try {
        let s = await state(page);
        assert.ok(s.shown.includes('GO_panelMainMenu'), 'the main menu is shown');
        assert.equal(s.isGame, false);
        // The T comes first; the fall is stopped so that only the taps move it.
        await script(page, 'set nextFigureNumber 6');
        await tap(touch, at.menuNewGame);
        s = await waitState(page, (st) => st.isGame && !st.isPause, 'a game in play');
        assert.ok(!s.shown.includes('GO_panelMainMenu'));
        await script(page, 'set timeMoveDelay 1000\nset timer 0');
        await assertScreenShowsField(page);

        const moves = [
            { button: 'moveLeft', dx: -1, turned: false },
            { button: 'moveRight', dx: 1, turned: false },
            { button: 'moveRight', dx: 1, turned: false },
            { button: 'turnRight', dx: null, turned: true },
            { button: 'turnLeft', dx: null, turned: true },
        ];
        for (const { button, dx, turned } of moves) {
            const before = figureCells(await field(page));
            await tap(touch, at[button]);
            const cells = figureCells(await waitField(page, (rows) => figureCells(rows).join() !== before.join(),
                `${button} to act`));
            assert.equal(cells.length, 4, button);
            if (dx !== null) {
                assert.deepEqual(cells.map(([x, y]) => [x - dx, y]), before, `${button} moves the figure by ${dx}`);
            }
            if (turned) assert.notEqual(shape(cells), shape(before), `${button} turns the figure`);
            await assertScreenShowsField(page);
        }
        // Held, the fast-fall button brings the figure down (the fall interval is stopped).
        const top = Math.min(...figureCells(await field(page)).map((c) => c[1]));
        await touch.down(0, ...at.fastFall);
        await waitField(page, (rows) => Math.min(...figureCells(rows).map((c) => c[1])) >= top + 2, 'the fast fall');
        await touch.up(0);
    } finally {
        await context.close();
    }
});

// The game runs at 30 frames a second, the page's animation frames at 60: a tap or a key heard
// between two animation frames is acted on and drawn in the very next one, whether or not a frame
// of the game was due there.
test('a tap on a button and a key are acted on and drawn in the first animation frame after them', async () => {
    const { context, page, touch } = await phoneWithGame();
    try {
        await script(page, 'set nextFigureNumber 6');
        await tap(touch, at.menuNewGame);
        await waitState(page, (st) => st.isGame && !st.isPause, 'a game in play');
        await script(page, 'set timeMoveDelay 1000\nset timer 0');
        const watch = await inputToPicture(page);
        const presses = [
            { what: 'move-left tapped', down: () => touch.down(0, ...at.moveLeft), up: () => touch.up(0) },
            { what: 'move-right tapped', down: () => touch.down(0, ...at.moveRight), up: () => touch.up(0) },
            { what: 'left arrow', down: () => page.keyboard.down('ArrowLeft'), up: () => page.keyboard.up('ArrowLeft') },
            { what: 'right arrow', down: () => page.keyboard.down('ArrowRight'), up: () => page.keyboard.up('ArrowRight') },
        ];
        // Each several times, as each lands somewhere else in the game's frame.
        for (let round = 0; round < 4; ++round) {
            for (const { what, down, up } of presses) {
                await waitFrames(page, 2);
                await watch.note();
                await down();
                const seen = await watch.take();
                await up();
                assert.ok(seen.shown !== undefined, `${what}: the figure never moved`);
                assert.equal(seen.animationFrames, 1, `${what}: drawn in animation frame ${seen.animationFrames} after it`);
                assert.equal(seen.framesAtShown - seen.framesAtEvent, 1, `${what}: the first frame of the game after it`);
            }
        }
    } finally {
        await context.close();
    }
});

// Taps Back until the main menu shows.
async function backToMenu(page, touch) {
    for (let i = 0; i < 3 && !(await state(page)).shown.includes('GO_panelMainMenu'); ++i) {
        const before = JSON.stringify((await state(page)).shown);
        await tap(touch, at.screenBack);
        await waitState(page, (s) => JSON.stringify(s.shown) !== before, 'Back to act');
    }
    assert.ok((await state(page)).shown.includes('GO_panelMainMenu'), 'Back leads to the main menu');
}

// Taps a point and waits until the screens shown change.
async function tapAndWait(page, touch, point, what) {
    const before = JSON.stringify((await state(page)).shown);
    await tap(touch, point);
    return waitState(page, (s) => JSON.stringify(s.shown) !== before, what);
}

test('a floating joystick chosen in Options steers by a drag while another finger taps the pause button', async () => {
    const { context, page, touch } = await phoneWithGame();
    try {
        await tapAndWait(page, touch, at.menuOptions, 'the options screen');
        await tapAndWait(page, touch, at.optionsControls, 'the controls page');
        await tap(touch, at.floatingJoystick);
        await waitState(page, (s) => s.prefs.control === 4, 'the floating joystick chosen');
        await backToMenu(page, touch);
        await script(page, 'set nextFigureNumber 6');
        await tap(touch, at.menuNewGame);
        await waitState(page, (s) => s.isGame && !s.isPause, 'a game in play');
        await script(page, 'set timeMoveDelay 1000\nset timer 0');
        const start = Math.min(...figureCells(await field(page)).map((c) => c[0]));

        const [x, y] = at.joystickBand;
        await touch.down(1, x, y);          // the base appears under the thumb
        await touch.move(1, x + 90, y);     // and the drag pushes to the right
        await waitField(page, (rows) => Math.min(...figureCells(rows).map((c) => c[0])) > start, 'a move to the right');
        await touch.tap(at.pause[0], at.pause[1], 2);   // a second finger, the first still down
        const paused = await waitState(page, (s) => s.isPause && s.shown.includes('GO_panelMainMenu'), 'the pause');
        await touch.up(1);
        assert.equal(paused.joysticks.joystick.kind, 'floating');
    } finally {
        await context.close();
    }
});

test('choosing a language rewrites the texts, on the screen too; ?lang= sets the system language', async () => {
    const newGameLabel = 'text_panelMainMenu_buttonNewGame';
    {
        const { context, page, touch } = await phoneWithGame();
        try {
            assert.equal((await state(page)).texts[newGameLabel], english.str_panelMainMenu_buttonNewGame);
            const englishMenu = await screen(page);
            await tapAndWait(page, touch, at.menuOptions, 'the options screen');
            await tapAndWait(page, touch, at.optionsLanguage, 'the language page');
            await tap(touch, at.languageDE);
            const s = await waitState(page, (st) => st.prefs.language === 'DE', 'German chosen');
            assert.equal(s.texts.text_panelOptions_panelLanguage_language, german.str_panelOptions_panelLanguage_language);
            await backToMenu(page, touch);
            assert.equal((await state(page)).texts[newGameLabel], german.str_panelMainMenu_buttonNewGame);
            const germanMenu = await screen(page);
            // The New Game button's label is drawn anew.
            let changed = 0, total = 0;
            for (let dx = -300; dx <= 300; dx += 6) {
                for (let dy = -40; dy <= 40; dy += 6) {
                    const a = englishMenu.mean(at.menuNewGame[0] + dx, at.menuNewGame[1] + dy, 2);
                    const b = germanMenu.mean(at.menuNewGame[0] + dx, at.menuNewGame[1] + dy, 2);
                    if (Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 60) ++changed;
                    ++total;
                }
            }
            assert.ok(changed > total * 0.02, `the label on the screen changed (${changed} of ${total} points)`);
        } finally {
            await context.close();
        }
    }
    {
        const { context, page } = await phoneWithGame('?seed=1&lang=German');
        try {
            const s = await state(page);
            assert.equal(s.prefs.language, 'DE');
            assert.equal(s.texts[newGameLabel], german.str_panelMainMenu_buttonNewGame);
        } finally {
            await context.close();
        }
    }
});

test('leaving the page saves the game: the next visit offers Load and restores it cell for cell', async () => {
    const ways = [
        { leave: 'navigating away', go: async ({ page }) => { await page.goto('about:blank'); return page; } },
        { leave: 'closing the tab', go: async ({ context, page }) => { await page.close(); return context.newPage(); } },
        {
            // A player's browser closes its tabs (each page is hidden and left: `visibilitychange`,
            // `pagehide`), then itself, its storage on disk. Closing a persistent context at once
            // is DevTools' Browser.close, which may end the tabs before those steps run: in about one
            // run in six the page heard neither event (it then has only the game of its last
            // landing, the next case). So the pages are closed first, as the player's browser does.
            leave: 'closing the browser',
            persistent: true,
            go: async (phone) => {
                for (const page of phone.context.pages()) await page.close();
                await phone.context.close();
                phone.context = await persistentPhone(phone.profile);
                return phone.context.pages()[0] || phone.context.newPage();
            },
        },
        {
            // A page that dies without hearing any event (its process crashed, or killed with a
            // hidden tab by a phone short of memory): the storage has the game of its last landing,
            // whole; the figure that was falling since is the only thing that is not there.
            leave: 'the page dying without a word',
            lastLanding: true,
            go: async ({ context, page }) => {
                const crashed = new Promise((resolve) => page.once('crash', resolve));
                const devtools = await context.newCDPSession(page);
                devtools.send('Page.crash').catch(() => {});
                await crashed;
                return context.newPage();
            },
        },
    ];
    // The landed blocks of a field (what a figure falling since the last landing leaves out).
    const landed = (rows) => rows.map((row) => row.map((code) => (code >= 11 ? code : 0)));
    const falling = (rows) => rows.flat().filter((code) => code >= 1 && code <= 9).length;
    for (const { leave, persistent, lastLanding, go } of ways) {
        const phone = {};
        if (persistent) {
            phone.profile = mkdtempSync(join(tmpdir(), 'stackfall-profile-'));
            phone.context = await persistentPhone(phone.profile);
        } else {
            phone.context = await newPhone(served.browser);
        }
        try {
            phone.page = await openGame(phone.context, served.url, '?seed=1');
            await script(phone.page, 'call MainMenu.Button_NewGame\nframes 200\nkey DownArrow down\nframes 45\n' +
                'key DownArrow up\nframes 100\nset timeMoveDelay 1000\nset timer 0');
            const before = await field(phone.page);
            const score = (await state(phone.page)).score;
            assert.ok(before.flat().some((code) => code >= 11), 'blocks have landed');
            const next = await openGame(phone.context, served.url, '?seed=2', await go(phone));
            const menu = await state(next);
            assert.ok(menu.shown.includes('GO_panelMainMenu_buttonLoadGame'), `${leave}: Load is offered (${menu.shown})`);
            await tap(await touchscreen(next), at.menuLoad);
            await waitState(next, (s) => s.isGame, `${leave}: the loaded game`);
            const loaded = await field(next);
            if (lastLanding) {
                assert.deepEqual(landed(loaded), landed(before), `${leave}: the landed blocks come back cell for cell`);
                assert.equal(falling(loaded), 4, `${leave}: with a whole figure falling`);
            } else {
                assert.deepEqual(loaded, before, `${leave}: the field comes back cell for cell`);
            }
            assert.equal((await state(next)).score, score, leave);
        } finally {
            await phone.context.close();
            if (phone.profile) rmSync(phone.profile, { recursive: true, force: true });
        }
    }
});

test('a damaged preference store does not stop the game, is kept aside, and the player is told in their language', async () => {
    const { context, page } = await phoneWithGame('?seed=1&lang=German');
    try {
        // The last is nested deeper than the game writes: it stopped every reload with the stack overflowed.
        const damaged = ['{"bestResult": 1200, "lang', '\u0000\u00ff not a store at all',
            `{"bestResult": {"type": "int", "value": 1}, "deep": ${'['.repeat(100000)}${']'.repeat(100000)}}`];
        for (let i = 0; i < damaged.length; ++i) {
            await page.evaluate((text) => localStorage.setItem('stackfall.preferences', text), damaged[i]);
            await page.reload();
            await waitReady(page);
            const s = await state(page);
            assert.ok(s.shown.includes('GO_panelMainMenu'), `the menu shows after damage ${i + 1}`);
            const kept = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
            for (let j = 0; j <= i; ++j) assert.ok(kept[`stackfall.preferences.damaged-${j + 1}`] === damaged[j], `copy ${j + 1}`);
            assert.doesNotThrow(() => JSON.parse(kept['stackfall.preferences']), 'a fresh store is written');
            assert.deepEqual(s.notice, { icon: 'notice_warning', text: german.str_notice_settingsDamaged }, 'said on screen');
        }
    } finally {
        await context.close();
    }
});

test('an entry the game cannot read (a number past any range) is skipped and kept as it was; the rest of the store loads', async () => {
    const { context, page } = await phoneWithGame('?seed=1');
    try {
        await page.evaluate((text) => localStorage.setItem('stackfall.preferences', text),
            '{"bestResult": {"type": "int", "value": 1500}, "x": {"type": "float", "value": 1e400}}');
        await page.reload();
        await waitReady(page);
        const s = await state(page);
        assert.ok(s.shown.includes('GO_panelMainMenu'), 'the menu shows');
        assert.equal(s.notice, null, 'nothing to tell the player: the rest is kept');
        const kept = await page.evaluate(() => Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)]));
        assert.deepEqual(kept.map(([k]) => k), ['stackfall.preferences'], 'no copy aside');
        assert.match(kept[0][1], /"bestResult": ?\{"type": ?"int", ?"value": ?1500\}/);
        assert.match(kept[0][1], /"x": ?\{"type": "float", "value": 1e400\}/, 'the entry as it was');
    } finally {
        await context.close();
    }
});

test('a link opens in a new tab; one the browser does not open (a blocked pop-up) is said on screen', async () => {
    const { context, page } = await phoneWithGame();
    try {
        const opened = context.waitForEvent('page');
        let [s] = await script(page, 'call MainMenu.Button_About\ncall About.Button_PrivacyPolicy\nframes 1\nprint state');
        const tab = await opened;
        assert.equal(await tab.evaluate(() => window.opener), null, 'the new tab cannot reach the game');
        await tab.close();
        assert.equal(s.notice, null);
        // What window.open answers when the browser blocks the new tab.
        await page.evaluate(() => { window.open = () => null; });
        [s] = await script(page, 'call About.Button_RateTheGame\nframes 1\nprint state');
        assert.deepEqual(s.openedUrls, ['https://stackfall.example/privacy', 'market://details?id=io.stackfall.game']);
        assert.deepEqual(s.notice, { icon: 'notice_warning', text: english.str_notice_linkNotOpened });
    } finally {
        await context.close();
    }
});

// One raw answer of the server: status, headers and the body as sent (not decoded).
function rawGet(url, headers = {}) {
    return new Promise((resolvePromise, reject) => {
        http.get(url, { headers }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolvePromise({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
        }).on('error', reject);
    });
}

test('the site is sent compressed as the browser accepts it: brotli, gzip or as it is, each with its own ETag', async () => {
    const decode = { br: brotliDecompressSync, gzip: gunzipSync, none: (body) => body };
    const cases = [
        { accept: 'gzip, deflate, br, zstd', coding: 'br' },
        { accept: 'gzip, deflate', coding: 'gzip' },
        { accept: 'br;q=0, gzip;q=0.5', coding: 'gzip' },
        { accept: 'identity', coding: 'none' },
        { accept: undefined, coding: 'none' },
    ];
    for (const [file, type] of [['', 'text/html'], ['stackfall.js', 'text/javascript'], ['stackfall.wasm', 'application/wasm'],
        ['sw.js', 'text/javascript'], ['manifest.webmanifest', 'application/manifest+json']]) {
        const original = readFileSync(join(siteDir, file || 'index.html'));
        const tags = new Set();
        for (const { accept, coding } of cases) {
            const what = `${file || '/'} for Accept-Encoding ${accept}`;
            const answer = await rawGet(served.url + file, accept === undefined ? {} : { 'Accept-Encoding': accept });
            assert.equal(answer.status, 200, what);
            assert.equal(answer.headers['content-encoding'] || 'none', coding, what);
            assert.equal(answer.headers['content-type'].split(';')[0], type, what);
            assert.equal(answer.headers.vary, 'Accept-Encoding', what);
            assert.equal(Number(answer.headers['content-length']), answer.body.length, what);
            assert.ok(decode[coding](answer.body).equals(original), `${what}: the file itself`);
            if (coding !== 'none') assert.ok(answer.body.length < original.length * 0.8, `${what}: smaller`);
            tags.add(`${coding} ${answer.headers.etag}`);
            const again = await rawGet(served.url + file, { ...(accept === undefined ? {} : { 'Accept-Encoding': accept }), 'If-None-Match': answer.headers.etag });
            assert.equal(again.status, 304, `${what}: unchanged`);
        }
        assert.equal(new Set([...tags].map((tag) => tag.split(' ')[1])).size, 3, `${file || '/'}: an ETag for each encoding`);
    }
    // Files compressed already are sent as they are.
    for (const file of ['stackfall-sans.woff2', 'icon-64.png']) {
        const answer = await rawGet(served.url + file, { 'Accept-Encoding': 'gzip, deflate, br' });
        assert.equal(answer.headers['content-encoding'], undefined, file);
        assert.ok(answer.body.equals(readFileSync(join(siteDir, file))), file);
    }
    // The browser takes the brotli copies, plays them, and its service worker keeps them for
    // offline starts, decoded.
    const context = await newPhone(served.browser);
    try {
        const page = await context.newPage();
        const answers = [];
        page.on('response', (response) => answers.push(response.allHeaders().then((headers) =>
            [new URL(response.url()).pathname.slice(1) || 'index.html', headers['content-encoding']])));
        await openGame(context, served.url, '?seed=1', page);
        const codings = Object.fromEntries(await Promise.all(answers));
        for (const file of ['index.html', 'stackfall.js', 'stackfall.wasm']) assert.equal(codings[file], 'br', file);
        await waitOffline(page);
        await context.setOffline(true);
        await page.reload();
        await waitReady(page);
        const kept = await page.evaluate(async () => (await fetch('stackfall.wasm')).arrayBuffer().then((b) => b.byteLength));
        assert.equal(kept, readFileSync(join(siteDir, 'stackfall.wasm')).length);
    } finally {
        await context.setOffline(false);
        await context.close();
    }
});

// The service worker of the page has its build's files cached and controls the page.
async function waitOffline(page) {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

test('after the first visit the page starts offline', async () => {
    const { context, page } = await phoneWithGame();
    try {
        await waitOffline(page);
        await context.setOffline(true);
        const response = await page.reload();
        await waitReady(page);
        assert.equal(response.fromServiceWorker(), true);
        assert.ok((await state(page)).shown.includes('GO_panelMainMenu'));
    } finally {
        await context.setOffline(false);
        await context.close();
    }
});

// The site served as a plain static host serves it: Python's own http.server, whose only validator
// is Last-Modified in whole seconds (HTTP/1.0: no ETag, no compression).
function serveStatic(dir) {
    return new Promise((resolvePromise, reject) => {
        const child = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', dir, '0'],
            { stdio: ['ignore', 'pipe', 'ignore'] });
        let out = '';
        child.on('error', reject);
        child.on('exit', (code) => reject(new Error(`http.server ended (${code}) before it listened`)));
        child.stdout.on('data', (chunk) => {
            out += chunk;
            const found = out.match(/port (\d+)/);
            if (found) resolvePromise({ url: `http://127.0.0.1:${found[1]}/`, stop: () => child.kill() });
        });
    });
}

test('a new build replaces the old one at the next start, never mixed with it, whatever validators the server has', async () => {
    // The new build is written within the second the browser last saw the old one (every file keeps
    // its time): a server that validates by whole seconds answers "not modified" for all of it.
    for (const [server, start] of [['tools/web_serve.py', serve], ['a static host of whole-second validators', serveStatic]]) {
        const copy = siteCopy();
        const site = await start(copy.dir);
        const context = await newPhone(served.browser);
        try {
            const page = await openGame(context, site.url);
            const oldBuild = await page.evaluate(() => document.querySelector('meta[name=stackfall-build]').content);
            await waitOffline(page);
            const { mtime } = statSync(join(copy.dir, 'sw.js'));
            appendFileSync(join(copy.dir, 'stackfall.js'), '\n// another build\n');
            const newBuild = stampSite(copy.dir);
            for (const file of readdirSync(copy.dir)) utimesSync(join(copy.dir, file), mtime, mtime);
            assert.notEqual(newBuild, oldBuild);
            // The load after the change still plays the old build, whole; once its game runs it looks
            // once for a newer one, which is cached whole and takes over; the next load plays it, whole.
            const loads = [];
            for (const expected of [oldBuild, newBuild]) {
                await page.reload();
                await waitReady(page);
                const seen = await page.evaluate(async () => ({
                    build: document.querySelector('meta[name=stackfall-build]').content,
                    script: await (await fetch('stackfall.js')).text(),
                    scripts: [...document.scripts].map((s) => s.getAttribute('src')).filter(Boolean),
                }));
                loads.push(seen.build);
                assert.equal(seen.build, expected, `${server}: load ${loads.length} after the change`);
                assert.equal(seen.script.includes('// another build'), seen.build === newBuild, `${server}: load ${loads.length}: one build`);
                assert.deepEqual(seen.scripts, [`stackfall.js?build=${seen.build}`], server);
                if (expected === oldBuild) {
                    await page.evaluate((name) => new Promise((resolve, reject) => {
                        const started = Date.now();
                        const look = () => caches.keys().then((names) => {
                            if (names.join() === name) return resolve();
                            if (Date.now() - started > 60000) return reject(new Error(`caches: ${names.join()}`));
                            setTimeout(look, 50);
                        });
                        look();
                    }), `stackfall-${newBuild}`);
                }
            }
            // A file asked for with the old build is refused now, not taken from the new one.
            assert.equal(await page.evaluate((old) => fetch(`stackfall.wasm?build=${old}`).then(() => 'served', () => 'refused'), oldBuild),
                'refused', server);
            await waitOffline(page);
            assert.deepEqual(await page.evaluate(() => caches.keys()), [`stackfall-${newBuild}`], `${server}: the old cache is gone`);
        } finally {
            await context.close();
            site.stop();
            copy.remove();
        }
    }
});

test('a service worker that finds a file of another build on the server keeps nothing: no start runs on two builds', async () => {
    // The site changes under the worker's install: stackfall.js is no longer the one its build names.
    const copy = siteCopy();
    for (const ext of ['.br', '.gz']) rmSync(join(copy.dir, 'stackfall.js' + ext), { force: true });
    appendFileSync(join(copy.dir, 'stackfall.js'), '\n// another build\n');
    const site = await serve(copy.dir);
    const context = await newPhone(served.browser);
    try {
        await context.addInitScript(() => {
            const register = ServiceWorkerContainer.prototype.register;
            window.workerStates = [];
            ServiceWorkerContainer.prototype.register = function (...args) {
                return register.apply(this, args).then((registration) => {
                    const worker = registration.installing;
                    if (worker) worker.addEventListener('statechange', () => window.workerStates.push(worker.state));
                    return registration;
                });
            };
        });
        const page = await openGame(context, site.url);
        await page.waitForFunction(() => ['redundant', 'activated'].some((state) => window.workerStates.includes(state)),
            null, { timeout: 60000 });
        assert.deepEqual(await page.evaluate(() => window.workerStates), ['redundant'], 'the install failed');
        assert.deepEqual(await page.evaluate(() => caches.keys()), [], 'nothing is kept');
        assert.ok((await state(page)).shown.includes('GO_panelMainMenu'), 'the game plays from the network');
    } finally {
        await context.close();
        site.stop();
        copy.remove();
    }
});

test('the same seed plays the same game in the browser as in the native build', async () => {
    // The script runs at the end of the browser's first frame, before a second: the menu's frames
    // draw random numbers too (the title's letters), so both runs must start from the same frame.
    // Sound and music are on, as at a first start: the clicks draw their clips at random, and a
    // clip still playing is answered in game time in both.
    // Both lay the canvas out as the phone's page does, where the turn-right button stands.
    const lines = sameSeedLines(extra, at);
    const text = lines.join('\n') + '\n';
    const dir = mkdtempSync(join(tmpdir(), 'stackfall-seed-'));
    const context = await newPhone(served.browser);
    try {
        writeFileSync(join(dir, 'same.txt'), 'frames 1\n' + text);   // the browser's first frame
        const native = execFileSync(nativeGame, ['--headless', '--seed', '1', '--script', join(dir, 'same.txt')], { encoding: 'utf8' })
            .split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line));
        await context.addInitScript((script) => {
            new MutationObserver((records, observer) => {
                if (document.body.dataset.stackfall !== 'ready' || !window.stackfall) return;
                observer.disconnect();
                window.sameSeed = { frames: window.stackfall.frames, out: window.stackfall.script(script) };
            }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-stackfall'] });
        }, text);
        const page = await context.newPage();
        await page.goto(served.url + '?seed=1');
        await page.waitForFunction(() => window.sameSeed);
        const { frames, out } = await page.evaluate(() => window.sameSeed);
        assert.equal(frames, 1, 'the script ran after the first frame');
        const web = out.split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line));
        assert.ok(native[0].field.flat().some((code) => code >= 11), 'the script lands blocks');
        assert.deepEqual(web, native);
    } finally {
        await context.close();
        rmSync(dir, { recursive: true, force: true });
    }
});

test('a game recorded in the browser (?record) plays again natively to the same end', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'stackfall-replay-'));
    const { context, page, touch } = await phoneWithGame('?seed=9&record');
    try {
        await tap(touch, at.menuNewGame);
        await waitState(page, (s) => s.isGame, 'a game');
        for (const button of [at.moveLeft, at.moveLeft, at.turnRight, at.moveRight]) {
            await tap(touch, button);
            await waitFrames(page, 3);
        }
        await touch.down(1, ...at.fastFall);
        await waitFrames(page, 40);
        await touch.up(1);
        // A script's frames go into the record as they ran, what its other lines changed as the
        // game's position.
        await script(page, 'set score 77\nframes 300');
        await waitFrames(page, 10);
        const replay = await page.evaluate(() => window.stackfall.replay());
        assert.match(replay, /^#@ seed 9$/m);
        assert.match(replay, /^#@ position \{"score":77\}\nframes \d+$/m);
        assert.doesNotMatch(replay, /^set /m);
        assert.match(replay, /^pointer down /m, 'the taps are recorded');
        writeFileSync(join(dir, 'game.replay'), replay);
        const out = execFileSync(nativeGame, ['--replay', join(dir, 'game.replay'), '--headless'], { encoding: 'utf8' });
        const ended = out.split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line)).find((o) => o.field);
        assert.ok(ended.field.flat().some((code) => code >= 11), 'blocks landed in the replayed game');
    } finally {
        await context.close();
        rmSync(dir, { recursive: true, force: true });
    }
});
