// The service worker: keeps every file of the game in a cache named after this build, so
// the game opens and plays with no network after the first visit. A new build (another
// version) fills its own cache and removes the old ones.
const CACHE = 'picture-tiles-@VERSION@';
const FILES = [
  './',
@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('picture-tiles-') && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Cache first (the files of one build never change); the address's query (the command
// line) does not name another file.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
