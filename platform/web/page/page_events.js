// The page's events for the game: Pointer Events (mouse, touch and pen) on the canvas are the stylus,
// and a second finger turns the piece the first one holds (a tap, or a twist of the two); the keyboard
// gives the handheld's keys (the game reads gamepads itself, once one was connected), F6 goes to the bar
// of buttons and back; the wheel scrolls, a picture dropped on the page is added, and page_layout.js
// places the board and the bar again when the page's size changes. Placed after page_layout.js in front
// of emscripten's script.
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

  // The turn action: the game reads it as the player's rotate key.
  const kKeyTurn = 0x10000;
  // A second finger's touch while the first holds: a tap (short, still) turns the held piece, and so
  // does every 60 degrees that the line between the two fingers twists.
  const kTapTime = 400, kTapTravel = 12, kTwist = Math.PI / 3;
  let primaryAt = [0, 0];
  let second = null;
  const angleOf = (x, y) => Math.atan2(y - primaryAt[1], x - primaryAt[0]);
  function turn() {
    if (second) second.turned = true;
    tv.post(kMsg.keyDown, kKeyTurn, 1);
  }
  function followSecond(x, y) {
    second.now = [x, y];
    if (Math.hypot(x - second.x, y - second.y) > kTapTravel) second.moved = true;
    let twist = angleOf(x, y) - second.angle;
    if (twist > Math.PI) twist -= 2 * Math.PI;
    if (twist < -Math.PI) twist += 2 * Math.PI;
    if (Math.abs(twist) < kTwist) return;
    second.angle = angleOf(x, y);
    turn();
  }

  function onPointerDown(e) {
    e.preventDefault();
    tv.startAudio();
    if (tv.modal) return;
    if (!e.isPrimary) {
      if (e.pointerType !== 'mouse' && tv.stylusDown && !second) {
        canvas().setPointerCapture(e.pointerId);
        second = { id: e.pointerId, at: e.timeStamp, x: e.clientX, y: e.clientY, now: [e.clientX, e.clientY],
                   moved: false, turned: false,
                   angle: angleOf(e.clientX, e.clientY) };
      }
      return;
    }
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    canvas().setPointerCapture(e.pointerId);
    tv.stylusDown = true;
    primaryAt = [e.clientX, e.clientY];
    postStylus(kMsg.stylusDown, e);
  }
  function onPointerMove(e) {
    if (second && e.pointerId === second.id) {
      e.preventDefault();
      followSecond(e.clientX, e.clientY);
      return;
    }
    if (!e.isPrimary || !tv.stylusDown) return;
    e.preventDefault();
    primaryAt = [e.clientX, e.clientY];
    if (second) followSecond(...second.now);
    postStylus(kMsg.stylusMove, e);
  }
  function onPointerUp(e) {
    if (second && e.pointerId === second.id) {
      e.preventDefault();
      const tapped = !second.moved && !second.turned && e.timeStamp - second.at < kTapTime;
      second = null;
      if (tapped && tv.stylusDown && e.type === 'pointerup') turn();
      return;
    }
    if (!e.isPrimary || !tv.stylusDown) return;
    e.preventDefault();
    tv.stylusDown = false;
    second = null;
    postStylus(kMsg.stylusUp, e);
  }

  function onKeyDown(e) {
    tv.startAudio();
    if (tv.modal) return;
    if (e.code === 'F6') {
      e.preventDefault();
      tvBar.switchFocus();
      return;
    }
    // In the bar, Tab, Return and Space are the buttons'; Escape goes back to the board.
    const inBar = e.target && e.target.closest && e.target.closest('#bar');
    if (inBar && ['Tab', 'Enter', 'NumpadEnter', 'Space'].includes(e.code)) return;
    if (inBar && e.code === 'Escape') {
      e.preventDefault();
      tvBar.switchFocus();
      return;
    }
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
    window.addEventListener('resize', () => tvLayout.layout());
    tvLayout.layout();
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
