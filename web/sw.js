// Stackfall's service worker: keeps every file of one build of the page in a cache named after the
// build, so the game starts without a network after the first visit. A new build (a new sw.js,
// found when the page looks once its game runs) is cached whole, then takes over and deletes the
// older caches: the next start plays it. The page asks for the game's files with its own build
// (?build=...); a file of another build is refused rather than taken from the network, so a page
// never runs on a mix of two builds. tools/web_site.py stamps the build and the file list in.
'use strict';

const BUILD = '__STACKFALL_BUILD__';
const CACHE = 'stackfall-' + BUILD;
const FILES = __STACKFALL_FILES__;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) =>
        cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
        .then(() => self.skipWaiting()));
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
    if (!FILES.includes(file)) return;
    const wanted = url.searchParams.get('build');
    if (wanted !== null && wanted !== BUILD) {
        event.respondWith(Response.error());
        return;
    }
    event.respondWith(caches.open(CACHE)
        .then((cache) => cache.match(file))
        .then((cached) => cached || fetch(request)));
});
