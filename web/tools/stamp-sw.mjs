// Writes the service worker into the site folder: the version is a hash of every file the page
// loads, and the file list is those files. Usage: node stamp-sw.mjs TEMPLATE SITE_DIR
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
for (const f of files) {
  hash.update(f + "\0");
  hash.update(readFileSync(join(site, f)));
}
const version = hash.digest("hex").slice(0, 16);
const list = ["./", ...files].map((f) => JSON.stringify(f)).join(", ");
const text = readFileSync(template, "utf8")
  .replace('"@VERSION@"', JSON.stringify(version))
  .replace('["@FILES@"]', "[" + list + "]");
if (text.includes("@VERSION@") || text.includes("@FILES@")) {
  console.error("stamp-sw: the template lost its placeholders");
  process.exit(1);
}
writeFileSync(join(site, "sw.js"), text);
console.log(`sw.js: ${files.length} files, version ${version}`);
