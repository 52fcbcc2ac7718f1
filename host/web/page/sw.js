// Keeps every file of one build, so a phone that loaded the game once plays it
// offline. The build replaces FILES and VERSION below (see scripts/web-page); a
// new build has a new cache, and the old ones go once it takes over.
'use strict';
const VERSION = /*@VERSION@*/ 'dev';
const FILES = /*@FILES@*/ [];
const CACHE = 'skybolt-' + VERSION;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(['./', ...FILES].map(f => new Request(f, {cache: 'reload'})))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('skybolt-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cache first (the files of a build never change), the network for anything else.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request, {ignoreSearch: true}))
    .then(hit => hit || fetch(request)));
});
