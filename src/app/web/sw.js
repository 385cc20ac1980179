// The page's service worker: keeps the game playable offline after the first visit.
// The build writes in its version and the files it names by their content's hash; those never change, so
// they are answered from the cache. The page itself (index.html) is asked of the network first, so a new
// build is seen on the next visit, and from the cache when there is no network. A new build brings a new
// worker (its list differs), which fetches the new files, takes over at once and drops the old cache.
const VERSION = /*{{{ VERSION }}}*/ "dev";
const FILES = /*{{{ FILES }}}*/ [];
const CACHE = `quillora-${VERSION}`;
const PAGE = "./";

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Hashed files are in the browser's HTTP cache from the visit itself, so this costs no download.
    await cache.addAll([PAGE, ...FILES]);
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("quillora-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith((async () => {
      try {
        const fresh = await fetch(request, { cache: "no-cache" });
        if (fresh.ok) {
          const cache = await caches.open(CACHE);
          await cache.put(PAGE, fresh.clone());
        }
        return fresh;
      } catch (e) {
        const cached = await caches.match(PAGE, { cacheName: CACHE });
        if (cached) return cached;
        throw e;
      }
    })());
    return;
  }
  event.respondWith((async () => {
    const cached = await caches.match(request, { ignoreSearch: true });
    if (cached) return cached;
    const response = await fetch(request);
    // Files of this build that were not precached (a new build's, fetched before its worker took over).
    const name = new URL(request.url).pathname.split("/").pop();
    if (response.ok && FILES.includes(name)) {
      const cache = await caches.open(CACHE);
      await cache.put(request, response.clone());
    }
    return response;
  })());
});
