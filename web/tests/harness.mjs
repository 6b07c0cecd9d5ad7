// What the browser tests share: our own local server on a free loopback port, Debian's Chromium
// through playwright-core (never a downloaded browser), a phone-sized touch context, real touch
// drags through the browser's input pipeline, and the page's query.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { startServer } from "../server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const repo = resolve(here, "..", "..");
export const site = process.env.EYELET_SITE || join(repo, "build-web", "site");
export const artifacts = process.env.EYELET_ARTIFACTS || join(repo, "artifacts", "web");
mkdirSync(artifacts, { recursive: true });

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The same phone drawing one pixel per CSS pixel: for the checks that are not about the picture,
// three times quicker in a software renderer.
export const quickPhone = { ...phone, deviceScaleFactor: 1 };

function chromiumPath() {
  if (process.env.EYELET_CHROMIUM) return process.env.EYELET_CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("no chromium on PATH (install Debian's chromium)");
  }
}

// extraArgs: more Chromium switches (the benchmarks mark their browser with one to find its
// processes); root: the folder served (the benchmarks' floor page), else the site.
export async function openBrowser(extraArgs = [], root = site) {
  const { server, url } = await startServer({ root, port: 0 });
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: [
      ...extraArgs,
      "--use-gl=swiftshader",
      "--enable-unsafe-swiftshader",
      "--ignore-gpu-blocklist",
      "--no-sandbox",
      "--disable-dev-shm-usage",
      // As on phones: no sound until the page has had a tap.
      "--autoplay-policy=document-user-activation-required",
    ],
  });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((r) => server.close(r));
    },
  };
}

// A page that keeps what the game printed and any page error, for failure messages.
export async function openPage(context) {
  const page = await context.newPage();
  page.log = [];
  page.on("console", (m) => page.log.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => page.log.push(`pageerror: ${e.message}`));
  page.cdp = await context.newCDPSession(page);
  return page;
}

// Runs fn(arg) in the page and returns its (awaited) value. Unlike page.evaluate, this is no user
// gesture for the browser: the page must not count a test's look at it as a tap (sound may only
// start after a real one).
export async function look(page, fn, arg) {
  const r = await page.cdp.send("Runtime.evaluate", {
    expression: `(${fn.toString()})(${arg === undefined ? "" : JSON.stringify(arg)})`,
    returnByValue: true,
    awaitPromise: true,
    userGesture: false,
  });
  if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

export async function start(page, url) {
  await page.goto(url);
  try {
    await look(page, () => window.eyelet.ready);
  } catch (e) {
    throw new Error(`the game did not start: ${e.message}\n${page.log.join("\n")}`);
  }
}

export const state = (page) => look(page, () => window.eyelet.state());
export const board = (page) => look(page, () => window.eyelet.board());

// Two animation frames: whatever the page was told has been through one whole game frame.
export const frames = (page) =>
  look(page, () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Polls fn(page) until it returns something truthy; fails with the last state after timeoutMs.
export async function until(page, what, fn, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn(page);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; state: ${JSON.stringify(await state(page))}`);
    await page.waitForTimeout(50);
  }
}

export async function screenshot(page, name) {
  await page.screenshot({ path: join(artifacts, name) });
}

// A finger through the browser's own touch input (touchstart / touchmove / touchend events).
export async function finger(page) {
  const send = (type, p) =>
    page.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4 }] : [] });
  return {
    down: (p) => send("touchStart", p),
    move: (p) => send("touchMove", p),
    up: () => send("touchEnd", null),
  };
}

// The mouse, the desktop's finger, through the browser's own mouse input.
export function mouse(page) {
  return {
    down: async (p) => {
      await page.mouse.move(p.x, p.y);
      await page.mouse.down();
    },
    move: (p) => page.mouse.move(p.x, p.y),
    up: () => page.mouse.up(),
  };
}

// Presses on `from` and moves as a hand would, watching where the carried shoe is seen, until it
// is over the target cell; then lifts. Returns whether a shoe was carried.
export async function drag(page, from, cell, pointer) {
  const f = pointer || (await finger(page));
  await f.down(from);
  await frames(page);
  if (!(await look(page, () => window.eyelet.carriedPoint()))) {
    await f.up();
    await frames(page);
    return false;
  }
  const goal = await look(page, (i) => window.eyelet.cellPoint(i), cell);
  let p = { ...from };
  let settled = 0;
  for (let step = 0; step < 150; step++) {
    const seen = await look(page, () => window.eyelet.carriedPoint());
    if (!seen) break;
    const ex = goal.x - seen.x, ey = goal.y - seen.y;
    // A cell is some 50 CSS pixels wide: 2 pixels off its centre is on it.
    if (Math.hypot(ex, ey) < 2) {
      if (++settled >= 2) break;
    } else {
      settled = 0;
    }
    let sx = ex * 0.6, sy = ey * 0.6;
    const len = Math.hypot(sx, sy);
    if (len > 40) {
      sx *= 40 / len;
      sy *= 40 / len;
    }
    p = { x: p.x + sx, y: p.y + sy };
    await f.move(p);
    await frames(page);
  }
  await f.up();
  await frames(page);
  return true;
}

export async function dragDockToCell(page, slot, cell, pointer) {
  const from = await look(page, (k) => window.eyelet.dockPoint(k), slot);
  return drag(page, from, cell, pointer);
}

// The state when the player may pick a dock shoe: the input is open and a pickable dock shoe
// stands still on its slot (shoes are dealt with a short flight into the dock); else null.
export async function pickable(page) {
  const s = await state(page);
  if (!s.canTouch || !s.isAlive) return null;
  const b = await board(page);
  for (const d of b.dock.filter((x) => x.pickable)) {
    const slot = await look(page, (k) => window.eyelet.dockPoint(k), d.slot);
    if (Math.hypot(d.point.x - slot.x, d.point.y - slot.y) < 1) return s;
  }
  return null;
}

export const playable = (page) => until(page, "a dock shoe to pick", pickable);

// A sensible move: the pickable dock shoe and the free tile whose
// neighbours share the most lace colours with it.
export function chooseMove(b) {
  const neighbours = (i) => {
    const r = Math.floor(i / b.width), c = i % b.width;
    return [
      [r + 1, c],
      [r - 1, c],
      [r, c + 1],
      [r, c - 1],
    ]
      .filter(([rr, cc]) => rr >= 0 && rr < b.height && cc >= 0 && cc < b.width)
      .map(([rr, cc]) => rr * b.width + cc);
  };
  let best = null;
  for (const d of b.dock.filter((x) => x.pickable)) {
    b.cells.forEach((cell, i) => {
      if (cell.kind !== "tile" || cell.laces) return;
      let score = 0;
      for (const n of neighbours(i)) {
        const laces = b.cells[n].laces;
        if (laces) score += d.laces.filter((colour) => laces.includes(colour)).length;
      }
      if (!best || score > best.score) best = { score, slot: d.slot, cell: i };
    });
  }
  return best;
}
