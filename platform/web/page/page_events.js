// The page's events for the game: Pointer Events (mouse, touch and pen) on the canvas are the stylus,
// the keyboard gives the handheld's keys (the game reads gamepads itself, once one was connected), the
// wheel scrolls, a picture dropped on the page is added, and the canvas keeps the largest sharp size
// that fits. Placed after tavorinex_page.js in front of emscripten's script.
'use strict';

(function () {
  const canvas = () => document.getElementById('screen');

  // The landscape point under a pointer, through the canvas' box on the page.
  function landscapePoint(e) {
    const box = canvas().getBoundingClientRect();
    return [Math.floor((e.clientX - box.left) * 320 / box.width), Math.floor((e.clientY - box.top) * 240 / box.height)];
  }
  function postStylus(code, e) {
    const [x, y] = landscapePoint(e);
    // Negative points are clamped by the game's side; the queue carries unsigned values.
    tv.post(code, Math.max(x, 0), Math.max(y, 0));
  }

  function onPointerDown(e) {
    e.preventDefault();
    tv.startAudio();
    if (!e.isPrimary || (e.pointerType === 'mouse' && e.button !== 0) || tv.modal) return;
    canvas().setPointerCapture(e.pointerId);
    tv.stylusDown = true;
    postStylus(kMsg.stylusDown, e);
  }
  function onPointerMove(e) {
    if (!e.isPrimary || !tv.stylusDown) return;
    e.preventDefault();
    postStylus(kMsg.stylusMove, e);
  }
  function onPointerUp(e) {
    if (!e.isPrimary || !tv.stylusDown) return;
    e.preventDefault();
    tv.stylusDown = false;
    postStylus(kMsg.stylusUp, e);
  }

  function onKeyDown(e) {
    tv.startAudio();
    if (tv.modal) return;
    if ((e.code === 'Enter' || e.code === 'NumpadEnter') && e.altKey) {
      e.preventDefault();
      if (!e.repeat) tv.toggleFullScreen();
      return;
    }
    const code = virtualKey(e.code);
    // The browser keeps its Ctrl shortcuts but the game's undo and redo (Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z).
    const chord = e.ctrlKey && !e.metaKey && (e.code === 'KeyZ' || e.code === 'KeyY');
    if (code === 0 || ((e.ctrlKey || e.metaKey) && !chord)) return;
    // Arrows, space and the like would scroll the page; the browser keeps its F-keys.
    if (code < 112 || code > 123) e.preventDefault();
    let data = e.repeat ? (kRepeatBit | 1) : 1;
    if (e.ctrlKey) data |= kControlBit;
    if (e.shiftKey) data |= kShiftBit;
    tv.post(kMsg.keyDown, code, data);
  }

  // The wheel over the canvas scrolls the game (help), never the page: whole steps, positive away from
  // the player, as the desktop's wheel gives them. A step is three lines, or 100 pixels of a wheel or
  // touchpad that counts in pixels; what is left over waits for the next turn of the wheel.
  let wheelRest = 0;
  function onWheel(e) {
    e.preventDefault();
    if (tv.modal) return;
    wheelRest += e.deltaMode === 1 ? e.deltaY / 3 : e.deltaMode === 2 ? e.deltaY : e.deltaY / 100;
    const steps = Math.trunc(wheelRest);
    wheelRest -= steps;
    if (steps !== 0) tv.post(kMsg.wheel, -steps, 0);
  }

  async function onDrop(e) {
    e.preventDefault();
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file || !tv.running) return;
    const path = await tv.store.storePicture(file);
    if (!path) return;
    tv.dropped.push(path);
    tv.post(kMsg.dropFile, 0, 0);
  }

  // The largest whole factor of device pixels that fits, else the largest size that fits at all.
  function layout() {
    const c = canvas();
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth, height = window.innerHeight - (document.body.classList.contains('upright') ? 48 : 0);
    const fit = Math.min(width * ratio / 320, height * ratio / 240);
    const scale = fit >= 1 ? Math.floor(fit) : fit;
    c.style.width = (320 * scale / ratio) + 'px';
    c.style.height = (240 * scale / ratio) + 'px';
    placeFullScreenButton(width - 320 * scale / ratio, height - 240 * scale / ratio);
  }
  // The button sits beside the picture, never over it: in the wider margin, or nowhere when the picture
  // takes the whole page (Alt+Enter still works).
  function placeFullScreenButton(spareWidth, spareHeight) {
    const button = document.getElementById('full-screen');
    if (!button) return;
    const room = 2 * 44;
    button.hidden = spareWidth < room && spareHeight < room;
    button.classList.toggle('below', spareWidth < room);
  }
  function onResize() {
    document.body.classList.toggle('upright', window.innerHeight > window.innerWidth);
    layout();
  }

  function start() {
    const c = canvas();
    c.addEventListener('pointerdown', onPointerDown);
    c.addEventListener('pointermove', onPointerMove);
    c.addEventListener('pointerup', onPointerUp);
    c.addEventListener('pointercancel', onPointerUp);
    c.addEventListener('contextmenu', (e) => e.preventDefault());
    c.addEventListener('wheel', onWheel, { passive: false });
    // No scrolling, zooming or selecting while a piece is dragged on a touch screen.
    c.addEventListener('touchstart', (e) => e.preventDefault(), { passive: false });
    c.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('gamepadconnected', () => { tv.padSeen = true; });
    document.addEventListener('dragover', (e) => e.preventDefault());
    document.addEventListener('drop', onDrop);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') tv.leavePage();
      else tv.returnToPage();
    });
    window.addEventListener('pagehide', () => tv.leavePage());
    window.addEventListener('pageshow', (e) => { if (e.persisted) tv.returnToPage(); });
    window.addEventListener('resize', onResize);
    const full = document.getElementById('full-screen');
    if (full) full.addEventListener('click', () => { tv.startAudio(); tv.toggleFullScreen(); });
    onResize();
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
