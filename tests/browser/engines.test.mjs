// The browser game in the engines players have besides Chromium: WebKit (every browser on an
// iPhone; WebKitGTK here) and Firefox. In each: the page starts and fills a phone-shaped window, a
// game is played by touch (by the mouse where the driver has no touch; two fingers at once where it
// has), the sound starts at the first tap, a saved game survives closing and reopening, the page starts offline after a first
// visit, and the same seed plays the same game as the native build. (Chromium's own, fuller suite is
// game.test.mjs.)
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { nativeGame, sameSeedLines, serve, siteCopy, decodePng, screenOf, litCells, figureCells, shape } from './helpers.mjs';
import { engineNames, startEngine, stopSurroundings, gameTab } from './engines.mjs';

// Canvas pixels of what the tests touch, on a canvas `extra` pixels higher than 9:16 (1080 × 1920): the
// menus, the screens and the header keep to the middle (half the extra height), the controls to the
// foot (all of it). Set from the game's own canvas each time a test opens the game.
function places(extra) {
    const middle = (x, y) => [x, y + extra / 2], foot = (x, y) => [x, y + extra];
    return {
        menuLoad: middle(540, 712), menuNewGame: middle(540, 884), menuOptions: middle(540, 1056),
        optionsControls: middle(540, 926), screenBack: middle(540, 1672), floatingJoystick: middle(540, 1050),
        pause: middle(982, 286), joystickBand: foot(300, 1760), moveLeft: foot(112, 1762), fastFall: foot(312, 1762),
        moveRight: foot(512, 1762), turnRight: foot(968, 1762),
        title: middle(540, 300),   // the title: a tap there does nothing but wake the sound
    };
}
let extra = 0;
let at = places(extra);

async function screen(game) {
    const image = decodePng(await game.tab.screenshot());
    const box = await game.canvasBox();
    const canvas = (await game.script('print canvas'))[0].canvas;
    return screenOf(image, box, box.viewport, canvas);
}

// The screen shows a block in exactly the cells the field holds one in (the game draws with WebGL).
async function assertScreenShowsField(game, what) {
    const rows = await game.field();
    assert.deepEqual(litCells(await screen(game)), rows.map((row) => row.map((code) => (code === 0 ? 0 : 1))),
        `${what}: the blocks on the screen are not those of the field`);
}

after(() => stopSurroundings(), { timeout: 30000 });

for (const engine of engineNames) {
    describe(engine, () => {
        let server;
        let browser;
        // Starting or ending a browser that hangs fails the run in a minute.
        before(async () => {
            server = await serve();
            browser = await startEngine(engine);
        }, { timeout: 60000 });
        after(async () => {
            await browser?.close();
            server?.stop();
        }, { timeout: 60000 });

        async function openGame(query = '?seed=1') {
            const game = gameTab(await browser.open(server.url + query));
            await game.waitReady();
            extra = (await game.script('print canvas'))[0].canvas.height - 1920;
            at = places(extra);
            return game;
        }

        test('the page starts and fills a phone-shaped window, in its own font', async () => {
            const game = await openGame();
            const look = await game.tab.evaluate(() => {
                window.scrollTo(0, 500);
                const box = document.getElementById('game').getBoundingClientRect();
                return {
                    window: [innerWidth, innerHeight],
                    canvas: [box.left, box.top, box.width, box.height],
                    scrolled: window.scrollY + document.scrollingElement.scrollTop,
                    fonts: [document.fonts.check('20px "Stackfall Sans"'), document.fonts.check('bold 20px "Stackfall Sans"')],
                    webgl: !!document.createElement('canvas').getContext('webgl'),
                    mark: document.body.dataset.stackfall,
                    message: document.getElementById('message').hidden ? null : document.getElementById('message').textContent,
                };
            });
            const [width, height] = look.window;
            assert.ok(height > width * 1.7, `a phone's shape (${width} × ${height})`);
            // The whole window, as a phone's screen from 9 : 16 to 9 : 21 is filled.
            assert.ok(height <= (width * 21) / 9, `no taller than 9 : 21 (${width} × ${height})`);
            assert.deepEqual(look.canvas.map((v) => Math.round(v)), [0, 0, width, height],
                `the canvas fills the window (the page marked ${look.mark}, its message: ${look.message})`);
            assert.equal(extra, Math.min(2520, Math.max(1920, Math.round((1080 * height) / width))) - 1920,
                'the game lays its canvas out for the window\'s shape');
            assert.equal(look.scrolled, 0);
            assert.deepEqual(look.fonts, [true, true], 'the texts are drawn in our font');
            // The menu is drawn: the New Game button is lighter than the background around it. (WebKitGTK
            // shows the first frame a moment after it is drawn: a screenshot at once was seen blank.)
            await game.waitFrames(3);
            const shot = await screen(game);
            const button = shot.mean(...at.menuNewGame, 40);
            const beside = shot.mean(40, at.menuNewGame[1], 40);
            assert.ok(button[1] + button[2] > beside[1] + beside[2] + 100, `the menu is on the screen (${button} vs ${beside})`);
        });

        test(`a game is played by ${engine === 'webkit' ? 'the mouse (its driver has no touch)' : 'touch'}: New Game, moves and turns`, async () => {
            const game = await openGame();
            await game.script('set nextFigureNumber 6');   // the T first
            await game.tap(...at.menuNewGame);
            await game.waitState((s) => s.isGame && !s.isPause, 'a game in play');
            await game.script('set timeMoveDelay 1000\nset timer 0');   // only the taps move the figure
            await assertScreenShowsField(game, 'the start');
            for (const { button, dx } of [{ button: 'moveLeft', dx: -1 }, { button: 'moveRight', dx: 1 }, { button: 'turnRight', dx: null }]) {
                const before = figureCells(await game.field());
                await game.tap(...at[button]);
                const cells = figureCells(await game.waitField((rows) => figureCells(rows).join() !== before.join(), `${button} to act`));
                assert.equal(cells.length, 4, button);
                if (dx === null) assert.notEqual(shape(cells), shape(before), `${button} turns the figure`);
                else assert.deepEqual(cells.map(([x, y]) => [x - dx, y]), before, `${button} moves the figure by ${dx}`);
                await assertScreenShowsField(game, button);
            }
            // Held, the fast-fall button brings the figure down.
            const top = Math.min(...figureCells(await game.field()).map((c) => c[1]));
            await game.down(0, ...at.fastFall);
            await game.waitField((rows) => Math.min(...figureCells(rows).map((c) => c[1])) >= top + 2, 'the fast fall');
            await game.up(0);
        });

        test('two fingers at once: a floating joystick steers while another finger taps pause',
            { skip: engine === 'webkit' && 'WebKitGTK\'s driver has no touch, only one mouse' }, async () => {
                const game = await openGame();
                for (const [point, what] of [[at.menuOptions, 'the options'], [at.optionsControls, 'the controls page']]) {
                    const before = JSON.stringify((await game.state()).shown);
                    await game.tap(...point);
                    await game.waitState((st) => JSON.stringify(st.shown) !== before, what);
                }
                await game.tap(...at.floatingJoystick);
                await game.waitState((st) => st.prefs.control === 4, 'the floating joystick chosen');
                for (let i = 0; i < 3 && !(await game.state()).shown.includes('GO_panelMainMenu'); ++i) {
                    const before = JSON.stringify((await game.state()).shown);
                    await game.tap(...at.screenBack);
                    await game.waitState((st) => JSON.stringify(st.shown) !== before, 'Back to act');
                }
                await game.script('set nextFigureNumber 6');
                await game.tap(...at.menuNewGame);
                await game.waitState((st) => st.isGame && !st.isPause, 'a game in play');
                await game.script('set timeMoveDelay 1000\nset timer 0');
                const start = Math.min(...figureCells(await game.field()).map((c) => c[0]));
                const [x, y] = at.joystickBand;
                await game.down(1, x, y);          // the base appears under the thumb
                await game.move(1, x + 90, y);     // and the drag pushes to the right
                await game.waitField((rows) => Math.min(...figureCells(rows).map((c) => c[0])) > start, 'a move to the right');
                await game.tap(...at.pause, 2);    // a second finger, the first still down
                const paused = await game.waitState((st) => st.isPause && st.shown.includes('GO_panelMainMenu'), 'the pause');
                await game.up(1);
                assert.equal(paused.joysticks.joystick.kind, 'floating');
            });

        test('the sound starts at the first tap, through the audio worklet or, without one, a ScriptProcessorNode', async () => {
            // A browser without audio worklets (Safari before 14.1): the worklet is looked for at the
            // first tap, so taking it away before then is that browser.
            for (const { path, prepare } of [
                { path: 'worklet', prepare: () => {} },
                { path: 'processor', prepare: () => { delete window.AudioWorkletNode; } },
            ]) {
                const game = await openGame();
                await game.tab.evaluate(prepare);
                assert.equal((await game.tab.evaluate(() => window.stackfall.audio)).state, 'none', `${path}: no sound before a tap`);
                await game.tap(...at.title);
                const audio = await game.waitFor(() => {
                    const a = window.stackfall.audio;
                    return a.state === 'running' && a.rendered > 0 ? a : null;
                }, null, 15000, `the sound to run (${path})`);
                assert.equal(audio.path, path);
                // It keeps asking for the mixer's blocks (a tenth of a second more).
                await game.waitFor((before) => window.stackfall.audio.rendered > before + 4800, audio.rendered, 15000, `more sound (${path})`);
            }
        });

        test('a saved game survives closing and reopening', async () => {
            // Firefox closes and starts again on its profile; WebKitGTK's automation browser keeps its
            // storage only while it runs, so there the tab is closed and another opened.
            const profile = engine === 'firefox' ? mkdtempSync(join(tmpdir(), 'stackfall-profile-')) : null;
            const own = profile ? await startEngine(engine, { profile }) : null;
            const phone = own || browser;
            try {
                let game = gameTab(await phone.open(server.url + '?seed=1'));
                await game.waitReady();
                await game.script('call MainMenu.Button_NewGame\nframes 200\nkey DownArrow down\nframes 45\n' +
                    'key DownArrow up\nframes 100\nset timeMoveDelay 1000\nset timer 0');
                const before = await game.field();
                const score = (await game.state()).score;
                assert.ok(before.flat().some((code) => code >= 11), 'blocks have landed');
                const tab = profile ? await phone.restart() : await phone.reopenTab();
                game = gameTab(tab);
                await tab.goto(server.url + '?seed=2');
                await game.waitReady();
                assert.ok((await game.state()).shown.includes('GO_panelMainMenu_buttonLoadGame'), 'Load is offered');
                await game.tap(...at.menuLoad);
                await game.waitState((s) => s.isGame, 'the loaded game');
                assert.deepEqual(await game.field(), before, 'the field comes back cell for cell');
                assert.equal((await game.state()).score, score);
            } finally {
                await own?.close();
                if (profile) rmSync(profile, { recursive: true, force: true });
            }
        });

        test('after a first visit the page starts offline', async () => {
            const site = await serve();
            try {
                const game = gameTab(await browser.open(site.url));
                await game.waitReady();
                await game.waitFor(() => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null),
                    null, 30000, 'the service worker to control the page');
                site.stop();   // offline: nothing answers at the site's address any more
                for (let i = 0; await fetch(site.url).then(() => true, () => false); ++i) {
                    assert.ok(i < 100, 'the server stops');
                    await new Promise((resolve) => setTimeout(resolve, 100));
                }
                await game.tab.reload();
                await game.waitReady();
                assert.ok((await game.state()).shown.includes('GO_panelMainMenu'), 'the menu shows offline');
            } finally {
                site.stop();
            }
        });

        test('the same seed plays the same game as the native build', async () => {
            // As in game.test.mjs: the script runs at the end of the page's first frame. WebDriver has
            // no script of its own before the page's, so a copy of the site carries one that runs it.
            // Both lay the canvas out as this window's page does, where the turn-right button stands.
            await openGame();
            const lines = sameSeedLines(extra, at);
            const text = lines.join('\n') + '\n';
            const copy = siteCopy();
            const dir = mkdtempSync(join(tmpdir(), 'stackfall-seed-'));
            let site;
            try {
                writeFileSync(join(dir, 'same.txt'), 'frames 1\n' + text);
                const native = execFileSync(nativeGame, ['--headless', '--seed', '1', '--script', join(dir, 'same.txt')], { encoding: 'utf8' })
                    .split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line));
                writeFileSync(join(copy.dir, 'same-seed.js'), `(function () {
                    var text = ${JSON.stringify(text)};
                    new MutationObserver(function (records, observer) {
                        if (document.body.dataset.stackfall !== 'ready' || !window.stackfall) return;
                        observer.disconnect();
                        window.sameSeed = { frames: window.stackfall.frames, out: window.stackfall.script(text) };
                    }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-stackfall'] });
                })();\n`);
                const index = join(copy.dir, 'index.html');
                writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<script src="same-seed.js"></script>'));
                // The page as changed, not its compressed copies as built.
                for (const coded of ['index.html.br', 'index.html.gz']) rmSync(join(copy.dir, coded), { force: true });
                site = await serve(copy.dir);
                const game = gameTab(await browser.open(site.url + '?seed=1'));
                const { frames, out } = await game.waitFor(() => window.sameSeed || null, null, 60000, 'the script');
                assert.equal(frames, 1, 'the script ran after the first frame');
                const web = out.split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line));
                assert.ok(native[0].field.flat().some((code) => code >= 11), 'the script lands blocks');
                assert.deepEqual(web, native);
            } finally {
                site?.stop();
                copy.remove();
                rmSync(dir, { recursive: true, force: true });
            }
        });
    });
}
