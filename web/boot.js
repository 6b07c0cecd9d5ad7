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

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onFirstFrame: function () {
      started = true;
      window.eyelet.firstFrameMs = performance.now();
      status.hidden = true;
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
    // { level, progress: { finished, total }, coins, gameState, canTouch, dock, frame, notice, ... }
    state: function () { return ask("eyelet_state"); },
    // { width, height, cells: [{ kind, laces }], dock: [{ slot, laces, pickable }] }
    board: function () { return ask("eyelet_board"); },
    // Where to touch, in CSS pixels of the page; carriedPoint() is where the carried shoe is seen.
    carriedPoint: function () { return ask("eyelet_carried_point"); },
    cellPoint: function (index) { return ask("eyelet_cell_point", ["number"], [index]); },
    dockPoint: function (slot) { return ask("eyelet_dock_point", ["number"], [slot]); },
    controlPoint: function (name) { return ask("eyelet_control_point", ["string"], [name]); },
    // States of the page's Web Audio contexts ("suspended" until the first tap, then "running").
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
