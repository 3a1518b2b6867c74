// What the page says to the player beyond the canvas: a live region that screen readers read out (the
// screen shown, the pieces joined, the puzzle finished, the game's messages) and a line shown for a
// moment over the page (a link copied). Placed after tavorinex_page.js.
'use strict';

const kScreenNames = { 0: 'Intro', 1: 'Main menu', 2: 'Options', 5: 'Puzzle', 6: 'Help' };

const tvSay = {
  timer: 0,
  // For screen readers; the region is emptied first so that the same words twice are read twice.
  say(text) {
    const region = document.getElementById('status');
    if (!region) return;
    region.textContent = '';
    requestAnimationFrame(() => { region.textContent = text; });
  },
  // Said and shown for four seconds.
  show(text) {
    this.say(text);
    const toast = document.getElementById('toast');
    if (!toast) return;
    toast.textContent = text;
    toast.hidden = false;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => { toast.hidden = true; }, 4000);
  },
  screenShown(state) {
    if (state in kScreenNames) this.say(kScreenNames[state]);
  },
};
window.tvSay = tvSay;

// While the page loads, how much of the game's pictures and sounds has come (emscripten reports the
// packed files' download as "… (loaded/total)").
Module.setStatus = (text) => {
  const loading = document.getElementById('loading');
  if (!loading || !text) return;
  const got = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
  loading.textContent = got && Number(got[2]) > 0 ? 'Loading… ' + Math.floor(100 * Number(got[1]) / Number(got[2])) + ' %'
                                                  : 'Loading…';
};
