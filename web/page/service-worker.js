// The site's service worker: keeps the page's own files, so that once opened the page and its
// lesson links open with no network. The build names the cache after the version and the very
// files; a new build is a new worker, whose cache replaces the old one.
'use strict';

// Each copy of the site on an origin keeps a cache of its own: the name ends with the worker's
// scope, and a new worker deletes only the caches of that scope (and those of the builds before
// caches were named so), never another copy's.
var scope = self.registration.scope;
var cacheName = '@CACHE_NAME@ ' + scope;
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
      var ownScope = name.slice(-(scope.length + 1)) === ' ' + scope;
      var unscoped = name.indexOf('velmarin-') === 0 && name.indexOf(' ') < 0;
      return name !== cacheName && (ownScope || unscoped);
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
