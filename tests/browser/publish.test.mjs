// The site published as README's "Publishing the browser game" says: build/web/site copied as it is
// under a sub-path of a plain static host that sends each file's type, keeps sw.js (and the page,
// build.json, the manifest) from long caching and sends the precompressed copies by Accept-Encoding.
// A phone plays it there: a game starts, a move shows, and the next start runs offline.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, statSync } from 'node:fs';
import http from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import {
    siteDir, launchBrowser, newPhone, openGame, waitReady, script, state, field, touchscreen, waitState, waitField,
    screen, litCells, figureCells, phone, canvasHeightFor,
} from './helpers.mjs';

const base = '/games/stackfall/';

// The types README lists; anything else as bytes.
const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.json': 'application/json',
    '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.woff2': 'font/woff2',
    '.png': 'image/png',
};
// What must never be cached long: a new build reaches players through these.
const fresh = new Set(['index.html', 'sw.js', 'build.json', 'manifest.webmanifest']);

// A static host of our own that does only what README asks of one; every answer noted.
function publish(dir) {
    const answers = [];
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://host');
        const note = (status, extra = {}) => answers.push({ path: url.pathname, status, ...extra });
        if (!url.pathname.startsWith(base)) {
            note(404);
            response.writeHead(404).end();
            return;
        }
        let name = decodeURIComponent(url.pathname.slice(base.length)) || 'index.html';
        const path = normalize(join(dir, name));
        if (!path.startsWith(dir + sep) || !existsSync(path) || !statSync(path).isFile()) {
            note(404);
            response.writeHead(404).end();
            return;
        }
        name = path.slice(dir.length + 1);
        const accepted = (request.headers['accept-encoding'] || '').split(',').map((part) => part.trim().split(';')[0]);
        const copies = [['br', '.br'], ['gzip', '.gz']].filter(([, ext]) => existsSync(path + ext));
        const [coding, ext] = copies.find(([c]) => accepted.includes(c)) || [null, ''];
        const headers = {
            'Content-Type': types[extname(path)] || 'application/octet-stream',
            'Cache-Control': fresh.has(name) ? 'no-cache' : 'public, max-age=31536000',
        };
        if (copies.length) headers.Vary = 'Accept-Encoding';
        if (coding) headers['Content-Encoding'] = coding;
        const body = readFileSync(path + ext);
        note(200, { name, coding, type: headers['Content-Type'], cache: headers['Cache-Control'] });
        response.writeHead(200, headers).end(body);
    });
    return new Promise((resolvePromise) => {
        server.listen(0, '127.0.0.1', () => resolvePromise({
            url: `http://127.0.0.1:${server.address().port}${base}`,
            answers,
            stop: () => new Promise((done) => server.close(done)),
        }));
    });
}

let host;
let browser;
before(async () => {
    host = await publish(siteDir);
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    await host?.stop();
});

const extra = canvasHeightFor(phone.viewport) - 1920;
const menuNewGame = [540, 884 + extra / 2];
const moveLeft = [112, 1762 + extra];

test('the site published under a sub-path of a plain static host plays there, and starts offline there next time', async () => {
    const context = await newPhone(browser);
    try {
        const page = await openGame(context, host.url, '?seed=1');
        const sent = (name) => host.answers.find((a) => a.name === name);
        assert.equal(sent('stackfall.wasm').type, 'application/wasm');
        assert.equal(sent('stackfall.wasm').coding, 'br', 'the brotli copy is what a browser that takes it gets');
        assert.equal(sent('index.html').cache, 'no-cache');

        // Play: New Game by a tap, then a move by the on-screen button, on the screen too.
        const touch = await touchscreen(page);
        await script(page, 'set nextFigureNumber 6');
        await touch.tap(...menuNewGame);
        await waitState(page, (s) => s.isGame && !s.isPause, 'a game in play');
        await script(page, 'set timeMoveDelay 1000\nset timer 0');
        const before = figureCells(await field(page));
        await touch.tap(...moveLeft);
        const rows = await waitField(page, (r) => figureCells(r).join() !== before.join(), 'the move to act');
        assert.deepEqual(figureCells(rows).map(([x, y]) => [x + 1, y]), before, 'the figure moved one column left');
        assert.deepEqual(litCells(await screen(page)), rows.map((row) => row.map((code) => (code === 0 ? 0 : 1))),
            'the screen shows the move');

        // The worker's scope is the site's folder; once it holds the build the next start needs no network.
        const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
        assert.equal(scope, host.url);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        await context.setOffline(true);
        const response = await page.reload();
        await waitReady(page);
        assert.equal(response.fromServiceWorker(), true);
        assert.ok((await state(page)).shown.includes('GO_panelMainMenu'));

        const outside = host.answers.filter((a) => !a.path.startsWith(base) || a.status !== 200);
        assert.deepEqual(outside, [], 'every file the site asks for lies in its folder, and is there');
    } finally {
        await context.setOffline(false);
        await context.close();
    }
});
