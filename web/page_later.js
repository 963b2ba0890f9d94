// The page's second part, fetched once the game's first frame is up:
// what only answers the player later (page_start.js starts it in order).
export { showTools } from './page_tools.js';
export { showKeysDialog } from './page_keys_sheet.js';
export { listenForPads } from './page_pads.js';
export { takeWorker } from './page_worker.js';
export { showIcons } from './page_icons.js';
