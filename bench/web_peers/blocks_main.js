// The registry's falling-block game (react-tetris) on a page of its own, as
// its readme shows it, with the moments its board changes kept for the
// measuring script: window.gamePage as the games' page has it. ?still
// pauses the game once it is shown.
import React from 'react';
import { createRoot } from 'react-dom/client';
import Tetris from 'react-tetris';

const state = window.gamePage = { frames: 0, firstFrameAt: 0, lastFrameAt: 0, changes: [] };
const still = /[?&]still\b/.test(location.search);
const place = document.getElementById('game');

new MutationObserver(() => {
  const now = performance.now();
  state.frames += 1;
  if (state.frames === 1)
    state.firstFrameAt = now;
  state.lastFrameAt = now;
  state.changes.push(now);
}).observe(place, { childList: true, subtree: true, attributes: true, characterData: true });

function Shown({ controller }) {
  React.useEffect(() => { if (still) controller.pause(); }, []);
  return null;
}

createRoot(place).render(React.createElement(Tetris, null, ({ Gameboard, PieceQueue, points, controller }) =>
  React.createElement(React.Fragment, null,
    React.createElement(Gameboard),
    React.createElement('div', null, React.createElement('p', null, 'Points: ', points), React.createElement(PieceQueue)),
    React.createElement(Shown, { controller }))));
