// Writes a brotli (.br) and a gzip (.gz) copy beside every file of the site that compresses, at
// the strongest settings, so the server sends them without compressing on each request.
//   node compress.mjs SITE_DIR
import { readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { extname, join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

export const COMPRESSIBLE = new Set([".html", ".js", ".mjs", ".wasm", ".data", ".json", ".webmanifest", ".ttf"]);
// The copies' endings, most wanted first.
export const ENCODINGS = [
  ["br", ".br"],
  ["gzip", ".gz"],
];

export function isCopy(name) {
  return ENCODINGS.some(([, ending]) => name.endsWith(ending));
}

export function compress(body, encoding) {
  if (encoding === "br")
    return brotliCompressSync(body, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_LGWIN]: 24,
        [constants.BROTLI_PARAM_SIZE_HINT]: body.length,
      },
    });
  return gzipSync(body, { level: 9 });
}

function main(site) {
  const lines = [];
  for (const name of readdirSync(site).sort()) {
    const file = join(site, name);
    if (name.startsWith(".") || isCopy(name) || !COMPRESSIBLE.has(extname(name)) || !statSync(file).isFile()) continue;
    const body = readFileSync(file);
    const sizes = ENCODINGS.map(([encoding, ending]) => {
      const packed = compress(body, encoding);
      writeFileSync(file + ending, packed);
      return `${encoding} ${packed.length}`;
    });
    lines.push(`${name} ${body.length} (${sizes.join(", ")})`);
  }
  console.log(`compressed: ${lines.join("; ")}`);
}

if (process.argv[1] && process.argv[1].endsWith("compress.mjs")) {
  const site = process.argv[2];
  if (!site) {
    console.error("usage: node compress.mjs SITE_DIR");
    process.exit(2);
  }
  main(site);
}
