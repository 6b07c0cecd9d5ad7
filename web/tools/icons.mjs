// Draws the page's icons (two eyelets with a lace threaded through them on a warm tile) and
// writes them as PNG files. Usage: node icons.mjs OUT_DIR
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const outDir = process.argv[2];
if (!outDir) {
  console.error("usage: node icons.mjs OUT_DIR");
  process.exit(2);
}

// --- PNG: 8-bit RGB where every pixel is opaque, else RGBA; each row filtered as PNG allows
// (none, left, up, average, Paeth), the filter that leaves the smallest numbers chosen, so the
// smooth gradients and flat areas compress to little.
const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}
function png(size, rgba) {
  let opaque = true;
  for (let k = 3; k < rgba.length; k += 4) opaque = opaque && rgba[k] === 255;
  const channels = opaque ? 3 : 4;
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8;
  ihdr[9] = opaque ? 2 : 6;
  const stride = size * channels;
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(stride);
    for (let x = 0; x < size; x++)
      for (let c = 0; c < channels; c++) row[x * channels + c] = rgba[(y * size + x) * 4 + c];
    rows.push(row);
  }
  const raw = Buffer.alloc(size * (stride + 1));
  for (let y = 0; y < size; y++) {
    const cur = rows[y], prev = y > 0 ? rows[y - 1] : Buffer.alloc(stride);
    let best = null, bestCost = Infinity;
    for (let filter = 0; filter < 5; filter++) {
      const out = Buffer.alloc(stride + 1);
      out[0] = filter;
      let cost = 0;
      for (let i = 0; i < stride; i++) {
        const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
        const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
        const v = (cur[i] - predicted) & 0xff;
        out[i + 1] = v;
        cost += v < 128 ? v : 256 - v;
      }
      if (cost < bestCost) [best, bestCost] = [out, cost];
    }
    best.copy(raw, y * (stride + 1));
  }
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk("IHDR", ihdr),
    chunk("IDAT", deflateSync(raw, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// --- Shapes as signed distances in icon units (0..1, y down); negative inside.
const clamp = (v, a, b) => Math.min(b, Math.max(a, v));
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16) / 255);
function roundedBox(x, y, cx, cy, hw, hh, r) {
  const qx = Math.abs(x - cx) - hw + r, qy = Math.abs(y - cy) - hh + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}
function segment(x, y, ax, ay, bx, by) {
  const px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const t = clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0, 1);
  return Math.hypot(px - dx * t, py - dy * t);
}

const warmTop = hex("#ffb46b"), warmBottom = hex("#ff7f50");
const metal = hex("#f4f1ec"), metalShade = hex("#c9c2b8"), hole = hex("#6b3f2a");
const lace = hex("#3fa9e0"), laceEdge = hex("#1f6f9e"), aglet = hex("#ffffff");
const eyelets = [
  [0.36, 0.64],
  [0.64, 0.36],
];
const ringOuter = 0.15, ringInner = 0.075, laceHalf = 0.045;
// The lace comes in from the lower left and goes into the first eyelet, runs under the tile and
// comes out of the second one toward the upper right: each visible piece ends in a hole.
function bezier(ax, ay, cx, cy, bx, by, steps = 20) {
  const points = [];
  for (let k = 0; k <= steps; k++) {
    const t = k / steps, u = 1 - t;
    points.push([u * u * ax + 2 * u * t * cx + t * t * bx, u * u * ay + 2 * u * t * cy + t * t * by]);
  }
  return points;
}
const lacePieces = [
  bezier(0.1, 0.78, 0.16, 0.56, ...eyelets[0]),
  bezier(...eyelets[1], 0.86, 0.44, 0.9, 0.2),
];
const laceEnds = [lacePieces[0][0], lacePieces[1][lacePieces[1].length - 1]];
function polyline(x, y, points) {
  let d = Infinity;
  for (let k = 1; k < points.length; k++) d = Math.min(d, segment(x, y, ...points[k - 1], ...points[k]));
  return d;
}

function draw(size, { maskable }) {
  const px = 1 / size;
  const rgba = new Uint8ClampedArray(size * size * 4);
  // Maskable icons fill the square and keep the picture inside the middle 80 %.
  const scale = maskable ? 0.72 : 0.86;
  for (let j = 0; j < size; j++) {
    for (let i = 0; i < size; i++) {
      const sx = (i + 0.5) * px, sy = (j + 0.5) * px;
      const x = 0.5 + (sx - 0.5) / scale, y = 0.5 + (sy - 0.5) / scale;
      const spx = px / scale;
      const cover = (d, w = spx) => clamp(0.5 - d / w, 0, 1);
      let colour = [0, 0, 0];
      let alpha = 0;
      const over = (c, a) => {
        colour = mix(colour, c, a);
        alpha = a + alpha * (1 - a);
      };
      const tile = maskable ? -1 : roundedBox(sx, sy, 0.5, 0.5, 0.47, 0.47, 0.2);
      over(mix(warmTop, warmBottom, sy), cover(tile, px));
      for (const [cx, cy] of eyelets) {
        const d = Math.hypot(x - cx, y - cy);
        const shade = clamp((x - cx + (y - cy)) / (2 * ringOuter) + 0.5, 0, 1);
        over([0.35, 0.18, 0.1], 0.25 * cover(d - ringOuter - 0.02, 0.04));
        over(mix(metal, metalShade, shade), cover(d - ringOuter));
        over(hole, cover(d - ringInner));
      }
      for (const piece of lacePieces) {
        const d = polyline(x, y, piece);
        over(laceEdge, cover(d - laceHalf));
        over(lace, cover(d - laceHalf * 0.7));
      }
      for (const [ex, ey] of laceEnds) {
        over(aglet, cover(Math.hypot(x - ex, y - ey) - laceHalf * 0.9));
      }
      const k = (j * size + i) * 4;
      const a = alpha > 0 ? alpha : 1;
      rgba[k] = Math.round((colour[0] / a) * 255);
      rgba[k + 1] = Math.round((colour[1] / a) * 255);
      rgba[k + 2] = Math.round((colour[2] / a) * 255);
      rgba[k + 3] = Math.round(alpha * 255);
    }
  }
  return png(size, rgba);
}

mkdirSync(outDir, { recursive: true });
const icons = [
  ["icon-192.png", 192, false],
  ["icon-512.png", 512, false],
  ["icon-maskable-512.png", 512, true],
  ["apple-touch-icon.png", 180, true],
];
for (const [name, size, maskable] of icons) writeFileSync(join(outDir, name), draw(size, { maskable }));
console.log(`icons: ${icons.map((i) => i[0]).join(", ")}`);
