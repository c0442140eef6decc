// Vibration in the browser: where the page has navigator.vibrate, rows cleared and the game's end
// hand it the game's patterns, the audio page has a Vibration switch whose setting the next visit
// keeps, and switched off nothing vibrates; where the page has none, no switch and no call.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
    servedBrowser, newPhone, openGame, script, state, touchscreen, waitState, phone, canvasHeightFor,
} from './helpers.mjs';

const served = servedBrowser();

// Every navigator.vibrate call of the page, kept in window.vibrations (or the API taken away).
function stubVibration(context, present) {
    return context.addInitScript((has) => {
        if (!has) {
            delete Navigator.prototype.vibrate;
            return;
        }
        window.vibrations = [];
        Object.defineProperty(Navigator.prototype, 'vibrate', {
            configurable: true,
            value(pattern) {
                window.vibrations.push(Array.from(pattern));
                return true;
            },
        });
    }, present);
}
const vibrations = (page) => page.evaluate(() => window.vibrations);

// A new game with `rows` full rows at the bottom, cleared as after a landing.
function clearRows(rows) {
    let lines = 'call MainMenu.Button_NewGame\n';
    for (let y = 20 - rows; y < 20; ++y) for (let x = 0; x < 10; ++x) lines += `set field ${x} ${y} 13\n`;
    return lines + 'call DeleteRows.CheckForDeleteRows\nframes 1\n';
}
const gameOver = 'call GameOver.GameEnd\nframes 1\n';

const extra = canvasHeightFor(phone.viewport) - 1920;
const middle = (x, y) => [x, y + extra / 2];
const at = { options: middle(540, 1056), audio: middle(540, 582), vibration: middle(540, 930) };

test('where the page can vibrate, cleared rows and the game end vibrate by their patterns; the switch stops it, and is kept', async () => {
    const context = await newPhone(served.browser);
    await stubVibration(context, true);
    try {
        const page = await openGame(context, served.url, '?seed=1');
        await script(page, clearRows(2));
        await script(page, gameOver);
        assert.deepEqual(await vibrations(page), [[50, 40, 50], [120, 80, 120, 80, 320]]);

        // The switch, by touch: on the audio page, on by default; a tap turns it off.
        await script(page, 'call GameOver.Button_ReturnToMainMenu\nframes 1');
        const touch = await touchscreen(page);
        await touch.tap(...at.options);
        await touch.tap(...at.audio);
        let s = await waitState(page, (st) => st.shown.includes('GO_panelOptions_Audio'), 'the audio page');
        assert.equal(s.texts.text_panelOptions_panelAudio_vibration, 'Vibration');
        assert.equal(s.images.image_checkmarkVibration.enabled, true);
        await touch.tap(...at.vibration);
        s = await waitState(page, (st) => st.prefs.isVibration === 0, 'the switch turned off');
        assert.equal(s.images.image_checkmarkVibration.enabled, false);

        // Off, and still off at the next visit: nothing vibrates.
        await page.reload();
        await page.waitForFunction(() => document.body.dataset.stackfall === 'ready' && window.stackfall);
        await script(page, clearRows(4) + gameOver);
        assert.deepEqual(await vibrations(page), []);
        assert.equal((await state(page)).prefs.isVibration, 0);
    } finally {
        await context.close();
    }
});

const cannotVibrate = [
    { what: 'a phone\'s browser without the vibration API', options: {}, api: false },
    { what: 'a desktop browser: the API, and no touch screen', options: { isMobile: false, hasTouch: false }, api: true },
];
for (const { what, options, api } of cannotVibrate) test(`${what}: no Vibration switch on the audio page, and nothing is asked`, async () => {
    const context = await newPhone(served.browser, options);
    await stubVibration(context, api);
    try {
        const page = await openGame(context, served.url, '?seed=1');
        await script(page, 'call MainMenu.Button_Options\ncall Options.Button_Audio\nframes 1');
        const s = await state(page);
        assert.ok(s.shown.includes('GO_panelOptions_Audio'));
        assert.equal(s.texts.text_panelOptions_panelAudio_vibration, undefined);
        assert.equal(s.images.image_checkmarkVibration, undefined);
        await script(page, 'call Options.Button_Back\ncall Options.Button_Back\n' + clearRows(4) + gameOver);
        const after = await state(page);
        assert.equal(after.vibration, undefined, 'no pattern where nothing vibrates');
        assert.equal(after.prefs.isVibration, undefined, 'nothing stored');
        if (api) assert.deepEqual(await vibrations(page), []);
    } finally {
        await context.close();
    }
});
