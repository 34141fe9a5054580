// Keeps the page for offline visits: network first, the cache when the network fails.
const FILES = ["./", "index.html", "page.js"];
self.addEventListener("install", (e) => {
  e.waitUntil(caches.open("harness").then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (e) => e.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (e) => {
  e.respondWith(fetch(e.request).catch(() => caches.match(e.request, { ignoreSearch: true })));
});
