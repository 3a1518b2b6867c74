// The page's half of the browser backend (platform/web/*.cpp call it as Module.tv): the event queue the
// game's loop reads, the canvas, the dialogs, Web Audio and the browser's picture decoder; the player's
// storage is page_storage.js's (tv.store). Emscripten puts this file in front of its own script, so all
// share one scope.
'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};
Module.noInitialRun = true;
// The packed sounds and pictures are read by the game itself, never handed to the browser's decoders.
Module.noAudioDecoding = true;
Module.noImageDecoding = true;
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.warn(text);

const kMsg = { create: 1, activate: 6, setFocus: 7, killFocus: 8, close: 16, quit: 18, keyDown: 256,
               stylusMove: 512, stylusDown: 513, stylusUp: 514, wheel: 522, dropFile: 563 };
const kRepeatBit = 0x40000000;
// Ctrl and Shift held with a key (the game's undo and redo chords).
const kControlBit = 0x04000000;
const kShiftBit = 0x08000000;
const kDataFolder = '/data';
const kPictureFolder = '/data/pictures';

// The keys the game knows, by KeyboardEvent.code; letters, digits and F-keys follow from their names.
const kNamedKeys = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Enter: 134, NumpadEnter: 134,
                     Space: 32, Escape: 27, Backspace: 8, Tab: 9, PageUp: 33, PageDown: 34 };

function virtualKey(code) {
  if (code in kNamedKeys) return kNamedKeys[code];
  let m = /^Key([A-Z])$/.exec(code);
  if (m) return m[1].charCodeAt(0);
  m = /^Digit([0-9])$/.exec(code);
  if (m) return 48 + Number(m[1]);
  m = /^Numpad([0-9])$/.exec(code);
  if (m) return 96 + Number(m[1]);
  m = /^F([0-9]{1,2})$/.exec(code);
  if (m && Number(m[1]) >= 1 && Number(m[1]) <= 12) return 111 + Number(m[1]);
  return 0;
}

const tv = {
  log: [],              // what the game showed the player: sounds, messages, screens (tests read it)
  events: [],           // [code, wParam, lParam]; stylus events carry the landscape point
  dropped: [],          // paths of dropped pictures, one per dropFile event
  restarts: 0,
  padSeen: false,       // a gamepad was connected: the game reads the pads from then on
  running: false,
  modal: false,         // a dialog waits for the player: the game cannot act before it is answered
  waiter: null,
  lastState: -1,
  stylusDown: false,
  audio: null,
  sounds: new Map(),
  store: null,          // the player's files in IndexedDB (page_storage.js)
  halted: false,        // play moved to another tab: the game waits for good
  framesPresented: 0,   // frames that changed the canvas
  framesCalled: 0,      // frames the game drew, changed or not
  // The latest 4000 frames or more (trimmed in one go when twice as many):
  frameTimes: [],       // milliseconds of work for each frame, from the wake or the frame before
  drawTimes: [],        // of that, the game's own drawing
  frameAreas: [],       // the pixels each of those frames sent to the canvas
  presented: 0,         // of the frame being drawn
  wokeAt: 0,
  firstFrameTime: 0,
  keepAsked: false,     // the page was hidden: the game keeps the puzzle at its next wait
  keptWaiters: [],      // resolved once the game has kept its puzzle
  picture: null,
  decodeShown: null,    // takes away the line that says a picture is being opened

  post(code, wParam, lParam) {
    if (this.halted) return;
    this.events.push([code, wParam >>> 0, lParam >>> 0]);
    if (this.waiter && this.waiter.idle) this.wake();
  },
  // The first connected gamepad into the game's memory at `index` (four numbers): its layout (0 none,
  // 1 the standard one, 2 another), its pressed buttons as bits, and its first two axes scaled as SDL
  // scales them. False before any pad was seen, so that a page without pads reads nothing.
  readPad(index) {
    if (!this.padSeen || !navigator.getGamepads) return 0;
    const pad = [...navigator.getGamepads()].find((p) => p && p.connected);
    if (!pad) {
      HEAP32.set([0, 0, 0, 0], index);
      return 1;
    }
    let buttons = 0;
    for (let i = 0; i < Math.min(pad.buttons.length, 32); ++i) if (pad.buttons[i].pressed) buttons |= 1 << i;
    const axis = (i) => (i < pad.axes.length ? Math.round(Math.max(-1, Math.min(1, pad.axes[i])) * 32767) : 0);
    HEAP32.set([pad.mapping === 'standard' ? 1 : 2, buttons, axis(0), axis(1)], index);
    return 1;
  },
  takeEvent(index) {
    const e = this.events.shift();
    if (!e) return 0;
    HEAPU32.set(e, index);
    return 1;
  },
  // Resolves after `ms`, earlier when woken; at once when the game is to keep its puzzle, so that it
  // does so within the page's own event (pagehide) rather than in a task the page may never run.
  pause(ms, idle) {
    if (this.halted) return new Promise(() => {});
    return new Promise((resolve) => {
      const done = () => {
        this.waiter = null;
        this.wokeAt = performance.now();
        resolve();
      };
      const timer = setTimeout(done, ms);
      this.waiter = { idle: idle !== 0, resolve: () => { clearTimeout(timer); done(); } };
      if ((idle && this.events.length) || this.keepAsked) this.wake();
    });
  },
  wake() { if (this.waiter) this.waiter.resolve(); },
  frameDrawn(drawing) {
    this.framesCalled += 1;
    this.frameTimes.push(performance.now() - this.wokeAt);
    this.drawTimes.push(drawing);
    this.frameAreas.push(this.presented);
    this.presented = 0;
    if (this.frameTimes.length > 8000) {
      for (const figures of [this.frameTimes, this.drawTimes, this.frameAreas]) figures.splice(0, 4000);
    }
    this.wokeAt = performance.now();
  },

  windowCreated() {
    const visible = document.visibilityState !== 'hidden';
    this.post(kMsg.create, 0, 0);
    this.post(kMsg.activate, visible ? 1 : 0, 0);
    this.post(visible ? kMsg.setFocus : kMsg.killFocus, 0, 0);
    // A page cannot close: after the player quits, the game starts again at once, without its intro
    // (a key with no code skips it and means nothing anywhere else).
    if (this.restarts > 0) this.post(kMsg.keyDown, 0, 1);
  },
  noteState(state) {
    if (state === this.lastState) return;
    this.lastState = state;
    this.log.push('state ' + state);
    if (window.tvBar) tvBar.stateChanged(state);
    if (window.tvSay) tvSay.screenShown(state);
  },

  // --- The canvas ------------------------------------------------------------------------------------
  // Sends the rectangle (x, y, width, height) of the landscape picture at `pointer` to the canvas.
  present(pointer, x, y, width, height) {
    this.presented += width * height;
    if (!this.context) this.context = document.getElementById('screen').getContext('2d', { alpha: false });
    // The canvas takes the frame straight from the game's memory: the view is made again only when that
    // memory grew (which gives it a new buffer).
    if (!this.image || this.image.data.buffer !== HEAPU8.buffer || this.imageAt !== pointer) {
      this.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, 320 * 240 * 4), 320, 240);
      this.imageAt = pointer;
    }
    this.context.putImageData(this.image, 0, 0, x, y, width, height);
    if (++this.framesPresented === 1) {
      this.firstFrameTime = performance.now();
      document.body.classList.add('playing');
      // The service worker fetches the whole site for play offline: not while the page itself loads.
      if ('serviceWorker' in navigator && location.protocol !== 'file:')
        navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  },
  leaveFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  },
  toggleFullScreen() {
    if (document.fullscreenElement) this.leaveFullScreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  },

  // --- Dialogs ---------------------------------------------------------------------------------------
  // Shows the dialog and resolves with what `answer` makes of the button pressed (Escape: 'cancel').
  modalDialog(id, prepare, answer) {
    const dialog = document.getElementById(id);
    prepare(dialog);
    // The question to resume comes before the first frame: the page has loaded by then.
    document.body.classList.add('playing');
    this.modal = true;
    return new Promise((resolve) => {
      const finish = (button) => {
        dialog.onclose = null;
        dialog.oncancel = null;
        for (const b of dialog.querySelectorAll('button')) b.onclick = null;
        if (dialog.open) dialog.close();
        this.modal = false;
        Promise.resolve(answer(button, dialog)).then(resolve);
      };
      for (const b of dialog.querySelectorAll('button')) b.onclick = () => finish(b.value);
      dialog.oncancel = (e) => { e.preventDefault(); finish('cancel'); };
      dialog.showModal();
      const first = dialog.querySelector('button.default');
      if (first) first.focus();
    });
  },
  messageBox(text, caption, question) {
    return this.modalDialog('message', (d) => {
      d.querySelector('.caption').textContent = caption;
      d.querySelector('.text').textContent = text;
      d.querySelector('.ok').hidden = question;
      d.querySelector('.yes').hidden = !question;
      d.querySelector('.no').hidden = !question;
      for (const b of d.querySelectorAll('button')) b.classList.toggle('default', !b.hidden && b.value !== 'no');
    }, (button) => (button === 'yes' ? 1 : 0));
  },
  // `start` is the colour the chooser opens on, 0xRRGGBB.
  chooseColour(start) {
    const opening = '#' + (start & 0xFFFFFF).toString(16).padStart(6, '0');
    return this.modalDialog('colour', (d) => { d.querySelector('input').value = opening; }, (button, d) => {
      if (button !== 'ok') return -1;
      return parseInt(d.querySelector('input').value.slice(1), 16);
    });
  },
  choosePicture() {
    return this.modalDialog('picture', (d) => {
      const input = d.querySelector('input');
      input.value = '';
      input.onchange = () => { if (input.files.length) d.querySelector('button.add').click(); };
    }, async (button, d) => {
      const file = d.querySelector('input').files[0];
      if (button !== 'add' || !file) return 0;
      const path = await this.store.storePicture(file);
      return path ? allocateUTF8(path) : 0;
    });
  },
  takeDropped() {
    const path = this.dropped.shift();
    return path ? allocateUTF8(path) : 0;
  },
  // --- Sound -----------------------------------------------------------------------------------------
  startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!this.audio && Context) {
      try { this.audio = new Context(); } catch (e) { this.audio = null; }
    }
    if (this.audio && this.audio.state === 'suspended') this.audio.resume().catch(() => {});
  },
  // The wave samples as an AudioBuffer, made once per sound.
  soundBuffer(pointer, length, formatTag, channels, rate, bits) {
    const key = pointer + ':' + length;
    let buffer = this.sounds.get(key);
    if (buffer) return buffer;
    const bytes = bits / 8, frames = Math.floor(length / (bytes * channels));
    if (frames === 0) return null;
    buffer = this.audio.createBuffer(channels, frames, rate);
    const view = new DataView(HEAPU8.buffer, pointer, length);
    for (let c = 0; c < channels; ++c) {
      const out = buffer.getChannelData(c);
      for (let i = 0; i < frames; ++i) {
        const at = (i * channels + c) * bytes;
        let v;
        if (formatTag === 3) v = view.getFloat32(at, true);
        else if (bits === 8) v = (view.getUint8(at) - 128) / 128;
        else if (bits === 16) v = view.getInt16(at, true) / 32768;
        else if (bits === 24) v = ((view.getInt8(at + 2) << 16) | (view.getUint8(at + 1) << 8) | view.getUint8(at)) / 8388608;
        else v = view.getInt32(at, true) / 2147483648;
        out[i] = v;
      }
    }
    this.sounds.set(key, buffer);
    return buffer;
  },
  playWave(pointer, length, formatTag, channels, rate, bits, left, right) {
    if (!this.audio || this.audio.state !== 'running') return;
    try {
      const buffer = this.soundBuffer(pointer, length, formatTag, channels, rate, bits);
      if (!buffer) return;
      const source = this.audio.createBufferSource();
      source.buffer = buffer;
      source.channelCount = 2;
      const split = this.audio.createChannelSplitter(2), merge = this.audio.createChannelMerger(2);
      const gains = [left, right].map((level) => {
        const g = this.audio.createGain();
        g.gain.value = level;
        return g;
      });
      // A mono sound is heard on both sides, each at its own level.
      const up = this.audio.createGain();
      up.channelCount = 2;
      up.channelCountMode = 'explicit';
      up.channelInterpretation = 'speakers';
      source.connect(up);
      up.connect(split);
      for (let c = 0; c < 2; ++c) {
        split.connect(gains[c], c);
        gains[c].connect(merge, 0, c);
      }
      merge.connect(this.audio.destination);
      source.start();
    } catch (e) {
      console.warn('A sound could not be played:', e);
    }
  },

  // --- The browser's picture decoder ---------------------------------------------------------------
  async decodeStart(pointer, length, sizePointer) {
    this.decodeEnd();
    this.decodeShown = this.underWay('Opening the picture…');
    const blob = new Blob([HEAPU8.slice(pointer, pointer + length)]);
    const raw = { premultiplyAlpha: 'none', colorSpaceConversion: 'none', imageOrientation: 'none' };
    let bitmap = null;
    try {
      bitmap = await createImageBitmap(blob, raw);
    } catch (e) {
      try {
        delete raw.imageOrientation;
        bitmap = await createImageBitmap(blob, raw);
      } catch (e2) {
        return 0;
      }
    }
    const canvas = new OffscreenCanvas(bitmap.width, 32);
    this.picture = { bitmap, canvas, context: canvas.getContext('2d', { willReadFrequently: true }) };
    HEAPU32[sizePointer >> 2] = bitmap.width;
    HEAPU32[(sizePointer >> 2) + 1] = bitmap.height;
    return 1;
  },
  decodeRows(pointer, first, rows) {
    const p = this.picture;
    p.context.clearRect(0, 0, p.bitmap.width, 32);
    p.context.drawImage(p.bitmap, 0, -first);
    HEAPU8.set(p.context.getImageData(0, 0, p.bitmap.width, rows).data, pointer);
  },
  decodeEnd() {
    if (this.decodeShown) this.decodeShown();
    this.decodeShown = null;
    if (this.picture) this.picture.bitmap.close();
    this.picture = null;
  },

  // --- The game's runs -------------------------------------------------------------------------------
  async runGame() {
    this.running = true;
    for (;;) {
      // A link's deal is played at the first start only: a start after a quit offers the saved puzzle.
      const args = this.restarts === 0 ? tvShare.mainArguments() : [];
      const argv = _malloc(4 * (args.length + 2));
      const strings = ['tavorinex', ...args].map((a) => allocateUTF8(a));
      HEAPU32.set([...strings, 0], argv >> 2);
      await ccall('main', 'number', ['number', 'number'], [strings.length, argv], { async: true });
      for (const p of strings) _free(p);
      _free(argv);
      // The player quit (the quit item, Exit or the page hidden): the puzzle and settings are saved.
      this.events = [];
      this.dropped = [];
      this.sounds.clear();
      this.lastState = -1;
      this.restarts += 1;
      this.log.push('game restarted');
    }
  },
  // Phones end hidden pages without warning: the game keeps the unfinished puzzle and the settings as
  // soon as the page is hidden, at its next wait between frames, and plays on when the page shows again.
  // The wait ends at once, so the game keeps them within this very event (its promises run before the
  // page goes), and the storage has every write in hand before a reload or a closed tab can cut it off.
  // A dialog waiting for an answer keeps everything as it is.
  leavePage() {
    this.post(kMsg.activate, 0, 0);
    this.post(kMsg.killFocus, 0, 0);
    if (this.keepAsked || this.modal || !this.running) return;
    this.keepAsked = true;
    this.wake();
  },
  takeKeepRequest() {
    if (!this.keepAsked) return 0;
    this.keepAsked = false;
    this.log.push('kept for the next start');
    // The game keeps the puzzle as soon as this returns, before it next gives the page its turn.
    for (const resolve of this.keptWaiters.splice(0)) resolve();
    return 1;
  },
  // Resolves once the game has kept its puzzle; at once when it cannot (a dialog waits for an answer,
  // which leaves the files as they are, or the game is not running).
  keepNow() {
    if (this.modal || !this.running) return Promise.resolve();
    const kept = new Promise((resolve) => this.keptWaiters.push(resolve));
    this.keepAsked = true;
    this.wake();
    return kept;
  },
  // The game waits for good and hears nothing more.
  halt() {
    this.halted = true;
    this.events = [];
  },
  returnToPage() {
    this.post(kMsg.activate, 1, 0);
    this.post(kMsg.setFocus, 0, 0);
  },
};
Module.tv = tv;
window.tavorinex = tv;

Module.preRun = Module.preRun || [];
// The game starts once this tab holds the game and its files are in the game's folder.
Module.preRun.push(() => {
  FS.mkdir(kDataFolder);
  addRunDependency('tavorinex-storage');
  tv.store.start().then(() => removeRunDependency('tavorinex-storage'));
});
Module.onRuntimeInitialized = () => {
  tv.runtimeReadyTime = performance.now();
  tv.runGame();
};
