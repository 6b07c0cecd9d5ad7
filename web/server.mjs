// A small static server for the page, on the loopback interface only: the right types for
// .wasm and the manifest, the build's brotli or gzip copy of a file when the browser accepts it
// (gzip made here for a file that has none), and no HTTP caching (the service worker keeps the
// offline copy). Used by web/serve.sh and by the browser tests.
//   node web/server.mjs [--root DIR] [--port 8080] [--host 127.0.0.1]
import { createReadStream, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

import { COMPRESSIBLE, ENCODINGS, isCopy } from "./tools/compress.mjs";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".webp": "image/webp",
  ".ttf": "font/ttf",
};

// The encodings an Accept-Encoding header allows ("br;q=0" refuses brotli).
export function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The build's compressed copy of a file for these encodings, when it is there and not older.
function precompressed(file, stat, accepted) {
  for (const [encoding, ending] of ENCODINGS) {
    if (!accepted.has(encoding)) continue;
    try {
      const copy = statSync(file + ending);
      if (copy.isFile() && copy.mtimeMs >= stat.mtimeMs) return { encoding, path: file + ending, size: copy.size };
    } catch {
      // no copy for this encoding
    }
  }
  return null;
}

export function isLoopback(host) {
  return host === "localhost" || host === "::1" || /^127(\.\d{1,3}){3}$/.test(host);
}

// Starts serving root; resolves to { server, url } once listening (port 0 picks a free port).
export function startServer({ root, port = 8080, host = "127.0.0.1" }) {
  if (!isLoopback(host)) throw new Error(`refusing to serve on ${host}: loopback addresses only`);
  const base = resolve(root);
  const gzipped = new Map(); // path -> { mtimeMs, body }

  const server = createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = statSync(file);
    } catch {
      stat = null;
    }
    // The compressed copies are sent in place of their file, never by their own names.
    if (!stat || !stat.isFile() || isCopy(file)) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const ext = extname(file);
    const headers = {
      "Content-Type": TYPES[ext] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
    };
    const accepted = acceptedEncodings(req.headers["accept-encoding"]);
    const copy = COMPRESSIBLE.has(ext) ? precompressed(file, stat, accepted) : null;
    if (copy) {
      res.writeHead(200, { ...headers, "Content-Encoding": copy.encoding, "Content-Length": copy.size, Vary: "Accept-Encoding" });
      if (req.method === "HEAD") res.end();
      else createReadStream(copy.path).pipe(res);
      return;
    }
    if (accepted.has("gzip") && COMPRESSIBLE.has(ext)) {
      let entry = gzipped.get(file);
      if (!entry || entry.mtimeMs !== stat.mtimeMs) {
        entry = { mtimeMs: stat.mtimeMs, body: gzipSync(readFileSync(file), { level: 9 }) };
        gzipped.set(file, entry);
      }
      res.writeHead(200, { ...headers, "Content-Encoding": "gzip", "Content-Length": entry.body.length, Vary: "Accept-Encoding" });
      res.end(req.method === "HEAD" ? undefined : entry.body);
      return;
    }
    res.writeHead(200, { ...headers, "Content-Length": stat.size });
    if (req.method === "HEAD") res.end();
    else createReadStream(file).pipe(res);
  });

  return new Promise((resolveStart, rejectStart) => {
    server.once("error", rejectStart);
    server.listen(port, host, () => {
      const { port: actual } = server.address();
      const shown = host.includes(":") ? `[${host}]` : host;
      resolveStart({ server, url: `http://${shown}:${actual}/` });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const root = option("--root", join(fileURLToPath(new URL(".", import.meta.url)), "..", "build-web", "site"));
  const port = Number(option("--port", "8080"));
  const host = option("--host", "127.0.0.1");
  try {
    statSync(join(root, "index.html"));
  } catch {
    console.error(`eyelet: no page in ${root} (build it with web/build.sh)`);
    process.exit(1);
  }
  startServer({ root, port, host })
    .then(({ url }) => console.log(`Eyelet is served at ${url}  (Ctrl+C stops)`))
    .catch((e) => {
      console.error(`eyelet: cannot serve: ${e.message}`);
      process.exit(1);
    });
}
