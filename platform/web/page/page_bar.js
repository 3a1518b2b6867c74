// The bar of touch-sized buttons beside the board (platform/control_bar.cpp's table, handed over by the
// game when its window is made): each sends the key message of the game's own control for it. A finger
// or the mouse acts on the press, so that a second finger can turn the piece the first one holds; the
// keyboard acts on the button's click. The game's keys work on the game screen only: elsewhere the
// buttons are off. Placed after tavorinex_page.js; page_layout.js places the bar.
'use strict';

const kGameState = 5;

const tvBar = {
  buttons: [],          // [element, the table's entry]

  // One entry of the table: `fullScreen` for the full-screen switch, else the key and its modifiers.
  add(id, label, icon, fullScreen, key, modifiers) {
    const bar = document.getElementById('bar');
    if (!bar || bar.querySelector('[data-id="' + id + '"]')) return;
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.id = id;
    button.title = label;
    button.setAttribute('aria-label', label);
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('viewBox', '0 0 24 24');
    svg.setAttribute('aria-hidden', 'true');
    const path = document.createElementNS('http://www.w3.org/2000/svg', 'path');
    path.setAttribute('d', icon);
    svg.appendChild(path);
    button.appendChild(svg);
    const entry = { id, fullScreen, key, modifiers };
    let pressed = false;
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      pressed = true;
      this.act(entry);
    });
    // A click after the press is the same press; a click alone is the keyboard's (Return or Space).
    button.addEventListener('click', () => {
      if (!pressed) this.act(entry);
      pressed = false;
    });
    bar.appendChild(button);
    this.buttons.push([button, entry]);
    this.stateChanged(tv.lastState);
    if (window.tvLayout) tvLayout.layout();
  },

  act(entry) {
    tv.startAudio();
    if (tv.modal) return;
    if (entry.fullScreen) {
      tv.toggleFullScreen();
      return;
    }
    if (tv.lastState !== kGameState) return;
    tv.log.push('bar ' + entry.id);
    tv.post(kMsg.keyDown, entry.key, 1 | entry.modifiers);
  },

  stateChanged(state) {
    // (No destructuring in loops here: emscripten's minifier of this version mangles it.)
    for (const item of this.buttons) item[0].disabled = !item[1].fullScreen && state !== kGameState;
  },

  // The keyboard's way between the board and the bar: F6 goes to the bar's first button that works and
  // back to the board; Escape in the bar goes back to the board.
  switchFocus() {
    const inBar = document.activeElement && document.activeElement.closest && document.activeElement.closest('#bar');
    if (inBar) {
      document.activeElement.blur();
      document.getElementById('screen').focus();
      return;
    }
    const first = this.buttons.find((item) => !item[0].disabled);
    if (first) first[0].focus();
  },
};
window.tvBar = tvBar;
