// The page around the games: the chooser, the canvas at a whole scale, keys,
// pausing, fullscreen, screenshots, the recording of every game and its
// replay. The game module (pokuro.js or zunbo.js) calls the Module.web*
// functions from its frontend; page_input.js, page_replay.js and
// page_records.js come first.
'use strict';
(function () {
  var WIDTH = 640, HEIGHT = 240;
  var GAMES = ['pokuro', 'zunbo'];
  // What the page takes from a file chosen on it, read only when no larger:
  // a tile file is a few hundred bytes.
  var TILE_FILE_MAX = 4096;
  var RECORDING = '/record.keys', REPLAYING = '/replay.keys';
  var RATES = [1, 2, 4, 8];
  // The browser's key names as the key scripts name them; one printable
  // character is sent as it is. The machine gives their values.
  var DOM_NAMES = {
    ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right',
    ' ': 'space', Escape: 'esc', Enter: 'enter', F1: 'help'
  };
  var SCROLL_KEYS = { ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1, ' ': 1, PageUp: 1,
                      PageDown: 1, Home: 1, End: 1 };

  var params = new URLSearchParams(location.search);
  var game = params.get('game');
  var known = GAMES.indexOf(game) >= 0;
  var $ = function (id) { return document.getElementById(id); };
  // A game's files are asked for before anything else: the module's code
  // (compiled as it comes), the first part of the font ROM, its JavaScript
  // (run once Module is set up);
  // and the records' database is opened once, which readies the browser's
  // storage, so they all come while the page sets itself up.
  var compiled = null, fontRom = null;
  if (known) {
    compiled = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch(game + '.wasm')) : null;
    fontRom = fetch('font-first.rom');
    var preload = document.createElement('link');
    preload.rel = 'preload';
    preload.as = 'script';
    preload.href = game + '.js';
    document.head.appendChild(preload);
    try {
      indexedDB.open('/save').onsuccess = function (event) { event.target.result.close(); };
    } catch (e) { /* no storage: the game says so */ }
  }
  var canvas = $('screen'), stage = $('stage');
  var state = { keys: [], wake: null, paused: false, held: false, resume: [], ended: false, frames: 0,
                machineKeys: 0, help: false, rate: 1, replay: false, script: null };
  window.gamePage = state;  // for the tests and the measuring script

  // The browser's storage, which may refuse every call (blocked in a frame,
  // private modes): the page then plays on with what it has.
  function stored(where, name) {
    try { return window[where].getItem('page.' + name); } catch (e) { return null; }
  }
  function store(where, name, value) {
    try {
      if (value === null)
        window[where].removeItem('page.' + name);
      else
        window[where].setItem('page.' + name, value);
      return '';
    } catch (e) {
      return String(e.message || e);
    }
  }
  function remembered(name, fallback) {
    return stored('localStorage', name) || fallback;
  }
  function remember(name, value) {
    store('localStorage', name, value);
  }
  // A line of the page's own about what it did not do, under the buttons or the chooser.
  function say(text) {
    var note = $('page-note');
    note.textContent = text;
    note.hidden = !text;
  }
  var sizeText = function (bytes) {
    return bytes < 10240 ? bytes + ' bytes' : Math.round(bytes / 1024) + ' KB';
  };

  var palette = $('palette'), tiles = $('tiles'), tileInput = $('tile-file');
  // A link's own tile set and colours hold for its page only.
  var linkTiles = params.get('tiles'), linkPalette = params.get('palette');
  palette.value = linkPalette === 'grey' || linkPalette === 'lcd' ? linkPalette : remembered('palette', 'lcd');
  palette.addEventListener('change', function () { remember('palette', palette.value); });
  // The tile set: a built-in one by name, or the player's own file, kept for this tab.
  var BUILT_IN_TILES = ['pokuro', 'dice', 'cards'];
  function chosenTiles() {
    if (BUILT_IN_TILES.indexOf(linkTiles) >= 0)
      return linkTiles;
    if (stored('sessionStorage', 'tiles'))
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
    store('sessionStorage', 'tiles', null);
    remember('tiles', tiles.value);
    if (game === 'pokuro')
      location.reload();
  });
  // The player's own tile file is kept for this tab and used from the next
  // start of pokuro; a file larger than any tile file is not read.
  tileInput.addEventListener('change', function () {
    var file = tileInput.files[0];
    if (!file) {
      tiles.value = chosenTiles();
      return;
    }
    if (file.size > TILE_FILE_MAX) {
      tiles.value = chosenTiles();
      say(file.name + ' is not a tile file: it holds ' + sizeText(file.size) + ', a tile file at most ' +
          sizeText(TILE_FILE_MAX) + '.');
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var refused = store('sessionStorage', 'tiles', pageReplay.toBase64(new Uint8Array(buffer)));
      if (refused) {
        tiles.value = chosenTiles();
        say('Your tile file could not be kept in this browser (' + refused + ').');
      } else if (game === 'pokuro') {
        location.reload();
      }
    }, function (error) { say(file.name + ' could not be read (' + error.message + ').'); });
  });
  function ownTileFile() {
    var text = stored('sessionStorage', 'tiles');
    try {
      return text ? { name: 'own.bf4', bytes: pageReplay.fromBase64(text) } : null;
    } catch (e) {
      return null;
    }
  }

  // After one visit the page and both games work offline. A new version
  // found at this visit takes over at once while no key has been given yet,
  // else at the next visit.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    var hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (hadWorker && !state.lastKeyAt && !state.ended)
        location.reload();
    });
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  // A link opened in this tab that changes only the hash is a new replay.
  window.addEventListener('hashchange', function () { location.reload(); });

  if (!known) {
    document.documentElement.className = '';
    if (game !== null)
      say('There is no game named "' + game + '" here: choose one above.');
    return;  // the chooser alone
  }

  document.querySelectorAll('a.game').forEach(function (link) {
    if (link.dataset.game === game)
      link.classList.add('current');
  });
  document.title = game + ' — Handheld puzzles';

  // The largest whole scale that fits the stage (the page lays the rest out
  // round it), or below 1 on a small screen, the whole picture shown.
  function fit() {
    var across = stage.clientWidth, down = stage.clientHeight;
    var scale = Math.min(across / WIDTH, down / HEIGHT);
    scale = scale >= 1 ? Math.floor(scale) : scale;
    var width = Math.floor(WIDTH * scale), height = Math.floor(HEIGHT * scale);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.left = Math.floor((across - width) / 2) + 'px';
    canvas.style.top = Math.floor((down - height) / 2) + 'px';
    canvas.style.visibility = 'visible';
    state.scale = scale;
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  if (window.ResizeObserver)
    new ResizeObserver(fit).observe(stage);
  fit();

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
  function holding() {
    return state.paused || state.held;
  }
  function letGo() {
    if (holding())
      return;
    var waiting = state.resume;
    state.resume = [];
    waiting.forEach(function (resolve) { resolve(1); });
  }
  function setPaused(paused) {
    if (state.ended || paused === state.paused)
      return;
    state.paused = paused;
    $('paused').hidden = !paused;
    if (paused && state.wake)
      state.wake();  // the game's sleep ends now, and the next one waits out the pause
    pageInput.listenForPads(!paused);
    if (paused)
      pageInput.stop();
    letGo();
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
  // A key for the game by its script name: one that ends a pause only ends
  // it; a replay takes none but the help sheet's.
  function sendKey(name) {
    if (state.ended)
      return;
    if (state.paused) {
      setPaused(false);
      return;
    }
    if (state.replay && name !== 'help' && !state.help)
      return;
    state.keys.push(name);
    state.lastKeyAt = performance.now();
    if (state.wake)
      state.wake();
  }
  pageInput.attach(sendKey, function () { return state.keys.length === 0 && state.machineKeys === 0; });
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
    if (!event.repeat)   // the page repeats a held key itself, at the window's pace
      pageInput.press('key:' + event.code, name);
  });
  document.addEventListener('keyup', function (event) { pageInput.release('key:' + event.code); });

  $('show-help').addEventListener('click', function () {
    canvas.focus();
    sendKey('help');
  });
  $('fullscreen').addEventListener('click', function () {
    $('play').requestFullscreen().then(function () { canvas.focus(); }, function () {});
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

  // The recording so far (the machine writes it a line at a time), or the
  // script being replayed.
  function scriptBytes() {
    if (state.replay)
      return state.script;
    try {
      return FS.readFile(RECORDING);
    } catch (e) {
      return null;
    }
  }
  function linkSettings() {
    var settings = {};
    if (game === 'pokuro')
      settings.tiles = chosenTiles();
    settings.palette = palette.value;
    return settings;
  }
  $('share').addEventListener('click', function () {
    var script = scriptBytes();
    if (!script)
      return;
    pageReplay.link(game, linkSettings(), script).then(function (address) {
      if (address.length > pageReplay.ADDRESS_MAX) {
        say('This game is too long for a link (' + sizeText(address.length) + '): Download .keys keeps it.');
        return;
      }
      var field = $('share-link');
      field.value = address;
      $('share-note').hidden = false;
      $('share-own').hidden = linkSettings().tiles !== 'own';
      field.select();
      if (navigator.clipboard)
        navigator.clipboard.writeText(address).catch(function () {});
    });
  });
  $('download').addEventListener('click', function () {
    var script = scriptBytes();
    if (script)
      pageReplay.download(game + '-' + new Date().toISOString().replace(/[:.]/g, '-') + '.keys', script);
    canvas.focus();
  });
  $('play-file').addEventListener('click', function () { $('keys-file').click(); });
  // A .keys file chosen from disk is replayed, by the game it names, from
  // the link that holds it; one longer than the page plays is not read, and
  // one whose link no browser would open is said so.
  $('keys-file').addEventListener('change', function () {
    var file = $('keys-file').files[0];
    if (!file)
      return;
    $('keys-file').value = '';
    if (file.size > pageReplay.SCRIPT_MAX) {
      say(file.name + ' is not played: it holds ' + sizeText(file.size) + ', a key script here at most ' +
          sizeText(pageReplay.SCRIPT_MAX) + '.');
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var script = new Uint8Array(buffer);
      var named = pageReplay.gameOf(script);
      return pageReplay.link(GAMES.indexOf(named) >= 0 ? named : game, linkSettings(), script);
    }).then(function (address) {
      if (address.length > pageReplay.ADDRESS_MAX)
        say(file.name + ' is not played: its link would be ' + sizeText(address.length) +
            ' long, and a browser opens one of at most ' + sizeText(pageReplay.ADDRESS_MAX) + '.');
      else
        location.href = address;   // the same page with a new hash: hashchange starts it
    }, function (error) { say(file.name + ' could not be read (' + error.message + ').'); });
  });

  $('replay-pause').addEventListener('click', function () {
    state.held = !state.held;
    $('replay-pause').textContent = state.held ? 'Go on' : 'Pause';
    if (state.held && state.wake)
      state.wake();  // held at once: the sleep ends now, and the next one waits out the hold
    canvas.focus();
    letGo();
  });
  $('replay-faster').addEventListener('click', function () {
    state.rate = RATES[(RATES.indexOf(state.rate) + 1) % RATES.length];
    $('replay-faster').textContent = 'Faster (' + state.rate + '×)';
    canvas.focus();
    if (state.wake)
      state.wake();
  });
  $('replay-restart').addEventListener('click', function () { location.reload(); });

  function ended(text) {
    if (state.ended)
      return;
    state.ended = true;
    pageInput.listenForPads(false);
    var note = $('ended');
    note.textContent = text + (state.replay ? ' Press Enter or click here to watch it again.' :
                                             ' Press Enter or click here to start again.');
    note.hidden = false;
    note.addEventListener('click', function () { location.reload(); });
  }

  // A link made with the sender's own tile file plays with this tab's own one.
  var tileFile = game === 'pokuro' && (!linkTiles || linkTiles === 'own') ? ownTileFile() : null;
  // ?time=N fixes the clock the games seed from, so a shared link deals the same game.
  var env = {}, files = [], lastError = '';
  if (/^[0-9]+$/.test(params.get('time') || ''))
    env.MG_TIME = params.get('time');

  function start() {
    window.Module = {
      thisProgram: game,   // the name the program gives itself, in its recordings too
      arguments: game !== 'pokuro' ? [] : tileFile ? ['../u/' + tileFile.name] :
                 chosenTiles() === 'pokuro' ? [] : [chosenTiles()],
      webSetUp: { tileFile: tileFile, env: env, files: files, records: state.replay ? null : pageRecords },
      webFontRom: fontRom,
      stdout: shiftJisLines(),
      printErr: function (text) {
        lastError = text;
        console.warn(text);
      },
      webGrey: function () { return palette.value === 'grey'; },
      webNextKey: function () { return state.keys.length ? state.keys.shift() : null; },
      webKeysWaiting: function (count) { state.machineKeys = count; },
      webFace: function (text) {
        state.face = text;
        pageInput.showTouchKeys(text, $('keys-left'), $('keys-right'));
      },
      webHelp: function (shown) {
        state.help = !!shown;
        pageInput.stop();
      },
      webRate: function () { return state.rate; },
      webPutPicture: function (bytes) {
        image.data.set(bytes);
        context.putImageData(image, 0, 0);
        state.frames += 1;
        if (state.frames === 1) {
          state.firstFrameAt = performance.now();
          pageInput.listenForPads(!state.paused);
        }
        state.lastFrameAt = performance.now();
      },
      webSleep: function (ms) {
        return new Promise(function (resolve) {
          if (holding()) {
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
        var why = state.replay ? (status === 2 ? 'The replay could not be played: ' + lastError + '.' :
                                  'The replay has ended.') :
                  status === 0 ? 'The game has ended.' : 'The game stopped (status ' + status + ').';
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
    var script = document.createElement('script');
    script.src = game + '.js';
    document.body.appendChild(script);
  }

  // A replay shows the script through the page; any other game is recorded
  // as the machine records one, into the page's memory.
  var packed = pageReplay.fromAddress();
  if (packed) {
    state.replay = true;
    $('replay-bar').hidden = false;
    pageReplay.unpack(packed).then(function (script) {
      state.script = script;
      files.push({ path: REPLAYING, bytes: script });
      env.MG_KEYS = REPLAYING;
      env.MG_DISPLAY = 'web';
      start();
    }, function (error) { ended('This replay link cannot be played: ' + error.message + '.'); });
  } else {
    env.MG_RECORD = RECORDING;
    start();
  }

})();
