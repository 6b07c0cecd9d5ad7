// The service worker: keeps every file of the page in a cache named by a hash of their contents,
// so a second visit plays offline and a new build's files replace the old ones together.
// web/tools/stamp-sw.mjs fills in the version and the file list at build time.
"use strict";

const VERSION = "@VERSION@";
const FILES = ["@FILES@"];
// The SHA-256 of each file as this build wrote it.
const HASHES = { "@HASHES@": "" };
const CACHE = "eyelet-" + VERSION;

async function sha256(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
}

// A deploy is cached whole or not at all: every file is downloaded and checked against this
// build's hash before any is kept. A site caught half-way through an upload (this worker beside
// an older or newer file) fails the install: the version already running stays, and the next
// visit tries again.
async function install() {
  const fetched = await Promise.all(
    FILES.map(async (f) => {
      const request = new Request(f, { cache: "reload" });
      const response = await fetch(request);
      if (!response.ok) throw new Error(`${f}: the server answered ${response.status}`);
      const sum = await sha256(response.clone());
      if (sum !== HASHES[f]) throw new Error(`${f} is not the file of this build (a deploy caught half-way?)`);
      return [request, response];
    })
  );
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(fetched.map(([request, response]) => cache.put(request, response)));
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("eyelet-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim())
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))
    )
  );
});
