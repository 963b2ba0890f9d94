// The page around the games: the chooser, the canvas at a whole scale, keys,
// pausing, fullscreen and screenshots. The game module (pokuro.js or
// zunbo.js) calls the Module.web* functions from its frontend.
'use strict';
(function () {
  var WIDTH = 640, HEIGHT = 240;
  var GAMES = {
    pokuro: 'Arrow keys move the cursor, Space takes the group under it, Esc opens the menu.',
    zunbo: 'Left/Right (or J/L) move, Up/Z/K turn, X turns the other way, Down/M drops a row, ' +
           'Space drops the piece, Esc opens the menu.'
  };
  // The browser's key names as the key scripts name them; one printable
  // character is sent as it is. The machine gives their values.
  var DOM_NAMES = {
    ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right',
    ' ': 'space', Escape: 'esc', Enter: 'enter'
  };
  var SCROLL_KEYS = { ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1, ' ': 1, PageUp: 1,
                      PageDown: 1, Home: 1, End: 1 };

  var params = new URLSearchParams(location.search);
  var game = params.get('game');
  var $ = function (id) { return document.getElementById(id); };
  // A game's files are asked for before anything else: the module's code
  // (compiled as it comes), the first part of the font ROM, its JavaScript;
  // and the records' database is opened once, which readies the browser's
  // storage, so they all come while the page sets itself up.
  var compiled = null, fontRom = null;
  if (GAMES[game]) {
    compiled = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch(game + '.wasm')) : null;
    fontRom = fetch('font-first.rom');
    // It runs once this script is done, which sets up Module first.
    var script = document.createElement('script');
    script.src = game + '.js';
    document.body.appendChild(script);
    try {
      indexedDB.open('/save').onsuccess = function (event) { event.target.result.close(); };
    } catch (e) { /* no storage: the game says so */ }
  }
  var canvas = $('screen'), stage = $('stage');
  var state = { keys: [], wake: null, paused: false, resume: [], ended: false, frames: 0 };
  window.gamePage = state;  // for the tests and the measuring script

  function remembered(name, fallback) {
    try { return localStorage.getItem('page.' + name) || fallback; } catch (e) { return fallback; }
  }
  function remember(name, value) {
    try { localStorage.setItem('page.' + name, value); } catch (e) { /* private mode */ }
  }

  var palette = $('palette'), tiles = $('tiles'), tileInput = $('tile-file');
  palette.value = remembered('palette', 'lcd');
  palette.addEventListener('change', function () { remember('palette', palette.value); });
  // The tile set: a built-in one by name, or the player's own file, kept for this tab.
  var BUILT_IN_TILES = ['pokuro', 'dice', 'cards'];
  function chosenTiles() {
    if (sessionStorage.getItem('page.tiles'))
      return 'own';
    var name = remembered('tiles', 'pokuro');
    return BUILT_IN_TILES.indexOf(name) >= 0 ? name : 'pokuro';
  }
  tiles.value = chosenTiles();
  tiles.addEventListener('change', function () {
    if (tiles.value === 'own') {
      tileInput.click();
      return;
    }
    sessionStorage.removeItem('page.tiles');
    remember('tiles', tiles.value);
    if (game === 'pokuro')
      location.reload();
  });
  // The player's own tile file is kept for this tab and used from the next start of pokuro.
  tileInput.addEventListener('change', function () {
    var file = tileInput.files[0];
    if (!file) {
      tiles.value = chosenTiles();
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer), text = '';
      for (var i = 0; i < bytes.length; ++i)
        text += String.fromCharCode(bytes[i]);
      sessionStorage.setItem('page.tiles', btoa(text));
      if (game === 'pokuro')
        location.reload();
    });
  });
  function ownTileFile() {
    var text = sessionStorage.getItem('page.tiles');
    if (!text)
      return null;
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i)
      bytes[i] = raw.charCodeAt(i);
    return { name: 'own.bf4', bytes: bytes };
  }

  if (!GAMES[game])
    return;  // the chooser alone

  document.querySelectorAll('a.game').forEach(function (link) {
    if (link.dataset.game === game)
      link.classList.add('current');
  });
  $('game-area').hidden = false;
  $('intro').hidden = true;
  $('help').textContent = GAMES[game];
  document.title = game + ' — Handheld puzzles';

  // The largest whole scale that fits the stage's width and the window's height.
  function fit() {
    var full = document.fullscreenElement === stage;
    var across = full ? window.innerWidth : stage.clientWidth;
    var down = full ? window.innerHeight : window.innerHeight - stage.getBoundingClientRect().top - 60;
    var scale = Math.max(1, Math.floor(Math.min(across / WIDTH, down / HEIGHT)));
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();
  document.documentElement.classList.remove('laying-out');

  var context = canvas.getContext('2d', { alpha: false });
  var image = context.createImageData(WIDTH, HEIGHT);
  var output = $('output');
  function show(text) {
    output.hidden = false;
    output.textContent += text + '\n';
  }

  // The games write Shift-JIS: their output is taken byte by byte and shown a line at a time.
  function shiftJisLines() {
    var decoder = new TextDecoder('shift_jis'), line = [];
    return function (byte) {
      if (byte !== null && byte !== 10) {
        line.push(byte);
        return;
      }
      show(decoder.decode(new Uint8Array(line)));
      line = [];
    };
  }

  // Pausing: the game's thread waits in its sleep until the page is shown
  // and has the focus again.
  function setPaused(paused) {
    if (state.ended || paused === state.paused)
      return;
    state.paused = paused;
    $('paused').hidden = !paused;
    if (paused && state.wake)
      state.wake();  // the game's sleep ends now, and the next one waits out the pause
    if (!paused) {
      var waiting = state.resume;
      state.resume = [];
      waiting.forEach(function (resolve) { resolve(1); });
    }
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) setPaused(true); });
  window.addEventListener('blur', function () { setPaused(true); });
  $('paused').addEventListener('click', function () { canvas.focus(); setPaused(false); });
  function comeBack() {
    if (!document.hidden)
      setPaused(false);
  }
  canvas.addEventListener('focus', comeBack);
  window.addEventListener('focus', comeBack);

  function forGame(event) {
    var at = document.activeElement;
    return at === canvas || at === document.body || at === null;
  }
  document.addEventListener('keydown', function (event) {
    if (!forGame(event) || event.ctrlKey || event.altKey || event.metaKey)
      return;
    if (SCROLL_KEYS[event.key])
      event.preventDefault();
    if (state.ended) {
      if (event.key === 'Enter') {
        event.preventDefault();
        location.reload();
      }
      return;
    }
    var name = DOM_NAMES[event.key] || (event.key.length === 1 ? event.key : null);
    if (!name)
      return;
    event.preventDefault();
    if (state.paused) {
      setPaused(false);  // the key that ends a pause only ends it
      return;
    }
    state.keys.push(name);
    state.lastKeyAt = performance.now();
    if (state.wake)
      state.wake();
  });

  $('fullscreen').addEventListener('click', function () {
    stage.requestFullscreen().then(function () { canvas.focus(); }, function () {});
  });
  $('screenshot').addEventListener('click', function () {
    canvas.toBlob(function (blob) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = game + '-' + new Date().toISOString().replace(/[:.]/g, '-') + '.png';
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
      canvas.focus();
    }, 'image/png');
  });

  function ended(text) {
    if (state.ended)
      return;
    state.ended = true;
    var note = $('ended');
    note.textContent = text + ' Press Enter or click here to start again.';
    note.hidden = false;
    note.addEventListener('click', function () { location.reload(); });
  }

  var tileFile = game === 'pokuro' ? ownTileFile() : null;
  // ?time=N fixes the clock the games seed from, so a shared link deals the same game.
  var env = {};
  if (/^[0-9]+$/.test(params.get('time') || ''))
    env.MG_TIME = params.get('time');
  window.Module = {
    arguments: game !== 'pokuro' ? [] : tileFile ? ['../u/' + tileFile.name] :
               chosenTiles() === 'pokuro' ? [] : [chosenTiles()],
    webSetUp: { tileFile: tileFile, env: env },
    webFontRom: fontRom,
    stdout: shiftJisLines(),
    printErr: function (text) { console.warn(text); },
    webGrey: function () { return palette.value === 'grey'; },
    webNextKey: function () { return state.keys.length ? state.keys.shift() : null; },
    webPutPicture: function (bytes) {
      image.data.set(bytes);
      context.putImageData(image, 0, 0);
      state.frames += 1;
      if (state.frames === 1)
        state.firstFrameAt = performance.now();
      state.lastFrameAt = performance.now();
    },
    webSleep: function (ms) {
      return new Promise(function (resolve) {
        if (state.paused) {
          state.resume.push(resolve);
          return;
        }
        var timer = setTimeout(function () { state.wake = null; resolve(0); }, ms);
        state.wake = function () { clearTimeout(timer); state.wake = null; resolve(0); };
      });
    },
    webClosed: function () {},
    onExit: function (status) {
      state.status = status;
      var why = status === 0 ? 'The game has ended.' : 'The game stopped (status ' + status + ').';
      if (status === 1 && tileFile)
        why += ' Your tile file could not be used: choose the standard set above, or another file.';
      ended(why);
    },
    onAbort: function (what) { ended('The game failed: ' + what + '.'); },
    instantiateWasm: compiled && function (imports, done) {
      compiled.then(function (module) { return WebAssembly.instantiate(module, imports); })
        .then(function (instance) { done(instance); },
              function (error) { ended('The game could not be loaded: ' + error + '.'); });
      return {};
    }
  };
  canvas.focus();
})();
