// Packs the page's assets into one file that the page fetches beside the wasm and the game mounts
// in memory (engine/backend/core/Files.h, MountPack), so the page carries no file system:
//   "EYEPACK1", the number of files (u32), each file's path (u32 length, UTF-8 bytes) and size
//   (u32), then the files' bytes one after the other in the same order; numbers little-endian.
// Paths are relative to DIR with "/" between folders, in sorted order; dot files are left out.
//   node pack.mjs DIR OUT
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";

export const MAGIC = "EYEPACK1";

// Every regular file under dir as [relative path, bytes], sorted by path.
export function collect(dir, prefix = "") {
  const out = [];
  for (const name of readdirSync(dir).sort()) {
    if (name.startsWith(".")) continue;
    const file = join(dir, name);
    const st = statSync(file);
    if (st.isDirectory()) out.push(...collect(file, prefix + name + "/"));
    else if (st.isFile()) out.push([prefix + name, readFileSync(file)]);
  }
  return out.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
}

export function pack(files) {
  const u32 = (n) => {
    const b = Buffer.alloc(4);
    b.writeUInt32LE(n);
    return b;
  };
  const head = [Buffer.from(MAGIC, "latin1"), u32(files.length)];
  for (const [path, body] of files) {
    const name = Buffer.from(path, "utf8");
    head.push(u32(name.length), name, u32(body.length));
  }
  return Buffer.concat([...head, ...files.map(([, body]) => body)]);
}

if (process.argv[1] && process.argv[1].endsWith("pack.mjs")) {
  const [dir, out] = process.argv.slice(2);
  if (!dir || !out) {
    console.error("usage: node pack.mjs DIR OUT");
    process.exit(2);
  }
  const files = collect(dir);
  const packed = pack(files);
  writeFileSync(out, packed);
  console.log(`packed ${files.length} files into ${out} (${packed.length} bytes)`);
}
