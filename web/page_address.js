// What the page's address asks for: a game by name (one of the page's, or
// none), its tile set, colours and clock, and a replay after the hash.
import { GAMES } from './page_games.js';

export function readAddress() {
  const query = new URLSearchParams(location.search);
  const game = query.get('game');
  const hash = location.hash;
  return {
    asked: game,                                      // the name given, a game's or not
    game: GAMES.some((known) => known.name === game) ? game : null,
    tiles: query.get('tiles'),
    tileset: query.get('tileset'),                   // a link's own tile file, packed
    palette: query.get('palette'),
    time: /^[0-9]+$/.test(query.get('time') || '') ? query.get('time') : null,
    packed: hash.indexOf('#replay=') === 0 ? hash.slice('#replay='.length) : null,
  };
}
