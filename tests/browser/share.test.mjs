// A finished game shared as a link: the share icon on the game-over screen hands the page's link
// of the game to the share sheet; opened in another browser, the link plays that game from its
// start at its own pace to the same end, without touching that browser's own settings or saved
// game, and a tap leaves it for the player's own game. A link that holds no game is refused on
// screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
    servedBrowser, newPhone, openGame, waitReady, state, field, touchscreen, waitFrames, waitState, phone,
    canvasHeightFor, canvasNow, screen, litCells,
} from './helpers.mjs';

const extra = canvasHeightFor(phone.viewport) - 1920;
const middle = (x, y) => [x, y + extra / 2], foot = (x, y) => [x, y + extra];
const at = {
    menuNewGame: middle(540, 884), share: middle(982, 286), elsewhere: middle(540, 1000),
    moveLeft: foot(112, 1762), fastFall: foot(312, 1762), turnRight: foot(968, 1762),
};
const shows = (s, panel) => s.shown.includes(panel);

const served = servedBrowser();

// What the page keeps in its storage, entry by entry.
const stored = (page) => page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));

test('a game over shares its game as a link that a fresh browser watches to the same end, its own settings untouched', async () => {
    const sharer = await newPhone(served.browser);
    // The viewer's phone is another shape: the watched game keeps the canvas it was played on.
    const viewer = await newPhone(served.browser, { viewport: { width: 390, height: 844 } });
    const viewerAt = (x, y) => [x, y + (canvasHeightFor({ width: 390, height: 844 }) - 1920) / 2];
    try {
        // The share sheet, as a phone's browser offers it.
        await sharer.addInitScript(() => {
            window.shared = [];
            navigator.share = (data) => {
                window.shared.push(data);
                return Promise.resolve();
            };
        });
        const page = await openGame(sharer, served.url, '?seed=5');
        const touch = await touchscreen(page);
        await touch.tap(...at.menuNewGame);
        await waitState(page, (s) => s.isGame, 'a game');
        for (const button of [at.moveLeft, at.turnRight, at.moveLeft]) {
            await touch.tap(...button);
            await waitFrames(page, 3);
        }
        await touch.down(1, ...at.fastFall);
        await waitState(page, (s) => shows(s, 'GO_panelGameOver'), 'the game over');
        await touch.up(1);
        const over = { field: await field(page), score: (await state(page)).score, canvas: await canvasNow(page) };

        await touch.tap(...at.share);
        await page.waitForFunction(() => window.shared.length > 0);
        const [{ text: link }] = await page.evaluate(() => window.shared);
        assert.ok(link.startsWith(served.url + '#watch=U0YB'), link);
        assert.match(link, /#watch=[A-Za-z0-9_-]+$/, 'the game rides in the fragment, URL-safe');
        await waitFrames(page, 3);
        assert.ok(shows(await state(page), 'GO_panelGameOver'), 'the tap on the icon does not return to the menu');
        await touch.tap(...at.elsewhere);
        await waitState(page, (s) => shows(s, 'GO_panelMainMenu'), 'the menu after a tap beside the icon');

        // The viewer has a game of their own, saved, in another language.
        const own = await openGame(viewer, served.url, '?lang=German&seed=8');
        const ownTouch = await touchscreen(own);
        await ownTouch.tap(...viewerAt(540, 884));
        await waitState(own, (s) => s.isGame, 'the viewer\'s own game');
        await waitFrames(own, 40);
        // Left (the page saves the game as it goes), its storage read from another file of the site.
        await own.goto(served.url + 'manifest.webmanifest');
        const before = await stored(own);
        assert.match(before, /field_/, 'the viewer has a saved game');

        await own.goto(link);
        await waitReady(own);
        assert.equal(new URL(own.url()).hash, '', 'the link leaves the address once read');
        const watching = await state(own);
        assert.ok(!shows(watching, 'GO_panelGameOver'), 'the game is watched from its start');
        const ended = await waitState(own, (s) => shows(s, 'GO_panelGameOver'), 'the watched game\'s end');
        assert.deepEqual(await field(own), over.field, 'the watched game ends on the same field');
        assert.equal(ended.score, over.score);
        assert.equal(await stored(own), before, 'watching wrote nothing of the viewer\'s settings or saved game');
        assert.deepEqual(await canvasNow(own), over.canvas, 'the game is laid out as it was played');
        const lit = litCells(await screen(own));
        for (let row = 7; row <= 17; ++row) {  // the skull's rows, between the heading and the prompt
            assert.deepEqual(lit[row], over.field[row].map((code) => (code === 0 ? 0 : 1)), `row ${row} on the viewer's screen`);
        }

        // A tap leaves the watched game for the viewer's own, as they left it.
        const leaving = own.waitForNavigation();
        await (await touchscreen(own)).tap(...viewerAt(540, 1000));
        await leaving;
        await waitReady(own);
        const back = await state(own);
        assert.ok(shows(back, 'GO_panelMainMenu') && shows(back, 'GO_panelMainMenu_buttonLoadGame'),
            'the viewer\'s menu offers their own saved game');
        assert.equal(back.prefs.language, 'DE');
    } finally {
        await sharer.close();
        await viewer.close();
    }
});

test('a link that holds no game is refused on screen and the page plays the player\'s own game', async () => {
    const context = await newPhone(served.browser);
    try {
        for (const fragment of ['#watch=U0YBnotagame', '#watch=', '#watch=U0YB' + 'A'.repeat(5000)]) {
            const page = await context.newPage();
            const said = [];
            page.on('console', (message) => said.push(message.text()));
            await page.goto(served.url + fragment);
            await waitReady(page);
            const s = await waitState(page, (st) => st.notice !== null, 'the notice');
            assert.ok(shows(s, 'GO_panelMainMenu'), fragment);
            assert.equal(s.notice.icon, 'notice_warning');
            assert.match(s.notice.text, /no game/, fragment);
            assert.ok(said.some((line) => line.includes('the link holds no game')), said.join('\n'));
            assert.equal(new URL(page.url()).hash, '');
            await page.close();
        }
    } finally {
        await context.close();
    }
});
