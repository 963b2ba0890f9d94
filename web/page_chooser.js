// The chooser's settings: the colours, and the tile set of the game that
// takes one (a built one by name, or the player's own file, kept for the
// tab). A link's own tile set and colours hold for its page only.
import { GAMES } from './page_games.js';
import { say, sizeText } from './page_note.js';
import { fromBase64, toBase64 } from './page_base64.js';
import { store, stored } from './page_storage.js';

// A tile file is a few hundred bytes: a larger file is not read.
export const TILE_FILE_MAX = 4096;
const OWN = 'own';
const TILED = GAMES.find((game) => game.tiles.length) || { name: '', tiles: [] };

const $ = (id) => document.getElementById(id);

// Each built tile set's picture chooses it, the one chosen marked.
function showPictures(tiles) {
  const pictures = document.querySelectorAll('#tile-pictures .tile-set');
  const mark = () => pictures.forEach((button) =>
    button.setAttribute('aria-pressed', String(button.dataset.set === tiles.value)));
  pictures.forEach((button) => button.addEventListener('click', () => {
    tiles.value = button.dataset.set;
    tiles.dispatchEvent(new Event('change'));
  }));
  tiles.addEventListener('change', mark);
  mark();
}

// The chooser as the address and the player's choices set it; game is the
// one started, or null on the chooser alone.
export function chooser(address) {
  const palette = $('palette'), tiles = $('tiles'), tileInput = $('tile-file');
  const linkPalette = address.palette === 'grey' || address.palette === 'lcd' ? address.palette : null;
  palette.value = linkPalette || stored('browser', 'palette') || 'lcd';
  palette.addEventListener('change', () => store('browser', 'palette', palette.value));

  function chosenTiles() {
    if (TILED.tiles.indexOf(address.tiles) >= 0)
      return address.tiles;
    if (stored('tab', 'tiles'))
      return OWN;
    const name = stored('browser', 'tiles');
    return TILED.tiles.indexOf(name) >= 0 ? name : TILED.tiles[0];
  }
  const restart = () => {
    if (address.game === TILED.name)
      location.reload();
  };
  if (tiles) {
    tiles.value = chosenTiles();
    showPictures(tiles);
    tiles.addEventListener('change', () => {
      if (tiles.value === OWN) {
        tileInput.click();
        return;
      }
      store('tab', 'tiles', null);
      store('browser', 'tiles', tiles.value);
      restart();
    });
    tileInput.addEventListener('change', () => {
      const file = tileInput.files[0];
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
      file.arrayBuffer().then((buffer) => {
        const refused = store('tab', 'tiles', toBase64(new Uint8Array(buffer)));
        if (refused) {
          tiles.value = chosenTiles();
          say('Your tile file could not be kept in this browser (' + refused + ').');
        } else {
          restart();
        }
      }, (error) => say(file.name + ' could not be read (' + error.message + ').'));
    });
  }

  // A link's own tile file, which its replay takes in place of the player's.
  let linkTiles = null;

  // The player's own tile file, for a game that takes one and a link that asks for it.
  function ownTileFile() {
    if (address.game !== TILED.name || (address.tiles && address.tiles !== OWN))
      return null;
    if (linkTiles)
      return { name: 'own.bf4', bytes: linkTiles };
    const text = stored('tab', 'tiles');
    try {
      return text ? { name: 'own.bf4', bytes: fromBase64(text) } : null;
    } catch (e) {
      return null;
    }
  }

  return {
    grey: () => palette.value === 'grey',
    // The settings a link carries.
    linkSettings() {
      const settings = {};
      if (address.game === TILED.name)
        settings.tiles = chosenTiles();
      settings.palette = palette.value;
      return settings;
    },
    ownTileFile,
    useLinkTiles(bytes) { linkTiles = bytes; },
    // The player's own tile file when the game is played with it, for a link to carry.
    linkTileFile() {
      const own = chosenTiles() === OWN && address.game === TILED.name ? ownTileFile() : null;
      return own && own.bytes;
    },
    // The program's arguments: the tile set by name, or the file, unless the standard one.
    arguments(tileFile) {
      if (address.game !== TILED.name)
        return [];
      if (tileFile)
        return ['../u/' + tileFile.name];
      return chosenTiles() === TILED.tiles[0] ? [] : [chosenTiles()];
    },
  };
}
