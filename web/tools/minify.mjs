// Shortens the module's script in place after the link: emscripten's own minifier keeps every
// local name as written (Closure, which would rename them, is not in Debian's emscripten), so
// terser (Debian's node-terser) renames the names and folds what it safely can. The script is the
// module's whole runtime, its EM_JS code included, so its top-level names are renamed too and what
// nothing calls is left out; only `Module` stays, the one name the page's script (boot.js) and the
// module share (everything else goes through its properties, which are never renamed).
//   NODE_PATH=/usr/share/nodejs node minify.mjs FILE.js
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);

function terser() {
  for (const name of ["terser", "/usr/share/nodejs/terser"]) {
    try {
      return require(name);
    } catch (e) {
      if (e.code !== "MODULE_NOT_FOUND") throw e;
    }
  }
  console.error("minify.mjs: terser is missing (scripts/deps.sh node-terser; NODE_PATH=/usr/share/nodejs)");
  process.exit(1);
}

const file = process.argv[2];
if (!file) {
  console.error("usage: node minify.mjs FILE.js");
  process.exit(2);
}
const source = readFileSync(file, "utf8");
const result = await terser().minify(source, {
  ecma: 2017,
  toplevel: true,
  compress: { passes: 2 },
  mangle: { reserved: ["Module"] },
  format: { comments: false },
});
writeFileSync(file, result.code);
console.log(`minified ${file}: ${source.length} -> ${result.code.length} bytes`);
