// Packs the page's assets into one file that the page fetches beside the wasm and the game mounts
// in memory (engine/backend/core/Files.h, MountPack), so the page carries no file system:
//   "EYEPACK1", the number of files (u32), each file's path (u32 length, UTF-8 bytes) and size
//   (u32), then the files' bytes one after the other in the same order; numbers little-endian.
// Paths are relative to DIR with "/" between folders, in sorted order; dot files are left out.
// PNG files go in with their pixels stored rather than deflated (storedPng): the level pictures
// are a few dozen bytes each, and the site's brotli or gzip over the whole pack finds what they
// share where each one's own deflate stream hid it.
//   node pack.mjs DIR OUT
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync, inflateSync } from "node:zlib";

import { PNG_SIGNATURE, pngChunk } from "./png.mjs";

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

// The same PNG with its image data in one zlib stream of stored blocks: the very rows (filter
// bytes and all) that its own stream inflates to, so every reader decodes the same pixels. The
// other chunks stay as they are; a file that is not a whole PNG is left as it was.
export function storedPng(bytes) {
  if (bytes.length < 8 || !bytes.subarray(0, 8).equals(PNG_SIGNATURE)) return bytes;
  const chunks = [];
  for (let at = 8; at < bytes.length; ) {
    if (bytes.length - at < 12) return bytes;
    const length = bytes.readUInt32BE(at);
    if (bytes.length - at - 12 < length) return bytes;
    chunks.push([bytes.toString("latin1", at + 4, at + 8), bytes.subarray(at + 8, at + 8 + length)]);
    at += 12 + length;
  }
  const data = chunks.filter(([type]) => type === "IDAT");
  const end = chunks.findIndex(([type]) => type === "IEND");
  if (data.length === 0 || end !== chunks.length - 1) return bytes;
  let rows;
  try {
    rows = inflateSync(Buffer.concat(data.map(([, d]) => d)));
  } catch {
    return bytes;
  }
  const out = [PNG_SIGNATURE];
  let placed = false;
  for (const [type, d] of chunks) {
    if (type === "IDAT") {
      if (!placed) out.push(pngChunk("IDAT", deflateSync(rows, { level: 0 })));
      placed = true;
    } else {
      out.push(pngChunk(type, d));
    }
  }
  return Buffer.concat(out);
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
  const files = collect(dir).map(([path, body]) => [path, path.endsWith(".png") ? storedPng(body) : body]);
  const packed = pack(files);
  writeFileSync(out, packed);
  console.log(`packed ${files.length} files into ${out} (${packed.length} bytes)`);
}
