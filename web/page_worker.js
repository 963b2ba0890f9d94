// After one visit the page and every game work offline (sw.js). The worker
// is taken on once the game's first frame is up, so that a first visit
// fetches the site only after what its first frame needs. A new version
// found at this visit takes over at once while no key has been given yet,
// else at the next visit.
import { state } from './page_state.js';

export function takeWorker() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:')
    return;
  try {
    const hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadWorker && !state.lastKeyAt && !state.ended)
        location.reload();
    });
    navigator.serviceWorker.register('sw.js').catch(() => {});
  } catch (e) { /* refused where storage is (a sandboxed frame): the page plays online only */ }
}
