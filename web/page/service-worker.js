// The site's service worker: keeps the page's own files, so that once opened the page and its
// lesson links open with no network. The build names the cache after the version and the very
// files; a new build is a new worker, whose cache replaces the old one.
'use strict';

var cacheName = '@CACHE_NAME@';
var files = ['./', 'index.html', 'velmarin.js', 'velmarin.wasm', 'manifest.webmanifest', 'velmarin-192.png',
             'velmarin-512.png'];

self.addEventListener('install', function (event) {
  // Past the browser's HTTP cache, which may still hold the files of the build before.
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    return cache.addAll(files.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('velmarin-') === 0 && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }));
});

// The kept copy, else the network. A #keys= link is the same request as the page: the part after
// # never leaves the browser.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true });
  }).then(function (kept) { return kept || fetch(event.request); }));
});
