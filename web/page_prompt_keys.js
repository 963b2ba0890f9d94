// The keys of the game's prompts (its Esc menu, game over) as touch keys
// while a prompt is up, in place of the keys of play: the machine says
// which prompts are up, the game's face which key answers each.
import { touchKey } from './page_input.js';

const $ = (id) => document.getElementById(id);
const LABELS = { esc: 'Esc' };

// The machine's lines: "prompt", the key, what it means.
function promptKeys(text) {
  const keys = [];
  text.split('\n').forEach((line) => {
    const parts = line.split('\t');
    if (parts[0] === 'prompt' && parts.length === 3 && !keys.some((key) => key.name === parts[1]))
      keys.push({ name: parts[1], meaning: parts[2] });
  });
  return keys;
}

// A touch key held as a prompt comes or goes is let go: it was for what was there.
export function showPromptKeys(text) {
  const left = $('keys-left'), right = $('keys-right');
  for (const button of document.querySelectorAll('.touch-keys button'))
    button.dispatchEvent(new Event('pointercancel'));
  right.querySelectorAll('.prompt-key').forEach((button) => button.remove());
  const keys = promptKeys(text);
  for (const panel of [left, right])
    for (const child of panel.children)
      if (child.dataset.key !== 'help')
        child.hidden = keys.length > 0;
  const help = right.querySelector('[data-key="help"]');
  keys.forEach((key) => {
    const label = LABELS[key.name] || key.name.toUpperCase();
    const button = touchKey(key.name, label, label + ': ' + key.meaning);
    button.classList.add('prompt-key');
    right.insertBefore(button, help);
  });
}
