// A shared win: a level won by touch in one browser profile, shared with the share button, and the
// link opened in a second profile plays the same win back to the same end, then offers the level;
// the second profile's saves stay empty. A damaged link says so in one line and the game starts.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import {
  board,
  chooseMove,
  dragDockToCell,
  finger,
  frames,
  look,
  openBrowser,
  openPage,
  phone,
  pickable,
  quickPhone,
  screenshot,
  start,
  state,
  until,
} from "./harness.mjs";

// Keeps what the page hands to the Web Share API.
function recordShares() {
  window.eyeletShares = [];
  Object.defineProperty(Navigator.prototype, "share", {
    configurable: true,
    value: (data) => {
      window.eyeletShares.push(data);
      return Promise.resolve();
    },
  });
}

// The saved level 2 (an easy board past the tutorial), set before the game reads it.
function savedLevelTwo() {
  if (!sessionStorage.getItem("eyeletPrimed")) {
    localStorage.setItem("eyelet.CurrentLevel", "2");
    sessionStorage.setItem("eyeletPrimed", "1");
  }
}

const ended = async (p) => {
  const s = await state(p);
  return s.gameState === "GameOver" && s.progress.total > 0 && s.progress.finished >= s.progress.total ? s : null;
};

async function tap(page, control) {
  const at = await until(page, `the ${control} button`, (p) => look(p, (n) => window.eyelet.controlPoint(n), control), 30000);
  const f = await finger(page);
  await f.down(at);
  await frames(page);
  await f.up();
  await frames(page);
}

describe("a shared win", () => {
  let env;
  before(async () => {
    env = await openBrowser();
  });
  after(async () => {
    await env?.close();
  });

  test("is played back in another profile exactly as it was won, and the saves stay as they were", async () => {
    // The win, by touch.
    const first = await env.browser.newContext(quickPhone);
    await first.addInitScript(recordShares);
    await first.addInitScript(savedLevelTwo);
    const player = await openPage(first);
    await start(player, env.url + "?seed=17");
    for (let move = 0; move < 60; move++) {
      const s = await until(player, "a move or the win", async (p) => {
        const now = await state(p);
        return now.progress.total > 0 && now.progress.finished >= now.progress.total ? now : pickable(p);
      }, 30000);
      if (s.progress.total > 0 && s.progress.finished >= s.progress.total) break;
      const choice = chooseMove(await board(player));
      if (choice) await dragDockToCell(player, choice.slot, choice.cell);
    }
    const won = await until(player, "the win", ended, 30000);
    assert.equal(won.level, 3, "the level was won and the next one saved");
    const wonBoard = await board(player);
    // Winning level 2 hands out the hammer: its popup comes first (once it has faded in).
    await player.waitForTimeout(1500);
    await tap(player, "btnCloseUnlock");
    await player.waitForTimeout(1000);
    await tap(player, "btnShare");
    const shared = await until(player, "the share", (p) => look(p, () => window.eyeletShares[0]));
    assert.match(shared.text, /^Eyelet level 2: won in \d+ drops\.$/);
    const link = new URL(shared.url);
    assert.equal(link.origin + link.pathname, new URL(env.url).origin + "/");
    assert.match(link.hash, /^#r=[A-Za-z0-9_-]+$/);
    assert.ok(shared.url.length < 300, `a typical win's link is ${shared.url.length} characters`);
    console.log(`the shared link of a ${won.moves}-move win of level 2: ${shared.url.length} characters`);
    await first.close();

    // The link in a second profile (a phone at its real pixel ratio): the same win, move for move.
    const second = await env.browser.newContext(phone);
    const viewer = await openPage(second);
    await start(viewer, shared.url);
    const playing = await state(viewer);
    assert.equal(playing.replaying, true);
    assert.equal(await look(viewer, () => location.hash), "", "the record is taken out of the address");
    await until(viewer, "a few moves played back", async (p) => (await board(p)).cells.some((c) => c.laces), 30000);
    await screenshot(viewer, "share-01-replaying.png");
    const replayed = await until(viewer, "the replay's win", ended, 240000);
    const replayedBoard = await board(viewer);
    assert.deepEqual(replayed.progress, won.progress);
    assert.ok(won.wonFrame > 0);
    assert.equal(replayed.wonFrame, won.wonFrame, "the win in the same frame of the level");
    assert.deepEqual(
      replayedBoard.cells.map((c) => [c.kind, c.laces]),
      wonBoard.cells.map((c) => [c.kind, c.laces]),
      "the same board at the end"
    );
    await until(viewer, "the offer to play the level", (p) => look(p, () => window.eyelet.controlPoint("btnPlay")), 30000);
    await screenshot(viewer, "share-02-replayed.png");
    // Then the level itself is the viewer's to play; nothing of it reaches the saves.
    await tap(viewer, "btnPlay");
    const own = await until(viewer, "the level to play", async (p) => {
      const s = await state(p);
      return s.isAlive && !s.replaying && s.gameState === "Scene" ? s : null;
    }, 30000);
    assert.equal(own.level, 2);
    const stored = await look(viewer, () => Object.keys(localStorage).filter((k) => k.startsWith("eyelet.")));
    assert.deepEqual(stored, [], "a link never writes the saves");
    await second.close();
  });

  test("a damaged or foreign link says so in one line and the game starts as usual", async () => {
    for (const [fragment, why] of [
      ["#r=EbCdEfGh", "the shared link is damaged"],
      ["#r=AbCdEfGh", "the shared link is from another version of the game"],
      ["#r=" + "E".repeat(9000), "the shared link is too long or empty"],
    ]) {
      const context = await env.browser.newContext(quickPhone);
      const page = await openPage(context);
      await start(page, env.url + "?seed=4" + fragment);
      const s = await until(page, "the notice", async (p) => {
        const now = await state(p);
        return now.notice ? now : null;
      });
      assert.equal(s.notice, `This shared link cannot be played: ${why}.`);
      assert.equal(s.replaying, false);
      const own = await until(page, "the first level", pickable, 30000);
      assert.equal(own.level, 1);
      await context.close();
    }
  });
});
