// The game by the keyboard alone, as a player with a screen reader plays it: level 1 (the
// tutorial) and level 3 finished with the arrows, Enter, the digits and Tab, the board read from
// the page's accessible layer, the end screen's button and a booster reached by Tab, and the live
// region saying what the moves did in the order they happened.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import {
  board,
  chooseMove,
  frames,
  look,
  openBrowser,
  openPage,
  phone,
  pickable,
  playable,
  screenshot,
  start,
  state,
  until,
} from "./harness.mjs";

const words = (page) => look(page, () => window.eyelet.words());
const dom = (page) =>
  look(page, () => ({
    cells: [...document.querySelectorAll("#words-board [role=gridcell]")].map((c) => [c.id, c.textContent]),
    dock: [...document.querySelectorAll("#words-dock li")].map((l) => l.textContent),
    goal: document.getElementById("words-goal").textContent,
    cursor: document.getElementById("words-cursor").textContent,
    news: window.eyelet.announced,
  }));

async function press(page, key) {
  await page.keyboard.press(key);
  await frames(page);
}

// Arrows until the cursor stands on the cell (row 0 is the board's bottom row). The arrows move
// the way the board looks on screen, round holes and cut corners, so a player who finds an arrow
// leading nowhere new tries the next one: first the row's way, then the column's, then the rest.
async function cursorTo(page, cell) {
  const tried = new Set();
  for (let k = 0; k < 60; k++) {
    const w = await words(page);
    if (w.cursor.place === "board" && w.cursor.index === cell) return true;
    let keys = ["ArrowUp"];
    if (w.cursor.place === "board") {
      const [cr, cc] = [Math.floor(w.cursor.index / w.width), w.cursor.index % w.width];
      const [tr, tc] = [Math.floor(cell / w.width), cell % w.width];
      const rowWay = tr > cr ? "ArrowUp" : tr < cr ? "ArrowDown" : null;
      const columnWay = tc > cc ? "ArrowRight" : tc < cc ? "ArrowLeft" : null;
      keys = [rowWay, columnWay, "ArrowUp", "ArrowRight", "ArrowDown", "ArrowLeft"].filter(Boolean);
    }
    const here = `${w.cursor.place}:${w.cursor.index}`;
    const key = keys.find((k) => !tried.has(`${here}:${k}`)) ?? keys[0];
    tried.add(`${here}:${key}`);
    await press(page, key);
  }
  return false;
}

// Takes the dock shoe by its digit, steers it to the cell and drops it with Enter. Returns false
// when no shoe came into hand because the level ended meanwhile (the last box packing).
async function keyMove(page, slot, cell) {
  await press(page, String(slot + 1));
  const taken = await until(page, `the shoe of dock ${slot + 1} in hand`, async (p) => {
    if ((await words(p)).carrying) return "carrying";
    const s = await state(p);
    return s.gameState !== "Scene" || s.progress.finished >= s.progress.total ? "ended" : null;
  });
  if (taken === "ended") return false;
  assert.ok(await cursorTo(page, cell), `the cursor could not reach cell ${cell}`);
  await press(page, "Enter");
  await until(page, "the shoe let go", async (p) => !(await words(p)).carrying);
  return true;
}

// Tab until the named control has the focus, then Enter.
async function pressControl(page, name) {
  for (let k = 0; k < 16; k++) {
    const w = await words(page);
    if (w.focus && w.focus.name === name) {
      await press(page, "Enter");
      return w.focus.said;
    }
    await press(page, "Tab");
  }
  throw new Error(`Tab did not reach ${name}`);
}

// Plays sensible moves by keys until the level is won or lost; returns the final state.
async function playOut(page, level) {
  for (let move = 0; move < 60; move++) {
    const s = await until(page, "a move or the level's end", async (p) => {
      const now = await state(p);
      return now.level !== level || now.gameState !== "Scene" || now.progress.finished >= now.progress.total
        ? now
        : (await pickable(p)) && now;
    }, 30000);
    if (s.level !== level || s.gameState !== "Scene" || s.progress.finished >= s.progress.total) return s;
    const choice = chooseMove(await board(page));
    if (!choice) continue;
    await keyMove(page, choice.slot, choice.cell);
  }
  return state(page);
}

describe("Eyelet by the keyboard and a screen reader", () => {
  let env;
  before(async () => {
    env = await openBrowser();
  });
  after(async () => {
    await env?.close();
  });

  test("level 1 by keys: the tutorial, the rest, the words in step, the next level by Tab", async () => {
    const context = await env.browser.newContext(phone);
    const page = await openPage(context);
    await start(page, env.url + "?seed=3");
    await playable(page);

    for (const [slot, cell] of [
      [2, 5],
      [1, 6],
      [0, 2],
    ]) {
      await playable(page);
      assert.ok(await keyMove(page, slot, cell));
      await until(page, `the shoe on cell ${cell}`, async (p) => (await board(p)).cells[cell].laces);
    }
    await frames(page);
    // The layer says what the board holds: every cell's words against the board's own state.
    await page.waitForTimeout(600);
    const b = await board(page);
    const seen = await dom(page);
    assert.equal(seen.cells.length, b.width * b.height);
    const w = await words(page);
    for (const [id, text] of seen.cells) assert.equal(text, w.cells[Number(id.slice("words-cell-".length))], id);
    b.cells.forEach((c, i) => {
      if (c.kind === "tile" && !c.laces) assert.match(w.cells[i], /tile$/, `cell ${i}`);
      if (c.laces && !/^finished/.test(w.cells[i]))
        assert.equal(w.cells[i].split(", ").filter((x) => x !== "empty").length, c.laces.length, `cell ${i}: ${w.cells[i]}`);
    });
    assert.match(seen.cursor, /^row \d, column \d: /, "the cursor's cell is said");
    await screenshot(page, "keys-01-tutorial.png");

    const end = await playOut(page, 1);
    assert.equal(end.progress.finished, end.progress.total, "level 1 won by keys");
    await until(page, "the button after the level", (p) => look(p, () => window.eyelet.controlPoint("btnPlay")), 30000);
    await page.waitForTimeout(600);
    const heard = (await dom(page)).news.join("; ");
    // What the moves did, in the order it happened: the tutorial's first shoes come whole and
    // finish at once; later laces move before the shoe they finish, a shoe before its box, the
    // boxes counted up, the win last; the first-play lines among them, the first before any move.
    const order = [
      "Drag a shoe onto the lit tile",
      "a shoe finished",
      "box packed, 1 of 4",
      "box packed, 2 of 4",
      "moved",
      "a shoe finished",
      "box packed, 3 of 4",
      "box packed, 4 of 4",
      "level won",
    ];
    let at = -1;
    for (const part of order) {
      const next = heard.indexOf(part, at + 1);
      assert.ok(next > at, `"${part}" after what came before it in: ${heard}`);
      at = next;
    }
    await screenshot(page, "keys-02-level1-won.png");
    const said = await pressControl(page, "btnPlay");
    assert.equal(said, "next level");
    await until(page, "level 2", async (p) => (await state(p)).level === 2 && (await pickable(p)));
    await context.close();
  });

  test("level 3 by keys: the hammer refused for want of coins is said, the level finished", async () => {
    const context = await env.browser.newContext(phone);
    await context.addInitScript(() => {
      if (!localStorage.getItem("eyelet.CurrentLevel")) localStorage.setItem("eyelet.CurrentLevel", "3");
    });
    const page = await openPage(context);
    await start(page, env.url + "?seed=5");
    await playable(page);
    // The hammer by Tab and Enter: with no coins for it, the refusal is said.
    assert.equal(await pressControl(page, "0"), "hammer");
    await until(page, "the refusal said", async (p) => (await dom(p)).news.some((n) => /not enough coins/.test(n)));
    await press(page, "ArrowUp");
    assert.equal((await words(page)).focus, null, "an arrow takes the focus back to the board");
    let won = false;
    let tries = 0;
    for (let attempt = 0; attempt < 3 && !won; attempt++) {
      await playable(page);
      const end = await playOut(page, 3);
      tries += 1;
      won = end.progress.finished >= end.progress.total;
      if (!won) {
        // Lost: the end screen's button plays the level again.
        await until(page, "the button after the level", (p) => look(p, () => window.eyelet.controlPoint("btnPlay")), 30000);
        await pressControl(page, "btnPlay");
      }
    }
    assert.ok(won, "level 3 won by keys within three tries");
    console.log(`level 3 won by keys in ${tries} ${tries === 1 ? "try" : "tries"}`);
    await until(page, "the button after the level", (p) => look(p, () => window.eyelet.controlPoint("btnPlay")), 30000);
    await page.waitForTimeout(600);
    assert.match((await dom(page)).news.join("; "), /level won/);
    await screenshot(page, "keys-03-level3-won.png");
    await context.close();
  });
});
