// The browser game's figures: what the page transfers (every file it loads, gzip -9) and the time
// from the start of navigation to the first frame drawn (window.stackfall.firstFrameMs) in headless
// Chromium on this machine, against an empty emscripten page built with the same flags.
//
//   node bench/web/measure.mjs [--runs N] NAME=SITE_DIR...      (bench/web/run.sh runs it)
//
// "cold" is a first visit (a fresh profile: nothing cached), "warm" a reload served by the
// service worker. Figures, not tests: nothing here passes or fails.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve, launchBrowser, newPhone, waitReady } from '../../tests/web/helpers.mjs';

const args = process.argv.slice(2);
let runs = 10;
const sites = [];
for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--runs') runs = Number(args[++i]);
    else sites.push(args[i].split('='));
}
if (sites.length === 0 || !(runs > 0)) {
    console.error('usage: node bench/web/measure.mjs [--runs N] NAME=SITE_DIR...');
    process.exit(2);
}

const median = (values) => {
    const v = [...values].sort((a, b) => a - b);
    return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const kb = (bytes) => (bytes / 1024).toFixed(1);

const browser = await launchBrowser();
const results = [];
for (const [name, dir] of sites) {
    const server = await serve(dir);
    const cold = [], warm = [];
    // A first visit fetches the page's files and the service worker, which fetches the rest of
    // what it keeps (its list, stamped into sw.js).
    const files = [...JSON.parse(readFileSync(join(dir, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1]), 'sw.js'].sort();
    try {
        for (let run = 0; run < runs; ++run) {
            const context = await newPhone(browser);
            const page = await context.newPage();
            await page.goto(server.url);
            await waitReady(page);
            cold.push(await page.evaluate(() => window.stackfall.firstFrameMs));
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            await page.reload();
            await waitReady(page);
            warm.push(await page.evaluate(() => window.stackfall.firstFrameMs));
            await context.close();
        }
    } finally {
        server.stop();
    }
    const sizes = files.map((file) => {
        const data = readFileSync(join(dir, file));
        return { file, bytes: data.length, gzip: gzipSync(data, { level: 9 }).length };
    });
    results.push({ name, sizes, cold, warm });
}
await browser.close();

for (const { name, sizes } of results) {
    console.log(`\n${name}: what a first visit fetches`);
    console.log('file'.padEnd(24) + 'bytes'.padStart(12) + 'gzip -9 KB'.padStart(12));
    for (const s of sizes) console.log(s.file.padEnd(24) + String(s.bytes).padStart(12) + kb(s.gzip).padStart(12));
    const total = sizes.reduce((a, s) => ({ bytes: a.bytes + s.bytes, gzip: a.gzip + s.gzip }), { bytes: 0, gzip: 0 });
    console.log('total'.padEnd(24) + String(total.bytes).padStart(12) + kb(total.gzip).padStart(12));
}
console.log(`\nfirst frame, ms from the start of navigation (${runs} runs each)`);
console.log(''.padEnd(16) + 'cold min'.padStart(10) + 'cold med'.padStart(10) + 'warm min'.padStart(10) + 'warm med'.padStart(10));
for (const { name, cold, warm } of results) {
    console.log(name.padEnd(16) + [Math.min(...cold), median(cold), Math.min(...warm), median(warm)]
        .map((v) => v.toFixed(0).padStart(10)).join(''));
}
