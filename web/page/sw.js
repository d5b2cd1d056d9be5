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
// what the cache lacks. A file of the site that the cache lost (the browser evicts
// entries) is stored again once the network brings it.
const SITE_FILES = new Set(self.ROOMQUEST_FILES.map(function (f) { return new URL(f, self.location).href; }));
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      return fetch(event.request).then(function (response) {
        const url = new URL(event.request.url);
        url.search = '';
        if (response.ok && SITE_FILES.has(url.href))
          event.waitUntil(cache.put(url.href, response.clone()));
        return response;
      });
    });
  }));
});
