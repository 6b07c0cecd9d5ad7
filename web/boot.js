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
      ["icon", "icon-192.webp", "image/webp"],
      ["apple-touch-icon", "apple-touch-icon.png"],
    ].forEach(function (l) {
      var link = document.createElement("link");
      link.rel = l[0];
      link.href = l[1];
      if (l[2]) link.type = l[2];
      document.head.appendChild(link);
    });
  }

  // The game's data (its assets in one pack, web/tools/pack.mjs), asked for at once, beside the
  // module: the page's preload has it on the way already. The module waits for it before main()
  // runs, and the game takes the bytes from Module.pageData.
  var data = typeof fetch === "function"
    ? fetch("eyelet.data", { credentials: "same-origin" }).then(function (r) {
        if (!r.ok) throw new Error("the server answered " + r.status);
        return r.arrayBuffer();
      })
    : Promise.reject(new Error("this browser has no fetch"));
  data.catch(function () {});

  window.Module = {
    canvas: canvas,
    preRun: [
      function () {
        Module.addRunDependency("eyelet.data");
        data.then(
          function (buffer) {
            Module.pageData = new Uint8Array(buffer);
            Module.removeRunDependency("eyelet.data");
          },
          function (e) { showError("Eyelet cannot start: its data did not arrive (" + e.message + ")."); }
        );
      },
    ],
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
    // The game in words: { level, goal, coins, cells, dock, boxes, cursor, carrying }.
    words: function () { return ask("eyelet_words"); },
    // Everything the live region has announced, oldest first.
    announced: [],
    // States of the page's Web Audio contexts (none until the first touch, then "running").
    audio: function () {
      return (window.pageAudioContexts || []).map(function (c) { return c.state; });
    },
  };

  // The screen-reader layer, kept in step with the game a few times a second: the board as a
  // grid of cells that say what stands there, the dock, the boxes, the goal, the coins, where the
  // cursor is, and a live region that says what each move did, the level's end and the notices.
  function keepWordsInStep() {
    var byId = function (id) { return document.getElementById(id); };
    var setText = function (el, text) { if (el.textContent !== text) el.textContent = text; };
    var setList = function (el, items) {
      while (el.children.length > items.length) el.removeChild(el.lastChild);
      while (el.children.length < items.length) el.appendChild(document.createElement("li"));
      items.forEach(function (t, i) { setText(el.children[i], t); });
    };
    var say = function (text) {
      if (!text) return;
      window.eyelet.announced.push(text);
      var news = byId("words-news");
      // A new node each time, so that the same words twice are read twice.
      news.textContent = "";
      var line = document.createElement("p");
      line.textContent = text;
      news.appendChild(line);
    };
    setInterval(function () {
      var w = ask("eyelet_words");
      if (!w) return;
      setText(byId("words-level"), w.level);
      setText(byId("words-goal"), w.goal);
      setText(byId("words-coins"), w.coins);
      setList(byId("words-boxes"), w.boxes);
      setList(byId("words-dock"), w.dock);
      var board = byId("words-board");
      var rows = board.children;
      if (rows.length !== w.height || (rows[0] && rows[0].children.length !== w.width)) {
        board.textContent = "";
        // The top row of the screen first: row 0 of the level is its bottom row.
        for (var r = w.height - 1; r >= 0; r--) {
          var row = document.createElement("div");
          row.setAttribute("role", "row");
          for (var c = 0; c < w.width; c++) {
            var cell = document.createElement("div");
            cell.setAttribute("role", "gridcell");
            cell.id = "words-cell-" + (r * w.width + c);
            row.appendChild(cell);
          }
          board.appendChild(row);
        }
      }
      for (var i = 0; i < w.cells.length; i++) {
        var el = byId("words-cell-" + i);
        if (el) setText(el, w.cells[i]);
      }
      var where = "";
      if (w.cursor.place === "board") {
        var ci = w.cursor.index;
        where = "row " + (w.height - Math.floor(ci / w.width)) + ", column " + (ci % w.width + 1) + ": " + w.cells[ci];
        board.setAttribute("aria-activedescendant", "words-cell-" + ci);
      } else if (w.cursor.place === "dock") {
        where = "dock, " + w.dock[w.cursor.index];
      }
      if (w.carrying && where) where = "carrying a shoe, " + where;
      if (w.focus) where = w.focus.said + ", button";
      setText(byId("words-cursor"), where);
      // Moves, first-play lines, hints and notices, in the order they came.
      say(ask("eyelet_announce"));
    }, 250);
  }
  ready.then(keepWordsInStep, function () {});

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
