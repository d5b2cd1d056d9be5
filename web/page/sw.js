// The offline cache: every file of the site, stored when the page is first opened, so
// that the app starts and plays with no network. A new site (another file list, see
// make-site.mjs) is stored whole before it replaces the old one.
'use strict';
importScripts('files.js'); // self.ROOMQUEST_FILES and self.ROOMQUEST_VERSION

const CACHE = 'roomquest-' + self.ROOMQUEST_VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(self.ROOMQUEST_FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.startsWith('roomquest-') && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// The cache first, whatever the address's query (?script=...); the network only for
// what the cache lacks.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
