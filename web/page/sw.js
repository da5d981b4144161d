// Tidetail's service worker: at install it caches every file of the build, under a cache named
// with the build's id; at activation it drops the caches of other builds. Requests for the
// build's files are answered from the cache, so the second load works without a network.
// stage.py writes the build's id and its file list into the two lines below.
const BUILD_ID = '@BUILD_ID@';
const FILES = @FILES@;
const CACHE = 'tidetail-' + BUILD_ID;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tidetail-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  // The page itself is looked up without its query, so ./?anything opens offline too.
  const key = url.pathname.endsWith('/') ? new Request(url.pathname + 'index.html') : new Request(url.pathname);
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key)).then((hit) => hit || fetch(event.request)));
});
