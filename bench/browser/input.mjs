// How soon the browser game shows what a touch or a key did: in play, with the fall stopped, a tap
// on the move-left or move-right button (Chromium's own touch input, Input.dispatchTouchEvent) or a
// press of the left or right arrow key (Input.dispatchKeyEvent), sent at a random moment of the
// frame, and the time until the end of the animation frame whose picture shows the figure moved.
//
//   node bench/browser/input.mjs [--events N] NAME=SITE_DIR...      (bench/browser/run.sh runs it)
//
// In the page (tests/browser/helpers.mjs, inputToPicture), a listener on the window in its capture
// phase (before the game's) notes each touch or key as it arrives: the event's own time stamp (when
// Chromium made it) and the moment it is heard. A requestAnimationFrame callback asked for then runs
// in each animation frame after the game's own (the game asked for its frame in the frame before)
// and reads the field there: the first frame whose field shows the figure moved is the frame that
// drew it, since the game draws in the same callback in which its engine frame runs. Per event: the
// milliseconds from the event's time stamp to the listener ("before"), from the listener to the end
// of that frame's game callback ("after"), their sum, and how many animation frames it took (1: the
// picture of the first frame after the event) and engine frames (1: the first engine frame after it). Figures, not tests: nothing here passes or fails.
import { inputToPicture, launchBrowser, newPhone, openGame, serve, script, state, touchscreen, waitFrames, waitState }
    from '../../tests/browser/helpers.mjs';

const args = process.argv.slice(2);
let events = 40;
const sites = [];
for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--events') events = Number(args[++i]);
    else sites.push(args[i].split('='));
}
if (sites.length === 0 || !(events > 0)) {
    console.error('usage: node bench/browser/input.mjs [--events N] NAME=SITE_DIR...');
    process.exit(2);
}

// The phone's 9:16 places moved to its canvas: the menu keeps to the middle, the controls to the foot.
async function places(page) {
    const canvas = (await script(page, 'print canvas'))[0].canvas;
    const extra = canvas.height - 1920;
    return { newGame: [540, 884 + extra / 2], moveLeft: [112, 1762 + extra], moveRight: [512, 1762 + extra] };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
    const v = [...values].sort((a, b) => a - b);
    return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

async function measureSite(browser, name, dir) {
    const server = await serve(dir);
    const context = await newPhone(browser);
    try {
        const page = await openGame(context, server.url, '?seed=1');
        const touch = await touchscreen(page);
        const session = await context.newCDPSession(page);
        const at = await places(page);
        await script(page, 'set nextFigureNumber 6');
        await touch.tap(...at.newGame);
        await waitState(page, (s) => s.isGame && !s.isPause, 'a game in play');
        const watch = await inputToPicture(page);
        // The fall stopped: only the taps and keys move the figure.
        await script(page, 'set timeMoveDelay 1000\nset timer 0');
        const rafPeriod = await page.evaluate(() => new Promise((resolve) => {
            const times = [];
            function step(t) { times.push(t); if (times.length < 31) requestAnimationFrame(step); else resolve((times[30] - times[0]) / 30); }
            requestAnimationFrame(step);
        }));
        const kinds = ['touch', 'key'];
        const results = [];
        for (let i = 0; i < events * kinds.length; ++i) {
            const kind = kinds[i % kinds.length];
            const left = Math.floor(i / kinds.length) % 2 === 0;
            await waitFrames(page, 2);
            await watch.note();
            await sleep(Math.random() * 40);  // anywhere in the frame
            if (kind === 'touch') {
                await touch.down(0, ...(left ? at.moveLeft : at.moveRight));
            } else {
                const key = left ? 'ArrowLeft' : 'ArrowRight';
                await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key, code: key, windowsVirtualKeyCode: left ? 37 : 39 });
            }
            results.push(await watch.take());
            if (kind === 'touch') {
                await touch.up(0);
            } else {
                const key = left ? 'ArrowLeft' : 'ArrowRight';
                await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code: key, windowsVirtualKeyCode: left ? 37 : 39 });
            }
        }
        const s = await state(page);
        return { name, rafPeriod, results, stillInPlay: s.isGame && !s.isPause };
    } finally {
        await context.close();
        server.stop();
    }
}

const browser = await launchBrowser();
const measured = [];
try {
    for (const [name, dir] of sites) measured.push(await measureSite(browser, name, dir));
} finally {
    await browser.close();
}

const cell = (values) => `${Math.min(...values).toFixed(1)} / ${median(values).toFixed(1)} / ${Math.max(...values).toFixed(1)}`;
console.log(`input to picture, ms (min / median / max), ${events} of each; frames: animation frames from the event to the one that showed it`);
console.log(''.padEnd(22) + 'before listener'.padStart(20) + 'listener to picture'.padStart(24) + 'event to picture'.padStart(22) + '  frames (count)');
for (const { name, rafPeriod, results, stillInPlay } of measured) {
    for (const kind of ['touchstart', 'keydown']) {
        const of = results.filter((r) => r.kind === kind);
        if (of.length === 0) continue;
        const before = of.map((r) => r.heard - r.stamp), after = of.map((r) => r.shown - r.heard);
        const total = of.map((r) => r.shown - r.stamp);
        const frames = {};
        for (const r of of) frames[r.animationFrames] = (frames[r.animationFrames] || 0) + 1;
        const gameFrames = {};
        for (const r of of) gameFrames[r.framesAtShown - r.framesAtEvent] = (gameFrames[r.framesAtShown - r.framesAtEvent] || 0) + 1;
        console.log(`${name} ${kind === 'touchstart' ? 'touch' : 'key'}`.padEnd(22) + cell(before).padStart(20) + cell(after).padStart(24) +
            cell(total).padStart(22) + '  ' + Object.entries(frames).map(([f, n]) => `${f}: ${n}`).join(', ') +
            '; engine frames: ' + Object.entries(gameFrames).map(([f, n]) => `${f}: ${n}`).join(', '));
    }
    console.log(`${name}: an animation frame every ${rafPeriod.toFixed(1)} ms${stillInPlay ? '' : '; the game left play while measured'}`);
}
