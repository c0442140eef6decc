// The browser engines besides Chromium, each from Debian and driven through WebDriver: WebKitGTK
// (its MiniBrowser through WebKitWebDriver, classic WebDriver, by selenium-webdriver) and Firefox ESR
// (WebDriver BiDi, by puppeteer-core). Both run on a virtual display and a sound server of their own
// (Xvfb, a PulseAudio null sink), started here for the run; nothing of theirs reaches the network.
//
// An engine: `const browser = await startEngine(name, { profile })`; `browser.open(url)` gives a tab:
// `evaluate(fn, ...args)`, `waitFor(fn, arg)`, `down/move/up(id, x, y)` and `tap(x, y)` in CSS pixels
// of the page (touch where the driver has it, else the mouse), `screenshot()` (PNG), `reload()`,
// `goto(url)`; `browser.reopenTab()` closes the tab and opens another, `browser.restart()` closes the
// browser and starts it again on the same profile (where the engine keeps one), `browser.close()`.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { WebDriver, Capabilities } from 'selenium-webdriver';
import { HttpClient, Executor } from 'selenium-webdriver/http/index.js';
import { pageMapping } from './helpers.mjs';

export const engineNames = (process.env.STACKFALL_ENGINES ?? 'webkit,firefox').split(',').filter(Boolean);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `check()` resolves truthy (every 50 ms), at most `ms`; resolves to its value.
async function until(check, ms, what) {
    const end = Date.now() + ms;
    for (;;) {
        const value = await check().catch(() => null);
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out after ${ms} ms waiting for ${what}`);
        await sleep(50);
    }
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// A child process that ends with this one: `stop()` ends it and waits for it.
function child(command, args, options = {}) {
    const proc = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'], ...options });
    let errors = '';
    let failed = false;   // it could not be started (not installed)
    proc.on('error', (e) => { failed = true; errors += e.message; });
    proc.stderr?.on('data', (chunk) => { errors = (errors + chunk).slice(-4000); });
    const ended = new Promise((resolve) => proc.on('exit', resolve));
    const kill = () => proc.kill();
    process.on('exit', kill);
    return {
        proc,
        errors: () => errors,
        running: () => !failed && proc.exitCode === null && proc.signalCode === null,
        async stop() {
            process.off('exit', kill);
            if (proc.exitCode === null && proc.signalCode === null) proc.kill();
            await Promise.race([ended, sleep(5000)]);
        },
    };
}

// The virtual display and the sound server the engines share, started once, ended with the tests.
let surroundings = null;
async function startSurroundings() {
    if (surroundings) return surroundings;
    const dir = mkdtempSync(join(tmpdir(), 'stackfall-engines-'));
    // Xvfb tells the display it took through a pipe (-displayfd): no guessing of free numbers.
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1080x1920x24', '-nolisten', 'tcp'],
        { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    process.on('exit', () => xvfb.kill());
    const display = await new Promise((resolve, reject) => {
        let out = '';
        xvfb.on('error', (e) => reject(new Error(`Xvfb did not start (${e.message}); install xvfb`)));
        xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it took a display`)));
        xvfb.stdio[3].on('data', (chunk) => {
            out += chunk;
            if (out.includes('\n')) resolve(':' + out.trim());
        });
    });
    // A sound server whose only output is a null sink, as a machine with a sound card offers one:
    // Firefox's audio context runs only where there is an output device.
    const socket = join(dir, 'pulse-native');
    const pulse = child('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
        '--load=module-null-sink sink_name=stackfall', `--load=module-native-protocol-unix auth-anonymous=1 socket=${socket}`],
    { env: { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, DISPLAY: '' } });
    await until(async () => existsSync(socket) || !pulse.running(), 10000, 'the sound server');
    if (!pulse.running()) throw new Error(`pulseaudio did not start; install pulseaudio\n${pulse.errors()}`);
    const env = { ...process.env, DISPLAY: display, PULSE_SERVER: `unix:${socket}`, XDG_RUNTIME_DIR: dir };
    delete env.WAYLAND_DISPLAY;
    surroundings = {
        env,
        async stop() {
            await pulse.stop();
            xvfb.kill();
            rmSync(dir, { recursive: true, force: true });
            surroundings = null;
        },
    };
    return surroundings;
}

export async function stopSurroundings() {
    await surroundings?.stop();
}

// What the page is doing, for a failure's message: its address and load, whether it is shown, the
// game's mark and frames, the page's own message, the window and the canvas's box.
function describePage(tab) {
    return tab.evaluate(() => {
        const message = document.getElementById('message');
        const box = document.getElementById('game')?.getBoundingClientRect();
        return {
            address: location.href, load: document.readyState, visibility: document.visibilityState,
            mark: document.body?.dataset.stackfall ?? null, frames: window.stackfall ? window.stackfall.frames : null,
            message: message && !message.hidden ? message.textContent : null, window: [innerWidth, innerHeight],
            canvas: box ? [box.x, box.y, box.width, box.height].map(Math.round) : null, sinceStartMs: Math.round(performance.now()),
        };
    }).then((page) => JSON.stringify(page), (e) => `not readable (${e.message})`);
}

// Canvas pixels → CSS pixels of the page, from the canvas's box.
function canvasBox(tab) {
    return tab.evaluate(() => {
        const box = document.getElementById('game').getBoundingClientRect();
        return { x: box.x, y: box.y, width: box.width, height: box.height, viewport: innerWidth };
    });
}

// ---- WebKitGTK: MiniBrowser through WebKitWebDriver (classic WebDriver) ----

const miniBrowser = process.env.STACKFALL_MINIBROWSER || (() => {
    for (const lib of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']) {
        if (!existsSync(lib)) continue;
        for (const dir of readdirSync(lib).filter((d) => /^webkit2?gtk-[0-9.]+$/.test(d)).sort().reverse()) {
            if (existsSync(join(lib, dir, 'MiniBrowser'))) return join(lib, dir, 'MiniBrowser');
        }
    }
    return null;
})();

// A window of a phone's shape (9 : 20, as 1080 × 2400 phones): MiniBrowser's window is no narrower
// than its toolbar (447 px), so a 412 px window would not be phone-shaped.
const webkitWindow = { width: 540, height: 1200 };

async function startWebKit() {
    if (!miniBrowser) throw new Error('no MiniBrowser of WebKitGTK found; install webkit2gtk-driver');
    const { env } = await startSurroundings();
    const port = await freePort();
    const driver = child('WebKitWebDriver', [`--port=${port}`], { env });
    const base = `http://127.0.0.1:${port}`;
    await until(async () => !driver.running() || (await fetch(`${base}/status`)).ok, 15000, 'WebKitWebDriver');
    if (!driver.running()) throw new Error(`WebKitWebDriver did not start; install webkit2gtk-driver\n${driver.errors()}`);
    const caps = new Capabilities();   // no browserName: WebKitWebDriver drives the browser it is given
    caps.set('webkitgtk:browserOptions', { binary: miniBrowser, args: ['--automation'] });
    caps.set('timeouts', { script: 60000, pageLoad: 60000, implicit: 0 });
    const session = await WebDriver.createSession(new Executor(new HttpClient(base)), caps);
    await session.manage().window().setRect(webkitWindow);

    const tab = {
        touch: false,
        async goto(url) { await session.get(url); },
        async reload() { await session.navigate().refresh(); },
        // Runs `fn(...args)` in the page (a promise is awaited); its value comes back as JSON.
        async evaluate(fn, ...args) {
            const result = await session.executeAsyncScript(
                `const done = arguments[arguments.length - 1];
                 Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
                     .then((value) => done({ value: value === undefined ? null : value }), (e) => done({ error: String(e && e.stack || e) }));`,
                ...args);
            if (result.error) throw new Error(`in the page: ${result.error}`);
            return result.value;
        },
        async screenshot() { return Buffer.from(await session.takeScreenshot(), 'base64'); },
        // WebKitGTK's driver has no touch: a touch source's actions arrive as the mouse's, so the
        // mouse plays here (one finger).
        async down(id, x, y) {
            await session.actions({ async: true }).move({ x: Math.round(x), y: Math.round(y), origin: 'viewport' }).press().perform();
        },
        async move(id, x, y) {
            await session.actions({ async: true }).move({ x: Math.round(x), y: Math.round(y), origin: 'viewport' }).perform();
        },
        async up() { await session.actions({ async: true }).release().perform(); },
    };
    return {
        name: 'webkit',
        window: webkitWindow,
        // MiniBrowser keeps its automation sessions' storage in memory: it lasts while the browser
        // does, across tabs, and is gone with it.
        keepsProfile: false,
        async open(url) { await tab.goto(url); return tab; },
        async reopenTab() {
            const old = await session.getWindowHandle();
            await session.switchTo().newWindow('tab');
            const fresh = await session.getWindowHandle();
            await session.switchTo().window(old);
            await session.close();
            await session.switchTo().window(fresh);
            await session.manage().window().setRect(webkitWindow);
            return tab;
        },
        async close() {
            await Promise.race([session.quit().catch(() => {}), sleep(10000)]);
            await driver.stop();
        },
    };
}

// ---- Firefox ESR: WebDriver BiDi through puppeteer-core ----

export const firefoxPath = process.env.STACKFALL_FIREFOX || '/usr/bin/firefox-esr';

// Nothing of Firefox's own goes out: updates, telemetry and studies, remote settings (sent to a
// closed port of this machine), the captive portal and connectivity checks, safe browsing,
// prefetching, the new tab's feeds, search updates. (Checked with MOZ_LOG=nsHttp:3,nsHostResolver:3
// and STACKFALL_FIREFOX_LOG=1, which passes Firefox's output through: only 127.0.0.1 is asked for.)
const firefoxPrefs = {
    'app.update.auto': false, 'app.update.enabled': false, 'app.update.disabledForTesting': true,
    'app.normandy.enabled': false, 'app.shield.optoutstudies.enabled': false,
    'datareporting.policy.dataSubmissionEnabled': false, 'datareporting.healthreport.uploadEnabled': false,
    'toolkit.telemetry.enabled': false, 'toolkit.telemetry.unified': false, 'toolkit.telemetry.archive.enabled': false,
    'toolkit.telemetry.server': 'data:,', 'browser.ping-centre.telemetry': false, 'browser.discovery.enabled': false,
    'messaging-system.rsexperimentloader.enabled': false, 'nimbus.rollouts.enabled': false,
    'services.settings.server': 'http://127.0.0.1:9/v1', 'extensions.update.enabled': false, 'extensions.getAddons.cache.enabled': false,
    'extensions.blocklist.enabled': false, 'browser.search.update': false, 'browser.region.update.enabled': false,
    'browser.region.network.url': '', 'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false, 'network.dns.disablePrefetch': true, 'network.prefetch-next': false,
    'network.http.speculative-parallel-limit': 0, 'browser.safebrowsing.malware.enabled': false,
    'browser.safebrowsing.phishing.enabled': false, 'browser.safebrowsing.downloads.enabled': false,
    'browser.safebrowsing.update.enabled': false, 'browser.newtabpage.enabled': false,
    'browser.newtabpage.activity-stream.feeds.topsites': false, 'browser.newtabpage.activity-stream.feeds.system.topstories': false,
    'browser.newtabpage.activity-stream.feeds.snippets': false, 'media.gmp-manager.url': 'data:,',
    'media.gmp-gmpopenh264.enabled': false, 'media.gmp-widevinecdm.enabled': false, 'browser.shell.checkDefaultBrowser': false,
    'geo.provider.network.url': 'data:,', 'identity.fxaccounts.enabled': false, 'browser.aboutwelcome.enabled': false,
    'browser.startup.homepage_override.mstone': 'ignore', 'startup.homepage_welcome_url': 'about:blank',
    'dom.push.connection.enabled': false, 'dom.push.serverURL': 'data:,',
};
// A phone held upright (as the Chromium tests' phone).
const firefoxPhone = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };

async function startFirefox({ profile } = {}) {
    const { env } = await startSurroundings();
    let browser;
    let page;
    const fingers = new Map();
    async function launch() {
        // Headless, yet on the display: Firefox's WebGL needs an X display even when headless.
        browser = await puppeteer.launch({
            browser: 'firefox', executablePath: firefoxPath, headless: true,
            // Remote settings take another server only when this is set.
            env: { ...env, MOZ_REMOTE_SETTINGS_DEVTOOLS: '1' },
            userDataDir: profile, extraPrefsFirefox: firefoxPrefs, protocolTimeout: 60000, dumpio: Boolean(process.env.STACKFALL_FIREFOX_LOG),
        });
        page = (await browser.pages())[0] || await browser.newPage();
        await page.setViewport(firefoxPhone);
        fingers.clear();
        return tab;
    }
    // Puppeteer's close has Firefox told to quit and, as soon as Firefox answers, kills what is left of
    // it: under load that cut the quit short before Firefox had written the page's storage to its
    // profile, which a player's Firefox, quitting, writes. Firefox is told to quit and ends by itself.
    async function quit() {
        const proc = browser.process();
        const ended = new Promise((resolve) => {
            if (!proc || proc.exitCode !== null || proc.signalCode !== null) resolve();
            else proc.once('exit', resolve);
        });
        await browser.connection.send('browser.close', {}).catch(() => {});
        await Promise.race([ended, sleep(60000)]);
        await browser.close();   // what is left of puppeteer's closing (nothing, once Firefox has ended)
    }
    const tab = {
        touch: true,
        async goto(url) { await page.goto(url); },
        async reload() { await page.reload(); },
        evaluate(fn, ...args) { return page.evaluate(fn, ...args); },
        async screenshot() { return Buffer.from(await page.screenshot()); },
        async down(id, x, y) { fingers.set(id, await page.touchscreen.touchStart(x, y)); },
        async move(id, x, y) { await fingers.get(id).move(x, y); },
        async up(id) { await fingers.get(id).end(); fingers.delete(id); },
    };
    await launch();
    return {
        name: 'firefox',
        window: { width: firefoxPhone.width, height: firefoxPhone.height },
        keepsProfile: Boolean(profile),
        async open(url) { await tab.goto(url); return tab; },
        async reopenTab() {
            const old = page;
            page = await browser.newPage();
            await page.setViewport(firefoxPhone);
            await old.close();
            fingers.clear();
            return tab;
        },
        async restart() {
            await quit();
            return launch();
        },
        async close() { await quit(); },
    };
}

export async function startEngine(name, options = {}) {
    if (name === 'webkit') return startWebKit(options);
    if (name === 'firefox') return startFirefox(options);
    throw new Error(`no engine called ${name}`);
}

// What every engine's tab offers on top: waiting, canvas pixels, the game's script bridge.
export function gameTab(tab) {
    const game = {
        tab,
        async waitFor(fn, arg, ms = 30000, what = String(fn)) {
            return until(() => tab.evaluate(fn, arg), ms, what);
        },
        async waitReady() {
            try {
                await game.waitFor(() => document.body.dataset.stackfall === 'ready' && !!window.stackfall, null, 30000, 'the game');
            } catch (e) {
                throw new Error(`${e.message}; the page: ${await describePage(tab)}`);
            }
        },
        async script(text) {
            const out = await tab.evaluate((lines) => window.stackfall.script(lines), text);
            return out.split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line));
        },
        async state() { return (await game.script('print state'))[0]; },
        async field() { return (await game.script('print field'))[0].field; },
        // A canvas pixel on the page, in CSS pixels (the game's canvas, 1080 wide and as high as the
        // page's shape asks, fills the canvas element at one scale, centred).
        async point(x, y) {
            const box = await canvasBox(tab);
            const { canvas } = (await game.script('print canvas'))[0];
            return pageMapping(box, canvas)(x, y);
        },
        async down(id, x, y) { const p = await game.point(x, y); await tab.down(id, p.x, p.y); },
        async move(id, x, y) { const p = await game.point(x, y); await tab.move(id, p.x, p.y); },
        async up(id) { await tab.up(id); },
        async tap(x, y, id = 0) { await game.down(id, x, y); await game.up(id); },
        async frames() { return tab.evaluate(() => window.stackfall.frames); },
        async waitFrames(count = 2) {
            const start = await game.frames();
            await game.waitFor((target) => window.stackfall.frames >= target, start + count, 30000, `${count} frames`);
        },
        async waitState(check, what) {
            for (let i = 0; i < 600; ++i) {
                const s = await game.state();
                if (check(s)) return s;
                await game.waitFrames(1);
            }
            throw new Error(`the game never reached: ${what}`);
        },
        async waitField(check, what) {
            for (let i = 0; i < 600; ++i) {
                const rows = await game.field();
                if (check(rows)) return rows;
                await game.waitFrames(1);
            }
            throw new Error(`the field never showed: ${what}`);
        },
        canvasBox: () => canvasBox(tab),
    };
    return game;
}
