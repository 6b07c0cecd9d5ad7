// A deploy is cached whole or not at all: a site caught half-way through an upload (the new service
// worker and page beside the old boot.js) fails the new worker's install, and the version already
// installed keeps running, offline too; once the upload is complete, the next visit takes it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { startServer } from "../server.mjs";
import { look, openBrowser, openPage, quickPhone, repo, site, until } from "./harness.mjs";

const versionOf = (dir) => /const VERSION = "([0-9a-f]+)"/.exec(readFileSync(join(dir, "sw.js"), "utf8"))[1];

// The worker that controls the page, what the caches hold, and whether an install is under way.
const workers = (page) =>
  look(page, async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    const cached = await caches.open((await caches.keys()).find((k) => k.startsWith("eyelet-")) || "none");
    const boot = await cached.match("boot.js");
    return {
      keys: (await caches.keys()).filter((k) => k.startsWith("eyelet-")),
      installing: !!(reg && (reg.installing || reg.waiting)),
      controlled: navigator.serviceWorker.controller !== null,
      cachedBoot: boot ? await boot.text() : null,
    };
  });

// A later visit: the page loads again and the browser looks for a new worker at once.
async function visitAgain(page) {
  await page.reload();
  await look(page, () => window.eyelet.ready);
  await look(page, async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    await reg.update().catch(() => null);
  });
}

describe("deploys", { timeout: 180000 }, () => {
  let env, root, served;
  before(async () => {
    env = await openBrowser();
    root = mkdtempSync(join(tmpdir(), "eyelet-deploy-"));
    cpSync(site, root, { recursive: true });
    served = await startServer({ root, port: 0 });
  });
  after(async () => {
    await new Promise((r) => served.server.close(r));
    await env.close();
    rmSync(root, { recursive: true, force: true });
  });

  test("a half-uploaded site is not cached; the running version stays until the upload is whole", async () => {
    const context = await env.browser.newContext(quickPhone);
    const page = await openPage(context);
    await page.goto(served.url);
    await look(page, () => window.eyelet.ready);
    const oldVersion = versionOf(root);
    await until(page, "the first version cached and in control", async (p) => {
      const w = await workers(p);
      return w.controlled && w.keys.includes("eyelet-" + oldVersion) && !w.installing;
    });
    const oldBoot = readFileSync(join(root, "boot.js"), "utf8");

    // The next build: boot.js changed, its worker stamped for it. The upload is caught half-way:
    // the new worker and page are there, boot.js is still the old one.
    const next = mkdtempSync(join(tmpdir(), "eyelet-next-"));
    cpSync(site, next, { recursive: true });
    appendFileSync(join(next, "boot.js"), "\n// the next build\n");
    appendFileSync(join(next, "index.html"), "\n<!-- the next build -->\n");
    execFileSync(process.execPath, [join(repo, "web", "tools", "stamp-sw.mjs"), join(repo, "web", "sw.js"), next]);
    const newVersion = versionOf(next);
    assert.notEqual(newVersion, oldVersion);
    cpSync(join(next, "sw.js"), join(root, "sw.js"));
    cpSync(join(next, "index.html"), join(root, "index.html"));

    await visitAgain(page);
    await until(page, "the new worker's install to end", async (p) => !(await workers(p)).installing);
    let w = await workers(page);
    assert.deepEqual(w.keys, ["eyelet-" + oldVersion], "nothing of the half-uploaded site was cached");
    assert.equal(w.cachedBoot, oldBoot);
    assert.ok(w.controlled, "the installed version still runs the page");

    // Offline, the installed version plays whole.
    await context.setOffline(true);
    await page.reload();
    await look(page, () => window.eyelet.ready);
    await context.setOffline(false);

    // The upload completes: the next visit takes the new version, whole.
    cpSync(join(next, "boot.js"), join(root, "boot.js"));
    await visitAgain(page);
    await until(page, "the new version cached", async (p) => {
      const k = await workers(p);
      return k.keys.includes("eyelet-" + newVersion) && !k.keys.includes("eyelet-" + oldVersion);
    });
    w = await workers(page);
    assert.match(w.cachedBoot, /the next build/);
    rmSync(next, { recursive: true, force: true });
    await context.close();
  });
});
