import { openBrowser, openPage, start, look, phone, playable, frames } from "./tests/harness.mjs";
const env = await openBrowser();
const context = await env.browser.newContext({ ...phone, reducedMotion: "reduce" });
const page = await openPage(context);
await start(page, env.url + "?seed=3");
await playable(page);
for (let k = 0; k < 6; k++) {
  const w = await look(page, () => window.eyelet.words());
  if (w.focus && w.focus.name === "btnSettings") break;
  await page.keyboard.press("Tab"); await frames(page);
}
await page.keyboard.press("Enter");
await page.waitForTimeout(800);
await page.keyboard.press("Tab"); await frames(page);
await page.waitForTimeout(300);
console.log(JSON.stringify((await look(page, () => window.eyelet.words())).focus));
console.log(await page.evaluate(() => document.getElementById("words-cursor").textContent));
await page.screenshot({ path: "/tmp/wt29-settings.png" });
await env.close();
