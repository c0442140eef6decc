// Stackfall's service worker: keeps every file of one build of the page in a cache named after the
// build, so the game starts without a network after the first visit. The page registers it as
// sw.js?build=BUILD with the newest build the site names (build.json), so a new build is a new
// address, which the browser fetches from the server whatever its caches or validators say. A new
// build is cached whole, each file checked against its SHA-256 (a file of another build, from a
// cache or from a site changing under the install, fails the install: the next start tries again),
// then takes over and deletes the older caches: the next start plays it. The page asks for the
// game's files with its own build (?build=...); a file of another build is refused rather than taken
// from the network, so a page never runs on a mix of two builds. tools/web_site.py stamps the build
// and the files with their digests in.
'use strict';

const BUILD = '__STACKFALL_BUILD__';
const CACHE = 'stackfall-' + BUILD;
const FILES = new Map(Object.entries(__STACKFALL_FILES__));

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// One file of this build, read whole and checked. Asked for as the page asks for it (the page itself
// at the worker's scope, where it was opened), so that a copy the page has just loaded comes from
// the browser's HTTP cache (revalidated as the server says); when that copy is not this build's,
// once more from the server itself.
async function fetchFile(name) {
    const address = name === 'index.html' ? self.registration.scope : name + '?build=' + BUILD;
    for (const cache of ['default', 'reload']) {
        const response = await fetch(new Request(address, { cache }));
        if (!response.ok) throw new Error(`${name}: ${response.status}`);
        const body = await response.arrayBuffer();
        if (hex(await crypto.subtle.digest('SHA-256', body)) === FILES.get(name)) {
            // The body as the page reads it: the transfer's encoding and length are not its own.
            const type = response.headers.get('Content-Type');
            return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
        }
    }
    throw new Error(`${name} on the server is not of build ${BUILD}`);
}

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const files = await Promise.all([...FILES.keys()].map(async (name) => [name, await fetchFile(name)]));
        const cache = await caches.open(CACHE);
        await Promise.all(files.map(([name, response]) => cache.put(name, response)));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names
            .filter((name) => name.startsWith('stackfall-') && name !== CACHE)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The page's own files come from the cache of this build; anything else goes to the network.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET') return;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
    let file = url.pathname.slice(scope.pathname.length);
    if (request.mode === 'navigate' || file === '') file = 'index.html';
    if (!FILES.has(file)) return;
    const wanted = url.searchParams.get('build');
    if (wanted !== null && wanted !== BUILD) {
        event.respondWith(Response.error());
        return;
    }
    event.respondWith(caches.open(CACHE)
        .then((cache) => cache.match(file))
        .then((cached) => cached || fetch(request)));
});
