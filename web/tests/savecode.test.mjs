// A save carried from one browser to another by its code: the first shares it (the share sheet of
// a phone), the second reads it from the clipboard or, when the browser will not give the
// clipboard, from the player's paste into a prompt; a damaged code changes nothing, a good one
// says what it will change and waits for the confirmation. The page also asks to keep its storage
// and says the answer.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { finger, frames, look, openBrowser, openPage, phone, playable, screenshot, start, state, until } from "./harness.mjs";

async function tap(page, name) {
  const p = await until(page, `the control ${name}`, (pg) => look(pg, (n) => window.eyelet.controlPoint(n), name));
  const f = await finger(page);
  await f.down(p);
  await frames(page);
  await f.up();
  await frames(page);
  await page.waitForTimeout(400);
}

const popup = async (page) => (await state(page)).progressPopup;
const saved = (page) =>
  look(page, () => Object.fromEntries(Object.keys(localStorage).filter((k) => k.startsWith("eyelet.")).map((k) => [k, localStorage.getItem(k)])));

describe("save codes between browsers", () => {
  let env;
  before(async () => {
    env = await openBrowser();
  });
  after(async () => {
    await env.close();
  });

  test("a code shared from one browser loads into another only on the confirmation", async () => {
    const from = await env.browser.newContext(phone);
    await from.addInitScript(() => {
      localStorage.setItem("eyelet.CurrentLevel", "6");
      localStorage.setItem("eyelet.Coin", "430");
      localStorage.setItem("eyelet.BoosterCount0", "2");
      window.eyeletShared = [];
      Object.defineProperty(Navigator.prototype, "share", {
        configurable: true,
        value: (data) => {
          window.eyeletShared.push(data.text);
          return Promise.resolve();
        },
      });
    });
    const a = await openPage(from);
    await start(a, env.url);
    await playable(a);
    await tap(a, "btnSettings");
    await tap(a, "btnProgress");
    const shown = await until(a, "the storage's answer", async (p) => ((await popup(p))?.keep ? popup(p) : null));
    assert.match(shown.keep, /^This browser (will keep|may clear|does not say)/);
    assert.match(shown.record, /HIGHEST LEVEL {2}6/);
    await tap(a, "btnCopySaveCode");
    const code = (await look(a, () => window.eyeletShared))[0];
    assert.match(code, /^EY1[A-Za-z0-9_-]+$/);
    assert.ok(code.length < 80, code);
    assert.equal((await popup(a)).changes, code, "the code is shown too");
    await from.close();

    const to = await env.browser.newContext(phone);
    await to.addInitScript(() => {
      // The clipboard holds what the test puts there; "refuse" makes the browser keep it back.
      window.eyeletClipboard = "";
      Object.defineProperty(navigator, "clipboard", {
        configurable: true,
        value: {
          readText: () => (window.eyeletClipboard === "refuse" ? Promise.reject(new DOMException("no", "NotAllowedError")) : Promise.resolve(window.eyeletClipboard)),
          writeText: (t) => Promise.resolve(void (window.eyeletClipboard = t)),
        },
      });
    });
    const b = await openPage(to);
    await start(b, env.url);
    await playable(b);
    const before = await saved(b);
    await tap(b, "btnSettings");
    await tap(b, "btnProgress");

    const damaged = code.slice(0, 6) + (code[6] === "A" ? "B" : "A") + code.slice(7);
    await look(b, (t) => void (window.eyeletClipboard = t), damaged);
    await tap(b, "btnLoadSaveCode");
    const refused = await until(b, "the refusal", async (p) => ((await popup(p))?.status.includes("damaged") ? popup(p) : null));
    assert.equal(refused.waiting, false);
    assert.deepEqual(await saved(b), before, "a damaged code changes nothing");

    // The clipboard kept back: the player pastes into the prompt.
    await look(b, () => void (window.eyeletClipboard = "refuse"));
    b.once("dialog", (d) => d.accept(code));
    await tap(b, "btnLoadSaveCode");
    const asked = await until(b, "the question", async (p) => ((await popup(p))?.waiting ? popup(p) : null));
    assert.equal(asked.changes, "LEVEL 1 TO 6\nCOINS 0 TO 430\nBOOSTERS 0 0 0 0 TO 2 0 0 0");
    assert.deepEqual(await saved(b), before, "nothing written before the confirmation");
    await screenshot(b, "save-code-load.png");

    await tap(b, "btnConfirmLoad");
    await until(b, "the loaded level", async (p) => (await state(p)).level === 6);
    const after = await saved(b);
    assert.equal(after["eyelet.CurrentLevel"], "6");
    assert.equal(after["eyelet.Coin"], "430");
    assert.equal(after["eyelet.BoosterCount0"], "2");
    assert.equal((await state(b)).coins, 430);
    await to.close();
  });
});
