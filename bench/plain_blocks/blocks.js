// A falling-block game in plain JavaScript, the way such a page is commonly
// written: one requestAnimationFrame loop, the fall timed by the frame clock,
// the well drawn again whenever it changed. The measuring scripts compare the
// games' page with it. ?idle waits at a start screen for a key.
'use strict';
(function () {
  var COLUMNS = 10, ROWS = 20, CELL = 12, LEFT = 260;
  var SHAPES = [
    [[0, 1], [1, 1], [2, 1], [3, 1]], [[0, 0], [1, 0], [0, 1], [1, 1]],
    [[1, 0], [0, 1], [1, 1], [2, 1]], [[0, 0], [0, 1], [1, 1], [2, 1]],
    [[2, 0], [0, 1], [1, 1], [2, 1]], [[1, 0], [2, 0], [0, 1], [1, 1]],
    [[0, 0], [1, 0], [1, 1], [2, 1]]
  ];
  var canvas = document.getElementById('well');
  var context = canvas.getContext('2d', { alpha: false });
  var state = { frames: 0, firstFrameAt: 0, lastFrameAt: 0 };
  window.gamePage = state;  // for the measuring script

  var well = [], piece = null, score = 0, fallEvery = 1000, lastFall = 0;
  var started = !/[?&]idle\b/.test(location.search), dirty = true, over = false;
  for (var r = 0; r < ROWS; ++r)
    well.push(new Array(COLUMNS).fill(0));

  function newPiece() {
    var kind = Math.floor(Math.random() * SHAPES.length);
    piece = { kind: kind, cells: SHAPES[kind].map(function (c) { return c.slice(); }), x: 3, y: 0 };
    if (!fits(piece.cells, piece.x, piece.y))
      over = true;
  }
  function fits(cells, x, y) {
    return cells.every(function (c) {
      var col = c[0] + x, row = c[1] + y;
      return col >= 0 && col < COLUMNS && row < ROWS && (row < 0 || !well[row][col]);
    });
  }
  function move(dx, dy) {
    if (!fits(piece.cells, piece.x + dx, piece.y + dy))
      return false;
    piece.x += dx;
    piece.y += dy;
    dirty = true;
    return true;
  }
  function turn() {
    var turned = piece.cells.map(function (c) { return [2 - c[1], c[0]]; });
    if (fits(turned, piece.x, piece.y)) {
      piece.cells = turned;
      dirty = true;
    }
  }
  function settle() {
    piece.cells.forEach(function (c) {
      if (c[1] + piece.y >= 0)
        well[c[1] + piece.y][c[0] + piece.x] = piece.kind + 1;
    });
    var kept = well.filter(function (row) { return row.some(function (v) { return !v; }); });
    var cleared = ROWS - kept.length;
    score += [0, 50, 100, 300, 1200][cleared];
    while (kept.length < ROWS)
      kept.unshift(new Array(COLUMNS).fill(0));
    well = kept;
    newPiece();
  }
  function fall() {
    if (!move(0, 1))
      settle();
    dirty = true;
  }

  var SHADES = ['#c8d0a8', '#8c9870', '#505c3c', '#1c2414'];
  function draw() {
    context.fillStyle = SHADES[0];
    context.fillRect(0, 0, 640, 240);
    context.fillStyle = SHADES[1];
    context.fillRect(LEFT - 2, 0, COLUMNS * CELL + 4, ROWS * CELL);
    function cell(col, row, kind) {
      context.fillStyle = SHADES[2 + kind % 2];
      context.fillRect(LEFT + col * CELL, row * CELL, CELL - 1, CELL - 1);
    }
    for (var row = 0; row < ROWS; ++row)
      for (var col = 0; col < COLUMNS; ++col)
        if (well[row][col])
          cell(col, row, well[row][col]);
    if (piece)
      piece.cells.forEach(function (c) { cell(c[0] + piece.x, c[1] + piece.y, piece.kind + 1); });
    context.fillStyle = SHADES[3];
    context.font = '16px monospace';
    context.fillText(started ? (over ? 'Game over' : 'Score ' + score) : 'Press a key to start', 420, 40);
  }

  function frame(now) {
    if (started && !over && now - lastFall >= fallEvery) {
      lastFall = now;
      fall();
    }
    if (dirty) {
      draw();
      dirty = false;
      state.frames += 1;
      state.lastFrameAt = performance.now();
      if (state.frames === 1)
        state.firstFrameAt = state.lastFrameAt;
    }
    requestAnimationFrame(frame);
  }

  var KEYS = {
    ArrowLeft: function () { move(-1, 0); }, ArrowRight: function () { move(1, 0); },
    ArrowUp: turn, ArrowDown: function () { fall(); },
    ' ': function () { while (move(0, 1)) { /* down to the floor */ } settle(); }
  };
  document.addEventListener('keydown', function (event) {
    if (!started) {
      started = true;
      dirty = true;
      return;
    }
    if (KEYS[event.key] && !over) {
      event.preventDefault();
      KEYS[event.key]();
    }
  });

  newPiece();
  requestAnimationFrame(frame);
})();
