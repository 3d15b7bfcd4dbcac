// The page's files for play without a network, kept by version. web/MakeServiceWorker.mjs
// writes this file into the built page with the version (a hash of every file listed) and
// the list filled in, so a rebuilt page is a changed worker: the browser installs it, it
// fetches the new files into a cache of its own version and, once it has them all, drops the
// caches of older versions. Until then the old version keeps playing, offline too.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `hillrush-${VERSION}`;

self.addEventListener('install', (event) => {
  // Asked again of the server (which answers an unchanged file with a 304), never taken from
  // the browser's cache unchecked.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('hillrush-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The query string is the game's command line: every visit of the page is index.html.
  const name = request.mode === 'navigate' ? 'index.html' : url.pathname.slice(scope.pathname.length);
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((hit) => hit || fetch(request)));
});
