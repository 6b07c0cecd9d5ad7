// Replay parity: every script in replays/ played by the native eyelet-sim and by the WebAssembly
// one under node ends in the same state. The comparison is a checksum of everything the runs
// printed (a state dump after each move and at the end, times and positions included), so a
// single float rounded differently in either build shows.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, test } from "node:test";

import { repo } from "./harness.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const replays = join(here, "replays");
const nativeSim = process.env.EYELET_NATIVE_SIM || join(repo, "build", "eyelet-sim");
const webSim = process.env.EYELET_WEB_SIM || join(repo, "build-web", "eyelet-sim.js");

// A script's first line may hold the simulator's options: "# args: --seed 5 --pref Coin=900".
function optionsOf(script) {
  const first = readFileSync(script, "utf8").split("\n")[0];
  const m = /^#\s*args:(.*)$/.exec(first);
  return m ? m[1].trim().split(/\s+/).filter(Boolean) : [];
}

function run(command, args) {
  const r = spawnSync(command, args, { encoding: "utf8", maxBuffer: 256 * 1024 * 1024 });
  if (r.error) throw r.error;
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

const checksum = (text) => createHash("sha256").update(text).digest("hex");

// The first line and key where two runs part, for the failure message.
function firstDifference(a, b) {
  const la = a.split("\n"), lb = b.split("\n");
  for (let i = 0; i < Math.max(la.length, lb.length); i++) {
    if (la[i] === lb[i]) continue;
    let where = "";
    try {
      const ja = JSON.parse(la[i]), jb = JSON.parse(lb[i]);
      const key = Object.keys(ja).find((k) => JSON.stringify(ja[k]) !== JSON.stringify(jb[k]));
      where = ` at "${key}": ${JSON.stringify(ja[key])} vs ${JSON.stringify(jb[key])}`;
    } catch {
      where = `: ${la[i]?.slice(0, 120)} vs ${lb[i]?.slice(0, 120)}`;
    }
    return `output line ${i + 1}${where}`;
  }
  return "no difference";
}

describe("replay parity between the native and the WebAssembly build", () => {
  // The C libraries' sin, cos, tan, asin and atan2 differ in the last bit between the builds
  // (glibc and musl); the engine's math must not lean on them.
  test("the engine's math gives the same bits in both builds", () => {
    const dir = mkdtempSync(join(tmpdir(), "eyelet-probe-"));
    try {
      const sources = [join(here, "probe", "math-probe.cpp"), join(repo, "engine", "Math.cpp"), join(repo, "engine", "Trig.cpp")];
      const flags = ["-std=c++20", "-O2", "-ffp-contract=off", "-I", repo];
      const cc = run(process.env.CXX || "c++", [...flags, ...sources, "-o", join(dir, "probe")]);
      assert.equal(cc.status, 0, cc.stderr);
      const em = spawnSync("em++", [...flags, ...sources, "-o", join(dir, "probe.js")], {
        encoding: "utf8",
        env: { ...process.env, NODE_PATH: process.env.NODE_PATH || "/usr/share/nodejs" },
      });
      assert.equal(em.status, 0, em.stderr);
      const native = run(join(dir, "probe"), []);
      const web = run(process.execPath, ["--no-experimental-fetch", join(dir, "probe.js")]);
      assert.equal(native.status, 0);
      assert.match(native.stdout, /^[0-9a-f]{16}\n$/);
      assert.equal(web.stdout, native.stdout);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  const scripts = readdirSync(replays).filter((f) => f.endsWith(".sim")).sort();

  test("the simulators and the scripts are there", () => {
    assert.ok(existsSync(nativeSim), `no native simulator at ${nativeSim} (build the native game first)`);
    assert.ok(existsSync(webSim), `no WebAssembly simulator at ${webSim} (run web/build.sh)`);
    assert.ok(scripts.length >= 2, "replay scripts in web/tests/replays");
  });

  for (const name of scripts) {
    test(name, () => {
      const script = join(replays, name);
      const args = [...optionsOf(script), "--script", script];
      const native = run(nativeSim, args);
      // Node's own fetch would stand in for the file system the simulator reads through.
      const web = run(process.execPath, ["--no-experimental-fetch", webSim, ...args]);

      const dumps = native.stdout.split("\n").filter((l) => l.startsWith("{"));
      assert.ok(dumps.length >= 10, `the script ran only ${dumps.length} dumps natively: ${native.stderr}`);
      const last = JSON.parse(dumps[dumps.length - 1]);
      assert.ok(last.frame > 1000, "the replay played a while");

      assert.equal(web.status, native.status, `exit status (web stderr: ${web.stderr})`);
      assert.equal(web.stderr, native.stderr);
      const a = checksum(native.stdout), b = checksum(web.stdout);
      console.log(`${name}: ${dumps.length} states, level ${last.currentLevel}, frame ${last.frame}, sha256 ${a.slice(0, 16)}`);
      assert.equal(b, a, `the builds part at ${firstDifference(native.stdout, web.stdout)}`);
    });
  }
});
