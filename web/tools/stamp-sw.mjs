// Writes the service worker into the site folder: the version is a hash of every file the page
// loads, the file list is those files, and each file's SHA-256 goes with it. Usage: node stamp-sw.mjs TEMPLATE SITE_DIR
import { createHash } from "node:crypto";
import { readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { isCopy } from "./compress.mjs";

const [template, site] = process.argv.slice(2);
if (!template || !site) {
  console.error("usage: node stamp-sw.mjs TEMPLATE SITE_DIR");
  process.exit(2);
}

const files = readdirSync(site)
  .filter((f) => f !== "sw.js" && !f.startsWith(".") && !isCopy(f) && statSync(join(site, f)).isFile())
  .sort();
const hash = createHash("sha256");
// Each cached file's own SHA-256, which the worker checks every download against: the site root
// is the page itself.
const sums = {};
for (const f of files) {
  const bytes = readFileSync(join(site, f));
  hash.update(f + "\0");
  hash.update(bytes);
  sums[f] = createHash("sha256").update(bytes).digest("hex");
}
if (sums["index.html"]) sums["./"] = sums["index.html"];
const version = hash.digest("hex").slice(0, 16);
const list = ["./", ...files].map((f) => JSON.stringify(f)).join(", ");
const text = readFileSync(template, "utf8")
  .replace('"@VERSION@"', JSON.stringify(version))
  .replace('["@FILES@"]', "[" + list + "]")
  .replace('{ "@HASHES@": "" }', JSON.stringify(sums));
if (text.includes("@VERSION@") || text.includes("@FILES@") || text.includes("@HASHES@")) {
  console.error("stamp-sw: the template lost its placeholders");
  process.exit(1);
}
writeFileSync(join(site, "sw.js"), text);
console.log(`sw.js: ${files.length} files, version ${version}`);
