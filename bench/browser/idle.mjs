// What the idle main menu costs the browser: the CPU time of all of headless Chromium's processes
// (the browser, the page's renderer, the GPU process that draws WebGL without a GPU) while the page
// stands in the main menu, untouched, against an empty page built with the same flags that clears
// the same canvas 30 times a second (bench/browser/empty.c with ?fps=30&canvas=page: its backing
// store sized as the game's; without canvas=page the element's default 300 x 150). Each page in a browser of
// its own, the sites in turn in each round; the ratio to the floor is taken within a round.
//
//   node bench/browser/idle.mjs [--seconds S] [--rounds R] [--floor NAME] NAME=SITE_DIR[?QUERY]...
//
// (bench/browser/run.sh runs it; default 10 s, 5 rounds, floor "empty"). Figures, not tests:
// nothing here passes or fails.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { launchBrowser, newPhone, serve, waitReady } from '../../tests/browser/helpers.mjs';

const args = process.argv.slice(2);
let seconds = 10, rounds = 5, floor = 'empty';
const sites = [];
for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--seconds') seconds = Number(args[++i]);
    else if (args[i] === '--rounds') rounds = Number(args[++i]);
    else if (args[i] === '--floor') floor = args[++i];
    else {
        // NAME=DIR?QUERY: the query's own '=' belong to it.
        const at = args[i].indexOf('='), ask = args[i].indexOf('?', at);
        const name = args[i].slice(0, at);
        const dir = ask < 0 ? args[i].slice(at + 1) : args[i].slice(at + 1, ask);
        const query = ask < 0 ? '' : args[i].slice(ask + 1);
        sites.push({ name, dir, query: query ? '?' + query : '' });
    }
}
if (sites.some((s) => !s.name || !s.dir) || sites.length === 0 || !(seconds > 0) || !(rounds > 0) || !sites.some((s) => s.name === floor)) {
    console.error('usage: node bench/browser/idle.mjs [--seconds S] [--rounds R] [--floor NAME] NAME=SITE_DIR[?QUERY]... (one of them the floor)');
    process.exit(2);
}
const ticks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

// CPU seconds (user and system) of the browsers this program started and every process below them,
// now (the servers, also its children, not counted): all of them, and the GPU process's.
function treeCpu() {
    const parent = new Map(), cpu = new Map();
    for (const entry of readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        let stat;
        try { stat = readFileSync(`/proc/${entry}/stat`, 'utf8'); } catch { continue; }  // ended meanwhile
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        parent.set(Number(entry), Number(fields[1]));
        cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticks);
    }
    const roots = new Set();
    for (const [pid, up] of parent) {
        if (up !== process.pid) continue;
        try {
            if (readFileSync(`/proc/${pid}/comm`, 'utf8').trim() === 'chromium') roots.add(pid);
        } catch { /* ended meanwhile */ }
    }
    const total = { all: 0, gpu: 0 };
    for (const [pid, seconds] of cpu) {
        for (let p = pid; p > 1; p = parent.get(p)) {
            if (roots.has(p)) {
                total.all += seconds;
                if (isGpuProcess(pid)) total.gpu += seconds;
                break;
            }
            if (!parent.has(p)) break;
        }
    }
    return total;
}

function isGpuProcess(pid) {
    try { return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=gpu-process'); } catch { return false; }
}

const median = (values) => {
    const v = [...values].sort((a, b) => a - b);
    return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

const servers = await Promise.all(sites.map((site) => serve(site.dir)));
const cpu = sites.map(() => []);
const gpu = sites.map(() => []);
const paints = sites.map(() => []);
try {
    for (let round = 0; round < rounds; ++round) {
        for (let s = 0; s < sites.length; ++s) {
            const browser = await launchBrowser();
            try {
                const context = await newPhone(browser);
                const page = await context.newPage();
                await page.goto(servers[s].url + sites[s].query);
                await waitReady(page);
                await page.waitForTimeout(3000);  // the art drawn after the first frame, the worker installed
                const countPaints = () => page.evaluate(() => window.stackfall.paints || null);
                const paintsBefore = await countPaints();
                const from = treeCpu();
                await page.waitForTimeout(seconds * 1000);
                const to = treeCpu();
                cpu[s].push(to.all - from.all);
                gpu[s].push(to.gpu - from.gpu);
                const paintsAfter = await countPaints();
                if (paintsBefore && paintsAfter) {
                    paints[s].push(`${paintsAfter.whole - paintsBefore.whole} whole, ${paintsAfter.partial - paintsBefore.partial} partial`);
                }
            } finally {
                await browser.close();
            }
        }
        const line = sites.map((site, s) => `${site.name} ${cpu[s][round].toFixed(2)} s (GPU process ${gpu[s][round].toFixed(2)})`).join(', ');
        console.log(`round ${round + 1}: ${line}`);
    }
} finally {
    for (const server of servers) server.stop();
}

const f = sites.findIndex((site) => site.name === floor);
console.log(`\nthe idle main menu: CPU seconds of all the browser's processes in ${seconds} s, ${rounds} rounds (load average ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')})`);
console.log(''.padEnd(16) + 'min s'.padStart(8) + 'median s'.padStart(10) + `× ${floor} min`.padStart(14) + 'median'.padStart(8) +
    'GPU proc. median s'.padStart(20) + '   pictures drawn (first round)');
for (let s = 0; s < sites.length; ++s) {
    const ratios = cpu[s].map((value, round) => value / cpu[f][round]);
    console.log(sites[s].name.padEnd(16) + Math.min(...cpu[s]).toFixed(2).padStart(8) + median(cpu[s]).toFixed(2).padStart(10) +
        Math.min(...ratios).toFixed(2).padStart(14) + median(ratios).toFixed(2).padStart(8) + median(gpu[s]).toFixed(2).padStart(20) +
        '   ' + (paints[s][0] || ''));
}
