// The web game's service worker: it keeps this build's files in a cache of its own (the page
// puts what it downloaded there once the game runs), so a later start needs no network, and
// it answers the page with the headers that make it cross-origin isolated, which the game's
// threads need, also on a host that sends none. A new build brings a new version and a new
// cache; the old cache goes whole when the new worker takes over.
"use strict";
const CACHE = "komapoko-SHOGI_VERSION";
// The page itself and its install files, kept when the worker is installed.
const SHELL = ["./", "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png",
    "icon-maskable-512.png", "apple-touch-icon.png", "licenses.html"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n.startsWith("komapoko-") && n !== CACHE).map((n) => caches.delete(n)))));
    // No claim: a page that started without the worker keeps its own network (it puts its
    // files into the cache itself); the next start is the worker's.
});

// The answer with the isolation headers added; the body is already decoded.
function isolated(answer) {
    if (answer.status === 0) return answer;
    const headers = new Headers(answer.headers);
    headers.delete("Content-Encoding");
    headers.delete("Content-Length");
    headers.set("Cross-Origin-Opener-Policy", "same-origin");
    headers.set("Cross-Origin-Embedder-Policy", "require-corp");
    headers.set("Cross-Origin-Resource-Policy", "same-origin");
    return new Response(answer.body, { status: answer.status, statusText: answer.statusText, headers });
}

self.addEventListener("fetch", (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== "GET" || url.origin !== self.location.origin) return;
    // Every page of the game is the one page, but for the licence page the game opens.
    const page = request.mode === "navigate" && !url.pathname.endsWith("/licenses.html");
    const key = page ? new URL("./", self.registration.scope).href : request;
    event.respondWith(caches.open(CACHE).then((cache) => cache.match(key).then((kept) => {
        if (kept) return isolated(kept);
        return fetch(request).then((answer) => {
            // The build's hashed files are kept as they come; anything else passes.
            if (answer.ok && /\.[0-9a-f]{12}\.[a-z.]+$/.test(url.pathname)) cache.put(request, answer.clone());
            return isolated(answer);
        });
    })));
});
