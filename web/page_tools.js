// The buttons under the picture: the help sheet, fullscreen, a screenshot,
// the game as a link or a .keys file, and a .keys file to replay.
import { state } from './page_state.js';
import { canvas } from './page_screen.js';
import { sendKey } from './page_keys.js';
import { setPaused, whenGoingOn } from './page_pause.js';
import { say, sizeText } from './page_note.js';
import { SCRIPT_MAX } from './page_replay.js';
import { ADDRESS_MAX, gameOf, link } from './page_link.js';
import { GAMES } from './page_games.js';

const $ = (id) => document.getElementById(id);
const stamp = () => new Date().toISOString().replace(/[:.]/g, '-');

// The browser saves the bytes (a Blob or an array) as a file of that name.
function download(name, bytes, type) {
  const anchor = document.createElement('a');
  anchor.href = URL.createObjectURL(new Blob([bytes], { type }));
  anchor.download = name;
  document.body.appendChild(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(anchor.href), 1000);
}

// chooser: the page's settings for a link; script(): the recording so far,
// or the script replayed.
export function showTools(chooser, script) {
  $('show-help').addEventListener('click', () => {
    canvas.focus();
    sendKey('help');
  });
  $('fullscreen').addEventListener('click', () => {
    $('play').requestFullscreen().then(() => canvas.focus(), () => {});
  });
  $('screenshot').addEventListener('click', () => {
    canvas.toBlob((blob) => {
      download(state.game + '-' + stamp() + '.png', blob, 'image/png');
      canvas.focus();
    }, 'image/png');
  });
  // The game waits while its link is shown over the picture, the keys
  // still its own: the next key or a click on the pause line goes on.
  whenGoingOn(() => { $('share-note').hidden = true; });
  $('share').addEventListener('click', () => {
    const bytes = script();
    if (!bytes)
      return;
    const settings = chooser.linkSettings();
    canvas.focus();
    setPaused(true);
    link(state.game, settings, bytes, chooser.linkTileFile()).then((address) => {
      if (address.length > ADDRESS_MAX) {
        say('This game is too long for a link (' + sizeText(address.length) + '): Download .keys keeps it.');
        return;
      }
      const field = $('share-link');
      field.value = address;
      $('share-note').hidden = false;
      $('share-own').hidden = settings.tiles !== 'own';
      if (navigator.clipboard)
        navigator.clipboard.writeText(address).catch(() => {});
    });
  });
  $('download').addEventListener('click', () => {
    const bytes = script();
    if (bytes)
      download(state.game + '-' + stamp() + '.keys', bytes, 'text/plain');
    canvas.focus();
  });
  $('play-file').addEventListener('click', () => $('keys-file').click());
  $('keys-file').addEventListener('change', () => playFile(chooser));
}

// A .keys file chosen from disk is replayed, by the game it names, from the
// link that holds it; one longer than the page plays is not read, and one
// whose link no browser would open is said so.
function playFile(chooser) {
  const file = $('keys-file').files[0];
  if (!file)
    return;
  $('keys-file').value = '';
  if (file.size > SCRIPT_MAX) {
    say(file.name + ' is not played: it holds ' + sizeText(file.size) + ', a key script here at most ' +
        sizeText(SCRIPT_MAX) + '.');
    return;
  }
  file.arrayBuffer().then((buffer) => {
    const bytes = new Uint8Array(buffer);
    const named = gameOf(bytes);
    const game = GAMES.some((known) => known.name === named) ? named : state.game;
    return link(game, chooser.linkSettings(), bytes, game === state.game ? chooser.linkTileFile() : null);
  }).then((address) => {
    if (address.length > ADDRESS_MAX)
      say(file.name + ' is not played: its link would be ' + sizeText(address.length) +
          ' long, and a browser opens one of at most ' + sizeText(ADDRESS_MAX) + '.');
    else
      location.href = address;   // the same page with a new hash: its hashchange starts it
  }, (error) => say(file.name + ' could not be read (' + error.message + ').'));
}
