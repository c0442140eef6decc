// The page on phones taller than 9:16 fills the screen: the canvas element is the viewport less the
// safe area, the game lays its canvas out for that shape (no bars), the banner stands at the top
// edge and the on-screen controls at the bottom edge, where a tap reaches them; a phone turned or
// a URL bar gone while playing lays the game out again at once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
    servedBrowser, newPhone, openGame, script, state, touchscreen, waitState, screen, canvasNow, canvasHeightFor,
} from './helpers.mjs';

const served = servedBrowser();

const phones = [
    { name: '412 × 915', viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 },
    { name: '390 × 844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
];

// How far the colour `a` is from `b`, the largest difference of a channel.
const distance = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));

for (const phone of phones) {
    test(`a ${phone.name} phone: the game fills the screen, the banner at the top, the controls at the foot`, async () => {
        const context = await newPhone(served.browser, { viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor });
        try {
            const page = await openGame(context, served.url, '?seed=1');
            const box = await page.locator('#game').boundingBox();
            assert.deepEqual(box, { x: 0, y: 0, ...phone.viewport }, 'the canvas is the whole screen (no safe area here)');
            const canvas = await canvasNow(page);
            assert.equal(canvas.width, 1080);
            assert.ok(Math.abs(canvas.height - canvasHeightFor(phone.viewport)) <= 1,
                `a canvas ${canvas.height} high for ${phone.name}`);
            const backing = await page.evaluate(() => [document.getElementById('game').width, document.getElementById('game').height]);
            const bars = backing[1] - canvas.height * (backing[0] / 1080);
            assert.ok(Math.abs(bars) < 2, `bars of ${bars} pixels above and below together`);

            // The banner's creative at the very top, the page's corners the game's own.
            const shot = await screen(page);
            const bar = [0x09, 0x0c, 0x1e];
            assert.ok(distance(shot.mean(540, 80, 40), bar) > 30, 'the banner at the top edge');

            await script(page, 'call MainMenu.Button_NewGame\nframes 2');
            const touch = await touchscreen(page);
            // The move-left button at the canvas's foot: 70 px of its bottom edge below it, as at 9:16.
            const left = [112, canvas.height - 70 - 88];
            const before = (await state(page)).isPressedLeftKey;
            assert.equal(before, false);
            await touch.down(0, ...left);
            await waitState(page, (s) => s.isPressedLeftKey === true, 'the move-left button held');
            await touch.up(0);
            await waitState(page, (s) => s.isPressedLeftKey === false, 'the move-left button let go');

            // The pause button in the header's corner, which keeps to the middle with the board.
            await touch.tap(982, 286 + (canvas.height - 1920) / 2);
            await waitState(page, (s) => s.isPause === true && s.shown.includes('GO_panelMainMenu'), 'the pause menu');
        } finally {
            await context.close();
        }
    });
}

test('the canvas follows the page while the game runs: a shorter page (a URL bar shown), a phone turned', async () => {
    const context = await newPhone(served.browser, { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 });
    try {
        const page = await openGame(context, served.url, '?seed=1');
        await script(page, 'call MainMenu.Button_NewGame\nframes 2');
        const heightAfter = async (viewport) => {
            const was = (await canvasNow(page)).height;
            await page.setViewportSize(viewport);
            for (let i = 0; i < 200; ++i) {
                const now = (await canvasNow(page)).height;
                if (now !== was) return now;
                await page.waitForTimeout(50);
            }
            throw new Error(`the canvas stayed ${was} high on a page of ${viewport.width} × ${viewport.height}`);
        };
        assert.ok(Math.abs((await heightAfter({ width: 412, height: 860 })) - 2254) <= 1, 'a URL bar shown');
        assert.equal(await heightAfter({ width: 915, height: 412 }), 1920, 'turned: the 9:16 canvas between bars');
        const box = await page.locator('#game').boundingBox();
        assert.ok(Math.abs(box.width - (412 * 9) / 16) < 1 && box.height === 412, `a 9:16 canvas, ${box.width} × ${box.height}`);
        assert.equal((await state(page)).isPause, false, 'the game went on');
    } finally {
        await context.close();
    }
});

// The page keeps its picture between frames and redraws only the part that changed (the title's
// band as it steps and as it starts again, a button pressed): after many such frames the canvas holds, pixel for pixel, what
// a whole redraw of the same scene gives (forced here by the canvas's backing store reset, as a
// resize does).
test('the menu redrawn in parts, frame after frame, is the picture a whole redraw gives', async () => {
    const context = await newPhone(served.browser);
    try {
        const page = await openGame(context, served.url, '?seed=1');
        const paints = () => page.evaluate(() => window.stackfall.paints);
        const first = await paints();
        await script(page, 'pointer down 540 1124');  // New game pressed, not let go
        const partsAfter = (count) => page.waitForFunction((from) => window.stackfall.paints.partial >= from,
            count, { timeout: 20000 });
        await partsAfter(first.partial + 8);
        // The title back at its start, to the right of where it stood (what it covered there goes).
        await script(page, 'call NameGameAnimation.SetToStartPosition');
        await partsAfter((await paints()).partial + 3);
        await script(page, 'set NameGameAnimation.timeAnimaSpeed 100000');  // the title stands still
        // Until a few animation frames have drawn nothing more.
        const settled = async () => {
            for (let last = JSON.stringify(await paints()); ;) {
                await page.waitForTimeout(300);
                const now = JSON.stringify(await paints());
                if (now === last) return JSON.parse(now);
                last = now;
            }
        };
        const parts = await settled();
        const keep = () => page.evaluate(() => {
            const canvas = document.getElementById('game');
            const gl = canvas.getContext('webgl');
            const pixels = new Uint8Array(canvas.width * canvas.height * 4);
            gl.readPixels(0, 0, canvas.width, canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
            window.kept = window.kept || [];
            window.kept.push(pixels);
        });
        await keep();
        await page.evaluate(() => { document.getElementById('game').width = 1; });
        await page.waitForFunction((whole) => window.stackfall.paints.whole > whole, parts.whole, { timeout: 20000 });
        const whole = await settled();
        assert.equal(whole.partial, parts.partial, 'the redraw after the reset was whole');
        await keep();
        const differ = await page.evaluate(() => {
            const [a, b] = window.kept;
            const width = document.getElementById('game').width;
            let count = 0, box = null;
            for (let i = 0; i < a.length; i += 4) {
                if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2] && a[i + 3] === b[i + 3]) continue;
                const x = (i / 4) % width, y = Math.floor(i / 4 / width);
                count++;
                box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
            }
            return { count, box, size: a.length === b.length };
        });
        assert.ok(differ.size, 'the same canvas size');
        assert.deepEqual({ count: differ.count, box: differ.box }, { count: 0, box: null },
            `pixels that the redraws in parts left otherwise than a whole redraw (${parts.partial - first.partial} in parts)`);
    } finally {
        await context.close();
    }
});

// Untouched, the menu asks the browser for no animation frames (each costs the browser a frame of its
// own): the game's frames run on timers, and the title steps on. A key brings the animation frames back.
test('the untouched menu asks for no animation frames while its title steps on; a key brings them back', async () => {
    const context = await newPhone(served.browser);
    try {
        await context.addInitScript(() => {
            const ask = window.requestAnimationFrame.bind(window);
            window.animationFramesAsked = 0;
            window.requestAnimationFrame = (callback) => {
                ++window.animationFramesAsked;
                return ask(callback);
            };
        });
        const page = await openGame(context, served.url, '?seed=1');
        const look = () => page.evaluate(() => ({
            asked: window.animationFramesAsked, steps: window.stackfall.paints.partial, frames: window.stackfall.frames,
        }));
        let asleep = null;
        for (let before = await look(), i = 0; i < 30 && !asleep; ++i) {
            await page.waitForTimeout(1000);
            const now = await look();
            if (now.asked === before.asked) asleep = { before, now };
            before = now;
        }
        assert.ok(asleep, 'the untouched menu went on asking for animation frames');
        assert.ok(asleep.now.frames > asleep.before.frames, `the game's frames ran on (${JSON.stringify(asleep)})`);
        assert.ok(asleep.now.steps > asleep.before.steps, `the title stepped on (${JSON.stringify(asleep)})`);
        await page.keyboard.press('ArrowDown');
        await page.waitForFunction((asked) => window.animationFramesAsked > asked, asleep.now.asked, { polling: 100, timeout: 10000 });
    } finally {
        await context.close();
    }
});
