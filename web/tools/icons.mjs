// Draws the page's icons (two eyelets with a lace threaded through them on a warm tile) and
// writes them as PNG files. Usage: node icons.mjs OUT_DIR
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

import { PNG_SIGNATURE, pngChunk as chunk } from "./png.mjs";

const outDir = process.argv[2];
if (!outDir) {
  console.error("usage: node icons.mjs OUT_DIR");
  process.exit(2);
}

// --- PNG, truecolour or, where it looks the same, with a palette of 256 colours.
function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}
// Rows filtered as PNG allows (none, left, up, average, Paeth), each row's filter the one that
// leaves the smallest numbers, so smooth gradients and flat areas compress to little.
function filterRows(rows, channels) {
  const stride = rows[0].length;
  const raw = Buffer.alloc(rows.length * (stride + 1));
  for (let y = 0; y < rows.length; y++) {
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
  return raw;
}

function pngFile(size, colourType, idat, extra = []) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8;
  ihdr[9] = colourType;
  return Buffer.concat([
    PNG_SIGNATURE,
    chunk("IHDR", ihdr),
    ...extra,
    chunk("IDAT", deflateSync(idat, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// Truecolour: 8-bit RGB where every pixel is opaque, else RGBA.
function truecolour(size, rgba) {
  let opaque = true;
  for (let k = 3; k < rgba.length; k += 4) opaque = opaque && rgba[k] === 255;
  const channels = opaque ? 3 : 4;
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(size * channels);
    for (let x = 0; x < size; x++)
      for (let c = 0; c < channels; c++) row[x * channels + c] = rgba[(y * size + x) * 4 + c];
    rows.push(row);
  }
  return pngFile(size, opaque ? 2 : 6, filterRows(rows, channels));
}

// The same picture with at most 256 colours: the flat areas and the gradient's rows (the
// colours most pixels have) kept exactly, the rarer colours of the anti-aliased edges each drawn
// with the nearest colour kept. Returns the PNG and the largest change of any channel.
function indexed(size, rgba) {
  const count = new Map();
  for (let k = 0; k < rgba.length; k += 4) {
    const key = ((rgba[k] << 24) | (rgba[k + 1] << 16) | (rgba[k + 2] << 8) | rgba[k + 3]) >>> 0;
    count.set(key, (count.get(key) || 0) + 1);
  }
  const colours = [...count.entries()].sort((a, b) => b[1] - a[1]).map(([key]) => key);
  const split = (key) => [key >>> 24, (key >>> 16) & 255, (key >>> 8) & 255, key & 255];
  // Kept: the most common colours, then, of the rest, the one farthest from every kept colour,
  // again and again, so the palette reaches across the edges' blends too.
  const kept = colours.slice(0, 96).map(split);
  const rest = colours.slice(96).map(split);
  const far = rest.map((c) => nearest(kept, c).d);
  while (kept.length < 256 && rest.length > 0) {
    let pick = 0;
    for (let i = 1; i < rest.length; i++) if (far[i] > far[pick]) pick = i;
    if (far[pick] === 0) break;
    const c = rest[pick];
    kept.push(c);
    for (let i = 0; i < rest.length; i++) far[i] = Math.min(far[i], distance(rest[i], c));
  }
  // Each pixel the nearest kept colour, its error spread to the pixels after it (Floyd and
  // Steinberg), so a soft shadow stays soft instead of turning into rings; a pixel whose colour
  // is kept exactly passes nothing on.
  const exact = new Map(kept.map((c, i) => [((c[0] << 24) | (c[1] << 16) | (c[2] << 8) | c[3]) >>> 0, i]));
  const work = Float32Array.from(rgba);
  let worst = 0;
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(size);
    for (let x = 0; x < size; x++) {
      const k = (y * size + x) * 4;
      const key = ((rgba[k] << 24) | (rgba[k + 1] << 16) | (rgba[k + 2] << 8) | rgba[k + 3]) >>> 0;
      let i = exact.get(key);
      if (i === undefined) {
        const c = [0, 1, 2, 3].map((ch) => clamp(Math.round(work[k + ch]), 0, 255));
        i = nearest(kept, c).i;
        const spread = (dx, dy, w) => {
          const xx = x + dx, yy = y + dy;
          if (xx < 0 || xx >= size || yy >= size) return;
          const kk = (yy * size + xx) * 4;
          for (let ch = 0; ch < 4; ch++) work[kk + ch] += (work[k + ch] - kept[i][ch]) * w;
        };
        spread(1, 0, 7 / 16);
        spread(-1, 1, 3 / 16);
        spread(0, 1, 5 / 16);
        spread(1, 1, 1 / 16);
      }
      row[x] = i;
      for (let ch = 0; ch < 4; ch++) worst = Math.max(worst, Math.abs(kept[i][ch] - rgba[k + ch]));
    }
    rows.push(row);
  }
  const plte = Buffer.from(kept.flatMap((c) => c.slice(0, 3)));
  const alphas = kept.map((c) => c[3]);
  let last = alphas.length;
  while (last > 0 && alphas[last - 1] === 255) last--;
  const extra = [chunk("PLTE", plte)];
  if (last > 0) extra.push(chunk("tRNS", Buffer.from(alphas.slice(0, last))));
  // Palette rows compress best unfiltered as often as filtered: the smaller of the two.
  const plain = Buffer.concat(rows.map((r) => Buffer.concat([Buffer.from([0]), r])));
  const a = pngFile(size, 3, plain, extra), b = pngFile(size, 3, filterRows(rows, 1), extra);
  return { file: a.length <= b.length ? a : b, worst };
}

// Colours weighed as the eye roughly does, alpha as much as green (an edge against the tile).
function distance(a, b) {
  const dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2], da = a[3] - b[3];
  return 2 * dr * dr + 4 * dg * dg + 3 * db * db + 4 * da * da;
}
function nearest(palette, c) {
  let best = { i: 0, d: Infinity };
  for (let i = 0; i < palette.length; i++) {
    const d = distance(palette[i], c);
    if (d < best.d) best = { i, d };
  }
  return best;
}

// The smaller of the two, as long as no channel of any pixel moves by more than this (of 255):
// the dithered pixels of the soft shadows move by up to about 35, which no eye sees at the
// icon's size, while a picture gone wrong (the palette missing a whole area) moves by far more.
const kMostChange = 40;
const notes = [];
function png(size, rgba) {
  const full = truecolour(size, rgba);
  const few = indexed(size, rgba);
  const usePalette = few.worst <= kMostChange && few.file.length < full.length;
  notes.push(usePalette ? `${size} px with a palette (${few.file.length} bytes, ${full.length} in truecolour)` : `${size} px in truecolour`);
  return usePalette ? few.file : full;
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
console.log(`icons: ${icons.map((i, k) => `${i[0]} ${notes[k]}`).join(", ")}`);
