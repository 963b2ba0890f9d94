// What the page's parts share about the game that runs: the keys given it,
// its pause, its frames and its end, in one record.
export const state = {
  game: null,          // the game's name, from the address
  replay: false,       // a script replayed, not a game played
  script: null,        // the script replayed
  keys: [],            // key names the game has not taken yet
  lastKeyAt: 0,
  wake: null,          // ends the game's current sleep at once
  paused: false,       // the page hidden or without the focus
  held: false,         // a replay held by its Pause button
  resume: [],          // sleeps waiting for the pause's end
  help: false,         // the key sheet up
  offer: false,        // a game left unfinished offered: a tap on the picture carries it on
  rate: 1,             // a replay's speed
  frames: 0,
  firstFrameAt: 0,
  lastFrameAt: 0,
  deferred: null,      // how the module's deferred part came in (page_deferred.js)
  ended: false,
  status: null,
};
