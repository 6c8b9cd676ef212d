// The page's service worker. It does two things, so that the folder works from any static host:
//
// - Isolation. The engine reads its commands from a SharedArrayBuffer, which browsers give only
//   to cross-origin isolated pages, and most hosts cannot be told to send the two headers that
//   isolate a page. This worker adds them (and the resource policy that the isolated page then
//   asks of everything it loads) to every response it hands the page, its Web Worker included.
//   A page is isolated by the response it was loaded from, so the first visit, loaded before the
//   worker existed, is reloaded once (offline.js).
// - Offline. Everything the page needs is cached when the worker installs, and served from the
//   cache first, so after one visit the page opens and plays without a network. VERSION is
//   stamped by the build from the files' contents: a new build is a new worker, which fetches
//   the new files into a new cache and drops the old one.
'use strict';
const VERSION = '@VERSION@';
const CACHE = `falconte-${VERSION}`;
// The files the page needs, all of them: the build's archive for hosting (make web-dist) is
// this list and this worker.
const FILES = [
    './',
    'index.html',
    'offline.js',
    'style.css',
    'inputRing.js',
    'page.js',
    'analysis.js',
    'uciInfo.js',
    'board.js',
    'chess.js',
    'clock.js',
    'controls.js',
    'dom.js',
    'engine.js',
    'game.js',
    'moveList.js',
    'pgn.js',
    'play.js',
    'storage.js',
    'engineWorker.js',
    'falconte.js',
    'falconte.wasm',
    'falconte.data',
    'manifest.webmanifest',
    'icon-192.png',
    'icon-512.png',
];

self.addEventListener('install', (event) => {
    // cache: 'reload' so that a new version is not filled from the browser's HTTP cache.
    event.waitUntil(
        caches
            .open(CACHE)
            .then((cache) =>
                cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))
            )
            .then(() => self.skipWaiting())
    );
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((keys) =>
                Promise.all(
                    keys
                        .filter((key) => key.startsWith('falconte-') && key !== CACHE)
                        .map((key) => caches.delete(key))
                )
            )
            // The page that registered the worker is taken at once: it reloads to be isolated.
            .then(() => self.clients.claim())
    );
});

// The same response with the headers of an isolated page.
function isolated(response) {
    if (response.status === 0) return response;
    const headers = new Headers(response.headers);
    headers.set('Cross-Origin-Opener-Policy', 'same-origin');
    headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
    headers.set('Cross-Origin-Resource-Policy', 'same-origin');
    return new Response(response.body, {
        status: response.status,
        statusText: response.statusText,
        headers,
    });
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    // The folder's address and index.html are the same page, with or without a query.
    const scope = new URL(self.registration.scope).pathname;
    const path = new URL(request.url).pathname;
    const page = request.mode === 'navigate' && (path === scope || path === scope + 'index.html');
    event.respondWith(
        caches
            .match(page ? self.registration.scope : request, { ignoreSearch: page })
            .then((cached) => cached || fetch(request))
            .then(isolated)
    );
});
