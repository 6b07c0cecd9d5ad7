// The page's side of the game: the module's settings, window.eyelet (a small query of the game's
// state, for the browser tests and for anyone curious in the console), the service worker that
// lets a second visit play offline, and a message when the game cannot start.
(function () {
  "use strict";

  var canvas = document.getElementById("canvas");
  var status = document.getElementById("status");
  var resolveReady, rejectReady;
  var ready = new Promise(function (resolve, reject) {
    resolveReady = resolve;
    rejectReady = reject;
  });
  var started = false;

  function showError(text) {
    status.hidden = false;
    status.className = "error";
    status.textContent = text;
    rejectReady(new Error(text));
  }

  function ask(name, types, args) {
    if (!started) return null;
    return JSON.parse(Module.ccall(name, "string", types || [], args || []));
  }

  // Moments of the start, in milliseconds from navigation: the runtime ready (the module
  // downloaded and instantiated, its data mounted), then what main() and the first frame mark.
  var marks = {};
  function mark(name) {
    marks[name] = performance.now();
  }

  // The manifest and the icons are no part of the first frame: they are linked once it is drawn,
  // so that they do not share the network with the game's own files.
  function addPageExtras() {
    [
      ["manifest", "manifest.webmanifest"],
      ["icon", "icon-192.png", "image/png"],
      ["apple-touch-icon", "apple-touch-icon.png"],
    ].forEach(function (l) {
      var link = document.createElement("link");
      link.rel = l[0];
      link.href = l[1];
      if (l[2]) link.type = l[2];
      document.head.appendChild(link);
    });
  }

  window.Module = {
    canvas: canvas,
    mark: mark,
    onRuntimeInitialized: function () { mark("runtime"); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onFirstFrame: function () {
      started = true;
      mark("firstFrame");
      window.eyelet.firstFrameMs = marks.firstFrame;
      status.hidden = true;
      addPageExtras();
      resolveReady();
    },
    onError: function (text) { showError("Eyelet cannot start: " + text); },
    onAbort: function (what) { showError("Eyelet stopped: " + what); },
  };

  window.eyelet = {
    // Resolves once the first frame has run.
    ready: ready,
    // Milliseconds from navigation to the end of the first frame.
    firstFrameMs: null,
    // Where the time to the first frame went, in milliseconds: download (the module's files
    // fetched), instantiate (then the runtime ready), startUp (main() until it hands over to the
    // main loop, with its parts), firstDraw (then the end of the first frame).
    startBreakdown: function () {
      var files = performance.getEntriesByType("resource").filter(function (r) {
        return /\/eyelet\.(js|wasm|data)$/.test(new URL(r.name).pathname);
      });
      var downloaded = files.reduce(function (t, r) { return Math.max(t, r.responseEnd); }, 0);
      var m = marks;
      if (!m.firstFrame) return null;
      var parts = {};
      var steps = ["main", "gl", "renderer", "audio", "game", "loop"];
      for (var i = 1; i < steps.length; i++)
        if (m[steps[i]] !== undefined && m[steps[i - 1]] !== undefined) parts[steps[i]] = m[steps[i]] - m[steps[i - 1]];
      return {
        total: m.firstFrame,
        download: downloaded,
        instantiate: m.runtime - downloaded,
        startUp: m.loop - m.runtime,
        firstDraw: m.firstFrame - m.loop,
        startUpParts: parts,
      };
    },
    // { level, progress: { finished, total }, coins, gameState, canTouch, dock, frame, notice, ... }
    state: function () { return ask("eyelet_state"); },
    // { width, height, cells: [{ kind, laces }], dock: [{ slot, laces, pickable }] }
    board: function () { return ask("eyelet_board"); },
    // Where to touch, in CSS pixels of the page; carriedPoint() is where the carried shoe is seen.
    carriedPoint: function () { return ask("eyelet_carried_point"); },
    cellPoint: function (index) { return ask("eyelet_cell_point", ["number"], [index]); },
    dockPoint: function (slot) { return ask("eyelet_dock_point", ["number"], [slot]); },
    controlPoint: function (name) { return ask("eyelet_control_point", ["string"], [name]); },
    // States of the page's Web Audio contexts (none until the first touch, then "running").
    audio: function () {
      return (window.pageAudioContexts || []).map(function (c) { return c.state; });
    },
  };

  if (typeof WebAssembly !== "object") {
    showError("This browser cannot run Eyelet (no WebAssembly).");
    return;
  }
  if (!document.createElement("canvas").getContext("webgl2")) {
    console.warn("eyelet: this browser has no WebGL2");
  }

  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  // Phones may take the GPU away from a page in the background. The saves are written as they
  // change, so when the context comes back the page starts afresh where the player was.
  canvas.addEventListener("webglcontextlost", function (e) { e.preventDefault(); });
  canvas.addEventListener("webglcontextrestored", function () { location.reload(); });

  // Offline play: the service worker keeps every file of the page. A new build replaces the cache
  // at once; should that happen while this page is still loading, load once more so the page's
  // files all come from the same build.
  var local = location.hostname === "127.0.0.1" || location.hostname === "localhost";
  if ("serviceWorker" in navigator && (location.protocol === "https:" || local)) {
    var hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener("controllerchange", function () {
      if (hadController && !started) location.reload();
    });
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("eyelet: no offline play (" + e + ")");
    });
  }
})();
