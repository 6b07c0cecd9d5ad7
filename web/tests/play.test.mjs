// The game in a phone browser: the level-1 tutorial played with touch drags, the level won, the
// saves surviving a reload, a damaged save, the pause while hidden, offline play from the
// service worker, and the size of what the page loads. Screenshots go to artifacts/web/.
import assert from "node:assert/strict";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { gzipSync } from "node:zlib";

import { isCopy } from "../tools/compress.mjs";

import {
  artifacts,
  board,
  chooseMove,
  dragDockToCell,
  finger,
  frames,
  look,
  mouse,
  openBrowser,
  openPage,
  phone,
  pickable,
  quickPhone,
  playable,
  screenshot,
  site,
  start,
  state,
  until,
} from "./harness.mjs";

// Records every navigator.vibrate call of the page (the game's haptics).
function recordVibrations() {
  window.eyeletVibrations = [];
  Object.defineProperty(Navigator.prototype, "vibrate", {
    configurable: true,
    value: (pattern) => {
      window.eyeletVibrations.push(pattern);
      return true;
    },
  });
}

describe("Eyelet in a phone browser", () => {
  let env;
  before(async () => {
    env = await openBrowser();
  });
  after(async () => {
    await env?.close();
  });

  test("the level-1 tutorial by touch, the level won, and the saves after a reload", async () => {
    const context = await env.browser.newContext(phone);
    await context.addInitScript(recordVibrations);
    const page = await openPage(context);
    const loaded = [];
    page.on("response", (r) =>
      loaded.push({ path: new URL(r.url()).pathname, encoding: r.headers()["content-encoding"] || "identity" })
    );
    await start(page, env.url + "?seed=3");

    const first = await playable(page);
    assert.equal(first.level, 1);
    assert.deepEqual(first.progress, { finished: 0, total: 4 });
    assert.equal(first.coins, 0);
    assert.equal(first.gameState, "Scene");
    assert.deepEqual({ width: first.screen.width, height: first.screen.height }, { width: 1170, height: 2532 });
    // SwiftShader rasterises on the CPU, where every sample costs as much as a pixel.
    assert.match(first.gpu, /SwiftShader/, "the browser tests draw with SwiftShader");
    assert.equal(first.samples, 0, "no multisampling on a software GPU (the edges are smoothed instead)");
    assert.deepEqual(
      first.dock.map((d) => d.pickable),
      [false, false, true],
      "only the last dock shoe may be picked first"
    );
    await screenshot(page, "01-level1-start.png");

    assert.deepEqual(await look(page, () => window.eyelet.audio()), [], "no sound opened before the first touch");

    // The tutorial's three moves.
    for (const [slot, cell] of [
      [2, 5],
      [1, 6],
      [0, 2],
    ]) {
      await playable(page);
      assert.ok(await dragDockToCell(page, slot, cell), `dock ${slot} could not be picked up by touch`);
      await until(page, `the shoe from dock ${slot} on cell ${cell}`, async (p) => (await board(p)).cells[cell].laces);
    }
    assert.deepEqual(await look(page, () => window.eyelet.audio()), ["running"], "the first touch started the sound");
    // The drops were heard: the stream scheduled its buffers on the context's clock.
    const heard = await look(page, () => window.Module.pageSound && window.Module.pageSound.next);
    assert.ok(heard > 0, `the drops' sounds were streamed (the stream reaches ${heard} s)`);
    const tutorial = await until(page, "two packed boxes", async (p) => {
      const s = await state(p);
      return s.progress.finished >= 2 ? s : null;
    });
    assert.deepEqual(tutorial.progress, { finished: 2, total: 4 });
    assert.equal(tutorial.level, 1);
    await screenshot(page, "02-tutorial-done.png");

    const vibrations = await look(page, () => window.eyeletVibrations);
    assert.ok(
      vibrations.some((p) => JSON.stringify(p) === "[10]"),
      `a light tap when a shoe was picked up; got ${JSON.stringify(vibrations)}`
    );

    // The rest of the level, one sensible move at a time.
    const won = (s) => s.progress.finished >= s.progress.total || s.level !== 1;
    for (let move = 0; move < 30; move++) {
      const s = await until(page, "a move or the win", async (p) => {
        const now = await state(p);
        return won(now) ? now : pickable(p);
      });
      if (won(s)) break;
      const choice = chooseMove(await board(page));
      if (!choice) continue;
      await dragDockToCell(page, choice.slot, choice.cell);
    }
    const end = await until(page, "the level to be won", async (p) => {
      const s = await state(p);
      return s.progress.finished >= s.progress.total ? s : null;
    });
    assert.equal(end.progress.finished, 4);
    // The payout is over when the button to go on appears.
    await until(page, "the button after the level", (p) => look(p, () => window.eyelet.controlPoint("btnPlay")), 30000);
    const paid = await state(page);
    assert.ok(paid.coins > 0, "coins paid for the won level");
    await screenshot(page, "03-level1-won.png");
    const saved = await look(page, () => ({
      level: localStorage.getItem("eyelet.CurrentLevel"),
      coins: localStorage.getItem("eyelet.Coin"),
    }));
    assert.deepEqual(saved, { level: "2", coins: String(paid.coins) }, "saved at once in localStorage");

    // Size of what the first visit loads, raw and as gzip sends it: the page's own requests and,
    // for offline play, the service worker's copy of every file of the site.
    const siteFiles = readdirSync(site).filter((f) => !f.startsWith(".") && !isCopy(f));
    const pageFiles = [...new Set(loaded.map((l) => l.path))].map((p) => (p.endsWith("/") ? "index.html" : p.slice(1)));
    // How the server sent each file of the page (the build's brotli copy where the browser takes it).
    const sent = Object.fromEntries(loaded.map((l) => [l.path.endsWith("/") ? "index.html" : l.path.slice(1), l.encoding]));
    const sizes = Object.fromEntries(
      siteFiles.map((f) => {
        const body = readFileSync(join(site, f));
        return [f, { raw: body.length, gzip: gzipSync(body, { level: 9 }).length, sent: sent[f] }];
      })
    );
    const total = (files) =>
      files.reduce((t, f) => ({ raw: t.raw + sizes[f].raw, gzip: t.gzip + sizes[f].gzip }), { raw: 0, gzip: 0 });
    const kib = (n) => (n / 1024).toFixed(1) + " KiB";
    const firstFrameMs = await look(page, () => window.eyelet.firstFrameMs);
    const breakdown = await look(page, () => window.eyelet.startBreakdown());
    const report = { files: sizes, page: total(pageFiles), site: total(siteFiles), pageFiles, firstFrameMs, breakdown };
    writeFileSync(join(artifacts, "size.json"), JSON.stringify(report, null, 2) + "\n");
    console.log(
      `the page's own ${pageFiles.length} files: ${kib(report.page.raw)} raw, ${kib(report.page.gzip)} gzip; ` +
        `the whole site (${siteFiles.length} files, cached for offline play): ${kib(report.site.raw)} raw, ` +
        `${kib(report.site.gzip)} gzip; first frame ${firstFrameMs.toFixed(0)} ms after navigation`
    );
    const parts = Object.entries(breakdown.startUpParts).map(([k, v]) => `${k} ${v.toFixed(0)}`);
    console.log(
      `the cold first frame: download ${breakdown.download.toFixed(0)} ms, instantiate ` +
        `${breakdown.instantiate.toFixed(0)} ms, start-up ${breakdown.startUp.toFixed(0)} ms (${parts.join(", ")}), ` +
        `first draw ${breakdown.firstDraw.toFixed(0)} ms`
    );
    for (const f of ["index.html", "boot.js", "eyelet.js", "eyelet.wasm", "eyelet.data"]) {
      assert.ok(pageFiles.includes(f), `the page loaded ${f}`);
      assert.notEqual(sent[f], "identity", `${f} was sent compressed`);
    }
    console.log(`sent as: ${Object.entries(sent).map(([f, e]) => `${f} ${e}`).join(", ")}`);
    assert.ok(report.site.gzip <= 800 * 1000, `the site is ${report.site.gzip} bytes compressed, over the 800 KB budget`);

    // A reload starts where the saves say: the next level, the coins kept.
    await page.reload();
    await look(page, () => window.eyelet.ready);
    const again = await playable(page);
    assert.equal(again.level, 2);
    assert.equal(again.coins, paid.coins);
    await screenshot(page, "04-after-reload.png");
    await context.close();
  });

  test("on a desktop the mouse is the finger", async () => {
    const context = await env.browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    const page = await openPage(context);
    await start(page, env.url);
    const s = await playable(page);
    assert.deepEqual(s.screen, { width: 540, height: 960 });
    assert.ok(await dragDockToCell(page, 2, 5, mouse(page)), "the mouse picked the dock shoe up");
    await until(page, "the shoe on cell 5", async (p) => (await board(p)).cells[5].laces);
    await context.close();
  });

  test("a notch and a home bar: the page hands their safe-area insets to the game", async () => {
    const context = await env.browser.newContext(quickPhone);
    const page = await openPage(context);
    // As a phone with a notch pads the page's safe-area element (env(safe-area-inset-*)).
    await page.addInitScript(() => {
      document.addEventListener("DOMContentLoaded", () => {
        const s = document.createElement("style");
        s.textContent = "#safe-area { padding: 47px 0 34px 0 !important; }";
        document.head.appendChild(s);
      });
    });
    await start(page, env.url);
    const s = await playable(page);
    assert.deepEqual(s.safeArea, { left: 0, top: 47, right: 0, bottom: 34 });
    for (const d of (await board(page)).dock) assert.ok(d.point.y < 844 - 34, "a dock shoe lies under the home bar");
    await screenshot(page, "06-safe-area.png");
    await context.close();
  });

  test("a damaged save is ignored and the rest of the saves still count", async () => {
    const context = await env.browser.newContext(quickPhone);
    await context.addInitScript(() => {
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem("eyelet.CurrentLevel", "3");
      localStorage.setItem("eyelet.Coin", "12abc");
      localStorage.setItem("eyelet.Attempt", "99999999999999");
      localStorage.setItem("eyelet.Bad key", "1");
    });
    const page = await openPage(context);
    await start(page, env.url);
    const s = await playable(page);
    assert.equal(s.level, 3, "the good entry was read");
    assert.equal(s.coins, 0, "the damaged coin entry reads as none");
    assert.equal(s.gameState, "Scene");
    assert.ok(page.log.some((l) => l.includes("ignored the damaged saved entry eyelet.Coin")), page.log.join("\n"));
    // The damaged entry is replaced by the next write of that key, once a copy of it is kept.
    assert.match(await look(page, () => localStorage.getItem("eyelet.Attempt")), /^-?\d+$/);
    const copies = await look(page, () => [localStorage.getItem("eyelet-damaged.Attempt"), localStorage.getItem("eyelet-damaged.Coin")]);
    assert.deepEqual(copies, ["99999999999999", "12abc"]);
    assert.ok(page.log.some((l) => l.includes("kept as eyelet-damaged.Attempt")), page.log.join("\n"));
    await context.close();
  });

  test("storage that is missing, refuses or is full: the game plays on and says once that nothing is kept", async () => {
    const cases = [
      {
        what: "storage switched off (reading localStorage throws)",
        options: phone,
        init: () => {
          Object.defineProperty(window, "localStorage", {
            configurable: true,
            get() {
              throw new DOMException("The operation is insecure.", "SecurityError");
            },
          });
        },
      },
      {
        what: "a full quota (every write throws)",
        options: quickPhone,
        init: () => {
          Storage.prototype.setItem = function () {
            throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
          };
        },
      },
    ];
    for (const c of cases) {
      const context = await env.browser.newContext(c.options);
      await context.addInitScript(c.init);
      const page = await openPage(context);
      await start(page, env.url);
      const shown = await until(page, `the notice (${c.what})`, async (p) => ((await state(p)).notice ? state(p) : null));
      assert.match(shown.notice, /progress will not be kept/, c.what);
      if (c.options === phone) await screenshot(page, "storage-notice.png");
      const s = await playable(page);
      assert.equal(s.level, 1, `${c.what}: the game plays on from its first level`);
      assert.ok(await dragDockToCell(page, 2, 5), `${c.what}: a shoe can be played`);
      const told = page.log.filter((l) => l.includes("will not be kept"));
      assert.equal(told.length, 1, `${c.what}: said once\n${page.log.join("\n")}`);
      await context.close();
    }
  });

  test("the game stands still while the page is hidden", async () => {
    const context = await env.browser.newContext(quickPhone);
    await context.addInitScript(() => {
      let hidden = false;
      Object.defineProperty(Document.prototype, "hidden", { configurable: true, get: () => hidden });
      Object.defineProperty(Document.prototype, "visibilityState", {
        configurable: true,
        get: () => (hidden ? "hidden" : "visible"),
      });
      window.eyeletSetHidden = (h) => {
        hidden = h;
        document.dispatchEvent(new Event("visibilitychange"));
      };
    });
    const page = await openPage(context);
    await start(page, env.url);
    await playable(page);
    // A tap on the background starts the sound.
    const tap = await finger(page);
    await tap.down({ x: 20, y: 300 });
    await tap.up();
    await until(page, "the sound to start", (p) => look(p, () => window.eyelet.audio()[0] === "running"));

    await look(page, () => window.eyeletSetHidden(true));
    await frames(page);
    const hidden = await state(page);
    assert.equal(hidden.paused, true);
    await until(page, "the sound to stop", (p) => look(p, () => window.eyelet.audio()[0] === "suspended"));
    await page.waitForTimeout(700);
    const later = await state(page);
    assert.equal(later.time, hidden.time, "no game time passes while hidden");

    await look(page, () => window.eyeletSetHidden(false));
    await frames(page);
    const shown = await state(page);
    assert.equal(shown.paused, false);
    assert.ok(shown.time > hidden.time, "time runs again");
    assert.ok(shown.time - hidden.time < 0.5, `the hidden gap is not one long frame (${shown.time - hidden.time} s)`);
    await until(page, "the sound to come back", (p) => look(p, () => window.eyelet.audio()[0] === "running"));
    await context.close();
  });

  test("a still screen stops the frame loop, game time keeps up, and a touch wakes it", async () => {
    const context = await env.browser.newContext(quickPhone);
    // Every tip seen (all their bits): no line comes and goes over the level.
    await context.addInitScript(() => {
      localStorage.setItem("eyelet.CurrentLevel", "5");
      localStorage.setItem("eyelet.TipsSeen", String(2 ** 30 - 1));
    });
    const page = await openPage(context);
    await start(page, env.url + "?seed=5");
    await playable(page);
    await page.waitForTimeout(2500);
    const still = await state(page);
    await page.waitForTimeout(1500);
    const later = await state(page);
    // At 60 frames a second this would be about 90 frames; asleep, a few wakes for due waits.
    assert.ok(later.frame - still.frame <= 12, `${later.frame - still.frame} frames ran on a still screen`);
    assert.ok(later.time - still.time > 0.9, `game time kept up while asleep (${later.time - still.time} s in 1.5 s)`);

    const choice = chooseMove(await board(page));
    assert.ok(choice, "a move to make");
    assert.ok(await dragDockToCell(page, choice.slot, choice.cell), "the touch woke the page and picked the shoe up");
    await until(page, "the shoe on its cell", async (p) => (await board(p)).cells[choice.cell].laces);
    await context.close();
  });

  test("a lost WebGL context starts the page afresh from the saves", async () => {
    const context = await env.browser.newContext(quickPhone);
    const page = await openPage(context);
    await start(page, env.url);
    await playable(page);
    await look(page, () => localStorage.setItem("eyelet.Coin", "77"));
    await look(page, () => {
      window.eyeletBeforeLoss = true;
      const lose = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 100);
    });
    await until(page, "the page to start again", (p) =>
      // While the page loads again there may be no page to look at for a moment.
      look(p, () => !window.eyeletBeforeLoss && window.eyelet && window.eyelet.firstFrameMs !== null).catch(() => null)
    );
    const s = await playable(page);
    assert.equal(s.coins, 77, "the page loaded again and read the saves");
    await context.close();
  });

  test("the manifest makes an installable portrait app with our icons", async () => {
    const context = await env.browser.newContext(quickPhone);
    const page = await openPage(context);
    await start(page, env.url);
    const { errors, data } = await page.cdp.send("Page.getAppManifest");
    assert.deepEqual(errors, [], "the browser read the manifest without complaint");
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, "Eyelet");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "portrait");
    // Each icon as the browser decodes it: as large as the manifest says, and the very pixels the
    // build drew (the PNG that icons.mjs wrote beside the site, before it became a WebP file).
    const drawn = join(site, "..", "icons");
    for (const icon of manifest.icons) {
      const r = await page.request.get(new URL(icon.src, env.url).href);
      assert.equal(r.status(), 200, icon.src);
      assert.equal(r.headers()["content-type"], icon.type, `${icon.src} is sent as what the manifest says`);
      const original = readFileSync(join(drawn, icon.src.replace(/\.webp$/, ".png")));
      const decoded = await look(
        page,
        async ([src, png]) => {
          const pixels = async (blob) => {
            const bitmap = await createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" });
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const g = canvas.getContext("2d");
            g.drawImage(bitmap, 0, 0);
            return { size: `${bitmap.width}x${bitmap.height}`, rgba: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
          };
          const served = await pixels(await (await fetch(src)).blob());
          const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
          const made = await pixels(new Blob([bytes], { type: "image/png" }));
          let differ = 0;
          for (let i = 0; i < made.rgba.length; i++) differ += made.rgba[i] !== served.rgba[i];
          return { size: served.size, drawnSize: made.size, differ };
        },
        [icon.src, original.toString("base64")]
      );
      assert.equal(decoded.size, icon.sizes, `${icon.src} is as large as the manifest says`);
      assert.equal(decoded.drawnSize, icon.sizes, `${icon.src} was drawn at that size`);
      assert.equal(decoded.differ, 0, `${icon.src} holds the pixels drawn`);
    }
    const touch = await page.request.get(new URL("apple-touch-icon.png", env.url).href);
    assert.equal((await touch.body()).subarray(1, 4).toString(), "PNG", "the Apple touch icon is a PNG, as iOS wants");
    await context.close();
  });

  test("a second visit plays offline", async () => {
    const context = await env.browser.newContext(quickPhone);
    const page = await openPage(context);
    await start(page, env.url);
    await look(page, () => navigator.serviceWorker.ready);
    await until(page, "the service worker to control the page", (p) =>
      look(p, async () => {
        const keys = await caches.keys();
        return keys.some((k) => k.startsWith("eyelet-")) && navigator.serviceWorker.controller !== null;
      })
    );
    await context.setOffline(true);
    const fromNetwork = [];
    page.on("response", (r) => {
      if (!r.fromServiceWorker()) fromNetwork.push(r.url());
    });
    await page.reload();
    await look(page, () => window.eyelet.ready);
    const s = await playable(page);
    assert.equal(s.level, 1);
    assert.deepEqual(fromNetwork, [], "every file came from the service worker");
    await screenshot(page, "05-offline.png");
    await context.close();
  });
});
