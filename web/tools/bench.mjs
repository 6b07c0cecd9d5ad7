// Figures of the page in Debian's Chromium (SwiftShader, the phone of the browser tests):
//   node web/tools/bench.mjs start [RUNS] [--net]   the cold first frame after navigation, RUNS times (5);
//                                                   --net over a phone's network: 9 Mbit/s down, 40 ms round trip
//   node web/tools/bench.mjs idle [SECONDS]         CPU of the browser's processes while the screen is still (10)
//   node web/tools/bench.mjs size                   every file of the site raw, gzip -9 and brotli (the build's
//                                                   strongest settings), the whole site and the files of the start
// --floor measures the same on the floor page instead (bench/floor: the least a WebGL2 page built
// with the game's flags does, an animation-frame loop that draws nothing), built by web/build.sh.
// `start` opens each run in a fresh browser context (an empty cache, no service worker) after one
// run that is not counted (the browser's own processes start with it), and prints where the
// time went: download, instantiate, start-up (with its parts) and the first draw, then the
// minimum, median and maximum of each. `idle` loads level 5, waits for it to be dealt and at rest
// and measures the CPU time of every process of the browser over SECONDS, by kind.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { look, openBrowser, openPage, phone, playable, repo, site, start } from "../tests/harness.mjs";
import { compress, isCopy } from "./compress.mjs";

const args = process.argv.slice(2);
const flags = new Set(args.filter((a) => a.startsWith("--")));
const [mode = "start", countArg] = args.filter((a) => !a.startsWith("--"));
const floor = flags.has("--floor");
const root = floor ? join(repo, process.env.EYELET_WEB_BUILD || "build-web", "floor") : undefined;
// A phone's network as Chromium's developer tools emulate it: the round trip added to every
// request, the download shared by the requests in flight.
const network = flags.has("--net") ? { mbit: 9, rttMs: 40 } : null;

function summary(values) {
  const v = [...values].sort((a, b) => a - b);
  return { min: v[0], median: v[Math.floor((v.length - 1) / 2)], max: v[v.length - 1] };
}

const ms = (n) => (n === undefined ? "-" : n.toFixed(0).padStart(5));

async function cold(runs) {
  const env = await openBrowser([], root);
  const rows = [];
  if (network) console.log(`over ${network.mbit} Mbit/s down with a ${network.rttMs} ms round trip`);
  try {
    for (let run = 0; run <= runs; run++) {
      const context = await env.browser.newContext(phone);
      const page = await openPage(context);
      if (network) {
        await page.cdp.send("Network.enable");
        await page.cdp.send("Network.emulateNetworkConditions", {
          offline: false,
          latency: network.rttMs,
          downloadThroughput: (network.mbit * 1e6) / 8,
          uploadThroughput: (network.mbit * 1e6) / 8,
        });
      }
      await start(page, env.url);
      const b = await look(page, () => window.eyelet.startBreakdown());
      // When each request started and ended, to see what waited for what.
      b.requests = await look(page, () =>
        performance
          .getEntriesByType("resource")
          .map((r) => `${new URL(r.name).pathname.slice(1) || "/"} ${r.startTime.toFixed(0)}-${r.responseEnd.toFixed(0)}`)
          .join(", ")
      );
      await context.close();
      if (run === 0) continue;
      rows.push(b);
      const parts = Object.entries(b.startUpParts)
        .map(([k, v]) => `${k} ${v.toFixed(0)}`)
        .join(", ");
      console.log(
        `run ${run}: first frame ${ms(b.total)} ms = download ${ms(b.download)} + instantiate ${ms(b.instantiate)}` +
          ` + start-up ${ms(b.startUp)} (${parts}) + first draw ${ms(b.firstDraw)}`
      );
      console.log(`  requests (ms from navigation): ${b.requests}`);
    }
  } finally {
    await env.close();
  }
  console.log(`over ${runs} cold starts, min / median / max in ms:`);
  for (const key of ["total", "download", "instantiate", "startUp", "firstDraw"]) {
    const s = summary(rows.map((r) => r[key]));
    console.log(`  ${key.padEnd(12)} ${ms(s.min)} / ${ms(s.median)} / ${ms(s.max)}`);
  }
  for (const key of Object.keys(rows[0].startUpParts)) {
    const s = summary(rows.map((r) => r.startUpParts[key]));
    console.log(`  startUp.${key.padEnd(9)}${ms(s.min)} / ${ms(s.median)} / ${ms(s.max)}`);
  }
}

// Every process as { pid, ppid, ticks (user + system), kind (Chromium's --type, or "browser") }.
function processes() {
  const out = [];
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      // Chromium rewrites the command lines of its children as one string with spaces.
      const cmdline = readFileSync(`/proc/${name}/cmdline`, "utf8").split(/[\0 ]/);
      const type = cmdline.find((a) => a.startsWith("--type="));
      out.push({
        pid: Number(name),
        ppid: Number(fields[1]),
        ticks: Number(fields[11]) + Number(fields[12]),
        kind: type ? type.slice(7) : "browser",
        cmdline,
      });
    } catch {
      // gone while we looked
    }
  }
  return out;
}

// CPU ticks so far of the browser started with `marker` and of all its descendants, by kind.
function browserTicks(marker) {
  const all = processes();
  const root = all.find((p) => p.cmdline.includes(marker) && p.kind === "browser");
  if (!root) throw new Error("the browser's process was not found");
  const mine = new Set([root.pid]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const p of all)
      if (!mine.has(p.pid) && mine.has(p.ppid)) {
        mine.add(p.pid);
        grew = true;
      }
  }
  const byKind = {};
  for (const p of all) if (mine.has(p.pid)) byKind[p.kind] = (byKind[p.kind] || 0) + p.ticks;
  return byKind;
}

async function idle(seconds) {
  const marker = `--eyelet-bench=${process.pid}`;
  const env = await openBrowser([marker], root);
  try {
    const context = await env.browser.newContext(phone);
    // A player back at level 5 who has seen every tip (all their bits): no line comes and goes
    // over the level.
    await context.addInitScript(() => {
      localStorage.setItem("eyelet.CurrentLevel", "5");
      localStorage.setItem("eyelet.TipsSeen", String(2 ** 30 - 1));
    });
    const page = await openPage(context);
    await start(page, env.url + "?seed=5");
    // The level dealt and at rest: a shoe can be picked, and two seconds more.
    if (!floor) await playable(page);
    await page.waitForTimeout(2000);
    const frame0 = await look(page, () => window.eyelet.state().frame);
    const before = browserTicks(marker);
    const t0 = performance.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const after = browserTicks(marker);
    const wall = (performance.now() - t0) / 1000;
    const frames = (await look(page, () => window.eyelet.state().frame)) - frame0;
    // The kernel counts in ticks of 1/100 s on Linux (USER_HZ).
    const share = (kind) => (((after[kind] || 0) - (before[kind] || 0)) / 100 / wall) * 100;
    const kinds = Object.keys(after).sort();
    const total = kinds.reduce((t, k) => t + share(k), 0);
    console.log(
      `idle page (level 5, no input) over ${wall.toFixed(1)} s, ${frames} game frames: ` +
        kinds.map((k) => `${k} ${share(k).toFixed(1)}%`).join(", ") +
        `; all ${total.toFixed(1)}% of one core`
    );
    await context.close();
  } finally {
    await env.close();
  }
}

// What the offline cache holds and what the first frame waits for, each file compressed here with
// the same settings (so that an older build's site compares fairly); PNG files as they are for
// brotli, which the server does not send them in.
function size() {
  const dir = root || site;
  const startFiles = new Set(["index.html", "boot.js", "eyelet.js", "eyelet.wasm", "eyelet.data", "floor.js", "floor.wasm"]);
  const rows = readdirSync(dir)
    .filter((f) => !f.startsWith(".") && !isCopy(f) && statSync(join(dir, f)).isFile())
    .sort()
    .map((f) => {
      const body = readFileSync(join(dir, f));
      const packed = !/\.(png|webp)$/.test(f);
      return { f, raw: body.length, gzip: gzipSync(body, { level: 9 }).length, br: packed ? compress(body, "br").length : body.length };
    });
  const kib = (n) => (n / 1024).toFixed(1).padStart(7);
  const line = (name, r) => console.log(`  ${name.padEnd(24)} ${kib(r.raw)} ${kib(r.gzip)} ${kib(r.br)}`);
  console.log(`${dir}, KiB:        raw    gzip  brotli`);
  for (const r of rows) line(r.f, r);
  const sum = (list) => list.reduce((t, r) => ({ raw: t.raw + r.raw, gzip: t.gzip + r.gzip, br: t.br + r.br }), { raw: 0, gzip: 0, br: 0 });
  line("the site", sum(rows));
  line("the start's files", sum(rows.filter((r) => startFiles.has(r.f))));
}

if (mode === "start") await cold(Number(countArg || 5));
else if (mode === "size") size();
else if (mode === "idle") await idle(Number(countArg || 10));
else {
  console.error("usage: node web/tools/bench.mjs start [RUNS] | idle [SECONDS] | size");
  process.exit(2);
}
