// The registry's falling-block game (react-tetris) on a page of its own, as
// its readme shows it. It draws no canvas: the moments its board changes go
// to the measuring script's frames (window.figures) instead. ?still pauses
// the game once it is shown.
import React from 'react';
import { createRoot } from 'react-dom/client';
import Tetris from 'react-tetris';

const figures = window.figures || { frames: [] };
const still = /[?&]still\b/.test(location.search);
const place = document.getElementById('game');

new MutationObserver(() => figures.frames.push({ at: performance.now() })).observe(place, { childList: true, subtree: true, attributes: true, characterData: true });

function Shown({ controller }) {
  React.useEffect(() => { if (still) controller.pause(); }, []);
  return null;
}

createRoot(place).render(React.createElement(Tetris, null, ({ Gameboard, PieceQueue, points, controller }) =>
  React.createElement(React.Fragment, null,
    React.createElement(Gameboard),
    React.createElement('div', null, React.createElement('p', null, 'Points: ', points), React.createElement(PieceQueue)),
    React.createElement(Shown, { controller }))));
