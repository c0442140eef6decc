// The browser game's figures: what goes over the wire on a first visit (every answer of the server,
// head and body as sent, from tools/web_serve.py's transfer log) and the time from the start of
// navigation to the first frame drawn (window.stackfall.firstFrameMs) in headless Chromium on this
// machine, against an empty emscripten page built with the same flags.
//
//   node bench/browser/measure.mjs [--runs N] NAME=SITE_DIR...      (bench/browser/run.sh runs it)
//
// "cold" is a first visit (a fresh profile: nothing cached) until its service worker controls the
// page (its files all kept), "warm" a reload served by the service worker. Figures, not tests:
// nothing here passes or fails.
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, newPhone, repo, serve, waitReady } from '../../tests/browser/helpers.mjs';

// tools/web_serve.py on a free port, logging every answer to `log`; resolves to { url, stop }.
function serveLogged(dir, log) {
    return serve(dir, ['--transfer-log', log]);
}

// The answers logged since `from` lines.
function answers(log, from) {
    let text = '';
    try { text = readFileSync(log, 'utf8'); } catch { /* nothing logged yet */ }
    return text.split('\n').filter((line) => line !== '').slice(from).map((line) => JSON.parse(line));
}

const args = process.argv.slice(2);
let runs = 10;
const sites = [];
for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--runs') runs = Number(args[++i]);
    else sites.push(args[i].split('='));
}
if (sites.length === 0 || !(runs > 0)) {
    console.error('usage: node bench/browser/measure.mjs [--runs N] NAME=SITE_DIR...');
    process.exit(2);
}

const median = (values) => {
    const v = [...values].sort((a, b) => a - b);
    return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const kb = (bytes) => (bytes / 1024).toFixed(1);

const browser = await launchBrowser();
const results = [];
const logs = mkdtempSync(join(tmpdir(), 'stackfall-transfer-'));
for (const [name, dir] of sites) {
    const log = join(logs, name + '.log');
    const server = await serveLogged(dir, log);
    const cold = [], warm = [], visits = [], reloads = [];
    try {
        for (let run = 0; run < runs; ++run) {
            const context = await newPhone(browser);
            const page = await context.newPage();
            let from = answers(log, 0).length;
            await page.goto(server.url);
            await waitReady(page);
            cold.push(await page.evaluate(() => window.stackfall.firstFrameMs));
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            visits.push(answers(log, from));
            from = answers(log, 0).length;
            await page.reload();
            await waitReady(page);
            warm.push(await page.evaluate(() => window.stackfall.firstFrameMs));
            // What the reload's look for a newer build asks (build.json), once it has answered (a
            // page of an older kind asks none).
            await page.waitForFunction(() => performance.getEntriesByType('resource').some((e) => e.name.includes('build.json') && e.responseEnd > 0),
                null, { timeout: 5000 }).catch(() => {});
            reloads.push(answers(log, from));
            await context.close();
        }
    } finally {
        server.stop();
    }
    results.push({ name, dir, cold, warm, visits, reloads });
}
await browser.close();
rmSync(logs, { recursive: true, force: true });

const sum = (list, key) => list.reduce((total, entry) => total + entry[key], 0);
for (const { name, dir, visits, reloads } of results) {
    // The first visit of the first run, answer by answer (the others sent the same, within a few
    // bytes of the heads); the file as it is for comparison.
    const visit = visits[0];
    console.log(`\n${name}: what a first visit sends, answer by answer (the page's, then its service worker's)`);
    console.log('request'.padEnd(44) + 'status'.padStart(7) + 'coding'.padStart(8) + 'body'.padStart(10) + 'head'.padStart(6) + 'file'.padStart(10));
    for (const entry of visit) {
        const path = entry.path.split('?')[0].slice(1) || 'index.html';
        let file = '';
        try { file = String(statSync(join(dir, path)).size); } catch { /* not a file */ }
        console.log(entry.path.padEnd(44) + String(entry.status).padStart(7) + (entry.encoding || '-').padStart(8) +
            String(entry.body).padStart(10) + String(entry.head).padStart(6) + file.padStart(10));
    }
    const totals = visits.map((v) => sum(v, 'body') + sum(v, 'head'));
    console.log(`total: ${visit.length} answers, bodies ${sum(visit, 'body')} bytes (${kb(sum(visit, 'body'))} KB), ` +
        `heads ${sum(visit, 'head')} bytes; with heads ${kb(totals[0])} KB (runs: ${kb(Math.min(...totals))} to ${kb(Math.max(...totals))} KB)`);
    const reload = reloads[0];
    console.log(`a reload sends ${reload.length} answers: ${reload.map((e) => `${e.path} ${e.status}`).join(', ')}; ` +
        `${sum(reload, 'body') + sum(reload, 'head')} bytes with heads`);
}
console.log(`\nfirst frame, ms from the start of navigation (${runs} runs each)`);
console.log(''.padEnd(16) + 'cold min'.padStart(10) + 'cold med'.padStart(10) + 'warm min'.padStart(10) + 'warm med'.padStart(10));
for (const { name, cold, warm } of results) {
    console.log(name.padEnd(16) + [Math.min(...cold), median(cold), Math.min(...warm), median(warm)]
        .map((v) => v.toFixed(0).padStart(10)).join(''));
}
