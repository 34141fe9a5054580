// The offline copy of the game: the page, the program and the packaged content, kept in one cache
// named after the content's root version and the files themselves, so that a new version replaces
// it whole. The version files of the resource server are never kept: an update always asks.
'use strict';
const CACHE = 'kidsgame-@VERSION@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  // Through the HTTP cache: the files the page has just loaded are revalidated (a 304), not sent again.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('kidsgame-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || /Version[^/]*\.txt$/i.test(url.pathname)) return;
  // The page's address may carry the game's flags: it is still the one page.
  const key = url.pathname.endsWith('/') ? new Request(url.origin + url.pathname) : request;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
