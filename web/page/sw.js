// Keeps the page's static files, so that it opens with no network after the
// first visit. The cache is named after the build, so a new build replaces it.
const kCache = "velmora-@VERSION@";
const kFiles = [
  "./", "index.html", "style.css", "page.js", "velmora.js", "manifest.webmanifest", "banner.jpg",
  "icons/velmora-16.png", "icons/velmora-32.png", "icons/velmora-48.png",
  "icons/velmora-128.png", "icons/velmora-256.png", "icons/velmora.svg",
  "icons/velmora-192.png", "icons/velmora-512.png", "icons/velmora-maskable-192.png", "icons/velmora-maskable-512.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

// Cache first: the files change only with a build, which renames the cache.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then((hit) => hit ?? fetch(event.request)));
});
