// The player's files in the browser's storage (reached as tv.store): one IndexedDB record per file of
// the game's folder, each put whole in a transaction of its own the moment the game has replaced the
// file, so that a reload, a closed tab or a crashed browser finds every file as last written. The
// records are read into the game's folder before the game starts. One tab at a time plays (Web Locks):
// another tab asks this one to hand over, and this one keeps everything, stops and lets go. Placed
// after tavorinex_page.js in front of emscripten's script; the two share one scope.
'use strict';

const kDatabase = 'tavorinex';
const kFileStore = 'files';    // path in the game's folder -> { contents, name, hash }
const kNoteStore = 'notes';    // what the storage knows of itself
const kOldLayoutNote = 'old layout taken over';
// Emscripten's IDBFS kept the whole folder in one database named after it, written whole at each save.
const kOldDatabase = kDataFolder;
const kOldFileStore = 'FILE_DATA';
const kGameLock = 'tavorinex-game';
const kTabChannel = 'tavorinex-tabs';
// In sessionStorage: the player asked this tab to play here, then it reloaded.
const kPlayHereNote = 'tavorinex-play-here';

// What the player calls the game's files, in the message of a write that failed (the game's own words
// for a write of its own that fails).
const kFileDescriptions = {
  puzzle_game: 'Your unfinished puzzle',
  puzzle_clock: 'Your puzzle\'s time and moves',
  'settings.dat': 'Your settings',
  'menu_choices.dat': 'Your main menu choices',
  records: 'Your record',
  'assists.dat': 'Your assists',
};

const baseName = (path) => path.slice(path.lastIndexOf('/') + 1);

function whenDone(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}
function whenCommitted(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(transaction.error || new DOMException('The write was cut short.', 'AbortError'));
  });
}
// The database if it exists, else null: opening one that does not exist would make it.
function openExisting(name) {
  return new Promise((resolve) => {
    const request = indexedDB.open(name);
    request.onupgradeneeded = () => request.transaction.abort();
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
  });
}
// A copy of the bytes as unsigned ones (IDBFS kept some as signed bytes).
const unsignedCopy = (bytes) => new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength).slice();

// The same photo added twice is stored once: its content's hash finds it.
async function contentHash(bytes) {
  if (window.crypto && crypto.subtle) {
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return [...digest].map((b) => b.toString(16).padStart(2, '0')).join('');
  }
  // Pages served without TLS from another machine have no crypto.subtle: two 32-bit FNV-1a hashes.
  let a = 0x811C9DC5, b = 0x01000193 ^ bytes.length;
  for (let i = 0; i < bytes.length; ++i) {
    a = Math.imul(a ^ bytes[i], 0x01000193) >>> 0;
    b = Math.imul(b ^ bytes[bytes.length - 1 - i], 0x01000193) >>> 0;
  }
  return 'fnv-' + bytes.length + '-' + a.toString(16) + b.toString(16);
}

const store = {
  db: null,
  requested: 0,          // writes and removals handed to IndexedDB
  finished: 0,           // of them, committed or failed
  waiters: [],           // resolved once every write handed over has finished
  stopped: false,        // play moved to another tab: nothing more is written here
  failed: new Set(),     // files whose last write failed; the player was told once
  persistenceAsked: false,
  names: new Map(),      // path of a stored picture -> the name of the player's file
  hashes: new Map(),     // content hash -> path of the stored picture
  unhashed: new Set(),   // stored pictures whose hash is not known yet (kept by an older page)
  dropped: new Set(),    // pictures the game let go of that the saved puzzle still names
  channel: null,
  letGo: null,           // gives the game's lock back

  // --- Start ---------------------------------------------------------------------------------------
  // Takes the game's lock (asking another tab to hand over when the player wants to play here), then
  // reads every stored file into the game's folder. Storage the browser refuses is said once.
  async start() {
    await this.takeLock();
    try {
      this.db = await this.openDatabase();
      await this.takeOverOldLayout();
      await this.readFiles();
    } catch (e) {
      console.warn('No browser storage:', e);
      this.db = null;
      tv.notice('Nothing can be kept',
                'This browser does not let the game keep anything: your puzzle, settings and pictures will be ' +
                'lost when this page closes.');
    }
  },
  openDatabase() {
    const request = indexedDB.open(kDatabase, 1);
    request.onupgradeneeded = () => {
      request.result.createObjectStore(kFileStore);
      request.result.createObjectStore(kNoteStore);
    };
    return whenDone(request).then((db) => {
      // A newer page elsewhere that changes the database closes this one's connection first.
      db.onversionchange = () => db.close();
      return db;
    });
  },
  // The files an older page kept (emscripten's layout) come over once, in one transaction with the
  // note that says so; the old database goes only after that committed.
  async takeOverOldLayout() {
    const note = this.db.transaction(kNoteStore).objectStore(kNoteStore).get(kOldLayoutNote);
    if (!(await whenDone(note))) {
      const files = [];
      const old = await openExisting(kOldDatabase);
      if (old && old.objectStoreNames.contains(kOldFileStore)) {
        const records = old.transaction(kOldFileStore).objectStore(kOldFileStore);
        const [keys, values] = await Promise.all([whenDone(records.getAllKeys()), whenDone(records.getAll())]);
        keys.forEach((key, i) => {
          const value = values[i];
          if (typeof key === 'string' && key.startsWith(kDataFolder + '/') && value && value.contents &&
              FS.isFile(value.mode))
            files.push([key, unsignedCopy(value.contents)]);
        });
      }
      if (old) old.close();
      const transaction = this.db.transaction([kFileStore, kNoteStore], 'readwrite');
      // (Emscripten's minifier loses a destructuring for-of.)
      files.forEach(([path, contents]) => transaction.objectStore(kFileStore).put({ contents, name: baseName(path) }, path));
      transaction.objectStore(kNoteStore).put(true, kOldLayoutNote);
      await whenCommitted(transaction);
      if (files.length) tv.log.push('storage took over ' + files.length + ' files');
    }
    indexedDB.deleteDatabase(kOldDatabase);
  },
  async readFiles() {
    const records = this.db.transaction(kFileStore).objectStore(kFileStore);
    const [keys, values] = await Promise.all([whenDone(records.getAllKeys()), whenDone(records.getAll())]);
    if (!FS.analyzePath(kPictureFolder).exists) FS.mkdir(kPictureFolder);
    keys.forEach((path, i) => {
      const value = values[i];
      if (typeof path !== 'string' || !path.startsWith(kDataFolder + '/') || !value || !value.contents) return;
      FS.writeFile(path, value.contents);
      if (!path.startsWith(kPictureFolder + '/')) return;
      this.names.set(path, value.name || baseName(path));
      if (value.hash) this.hashes.set(value.hash, path);
      else this.unhashed.add(path);
    });
  },

  // --- Writes ----------------------------------------------------------------------------------------
  // The game replaced a file of its folder (os::fileReplaced).
  fileReplaced(path, bytes) {
    if (!path.startsWith(kDataFolder + '/')) return;
    const record = { contents: bytes };
    if (this.names.has(path)) record.name = this.names.get(path);
    this.put(path, record);
    if (path === kDataFolder + '/puzzle_game') this.freeDropped();
  },
  put(path, record) {
    this.write(path, (files) => files.put(record, path));
  },
  remove(path) {
    this.write(path, (files) => files.delete(path));
  },
  // One transaction per file, so that each lands whole or not at all; IndexedDB runs transactions on
  // the same store in the order they were made, so the last write of a file is the one kept. The
  // transaction is committed at once rather than when this task ends: the page may be going.
  write(path, change) {
    if (!this.db || this.stopped === true) return;
    this.requested += 1;
    let transaction;
    try {
      transaction = this.db.transaction(kFileStore, 'readwrite');
      change(transaction.objectStore(kFileStore));
      if (transaction.commit) transaction.commit();
    } catch (e) {
      this.written(path, e);
      return;
    }
    whenCommitted(transaction).then(() => this.written(path, null), (e) => this.written(path, e));
  },
  written(path, error) {
    this.finished += 1;
    if (error) {
      console.warn('Not kept in the browser\'s storage: ' + path, error);
      // Told once for each file until a write of it lands again.
      if (!this.failed.has(path)) {
        this.failed.add(path);
        this.tellNotKept(path, error);
      }
    } else {
      this.failed.delete(path);
      this.askToKeepForGood();
    }
    if (this.finished === this.requested) for (const resolve of this.waiters.splice(0)) resolve();
  },
  allWritten() {
    return this.finished === this.requested ? Promise.resolve() : new Promise((resolve) => this.waiters.push(resolve));
  },
  tellNotKept(path, error) {
    const what = path.startsWith(kPictureFolder + '/') ? 'Your picture "' + this.playerFileName(path) + '"'
                                                       : kFileDescriptions[baseName(path)] || 'The file "' + baseName(path) + '"';
    const why = error && error.name === 'QuotaExceededError' ? 'the browser\'s storage for this game is full'
                                                              : 'the browser\'s storage refused it';
    tv.notice('Not kept', what + ' could not be kept: ' + why + '. It stays as it is while this page is open; ' +
              'removing pictures you no longer play makes room.');
  },
  // Once something is worth keeping, the browser is asked not to clear the storage when it runs short.
  askToKeepForGood() {
    if (this.persistenceAsked || !navigator.storage || !navigator.storage.persist) return;
    this.persistenceAsked = true;
    navigator.storage.persisted()
      .then((already) => already || navigator.storage.persist())
      .then((granted) => tv.log.push('storage persistent ' + (granted ? 'yes' : 'no')), () => {});
  },

  // --- The player's pictures -------------------------------------------------------------------------
  // Keeps the player's picture under its own name (numbered when the name is taken, so that a saved
  // game never finds another picture under its path). A picture stored already, under any name, is not
  // stored again: its path is given instead. Empty when it cannot be kept.
  async storePicture(file) {
    const done = tv.underWay('Adding "' + file.name + '"…');
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const hash = await contentHash(bytes);
      await this.hashStoredPictures();
      const same = this.hashes.get(hash);
      if (same && FS.analyzePath(same).exists) return same;
      if (!FS.analyzePath(kPictureFolder).exists) FS.mkdir(kPictureFolder);
      const name = file.name.replace(/[\/\0]/g, '_') || 'picture';
      let path = kPictureFolder + '/' + name;
      for (let n = 2; FS.analyzePath(path).exists; ++n) {
        const dot = name.lastIndexOf('.');
        path = kPictureFolder + '/' + (dot > 0 ? name.slice(0, dot) + ' (' + n + ')' + name.slice(dot) : name + ' (' + n + ')');
      }
      FS.writeFile(path, bytes);
      this.names.set(path, file.name || name);
      this.hashes.set(hash, path);
      this.put(path, { contents: bytes, name: file.name || name, hash });
      return path;
    } catch (e) {
      console.warn('The picture could not be kept:', e);
      return '';
    } finally {
      done();
    }
  },
  // Pictures an older page kept have no hash yet: it is worked out, once, at the first picture added.
  async hashStoredPictures() {
    for (const path of [...this.unhashed]) {
      this.unhashed.delete(path);
      if (!FS.analyzePath(path).exists) continue;
      const contents = FS.readFile(path);
      const hash = await contentHash(contents);
      this.hashes.set(hash, path);
      this.put(path, { contents, name: this.names.get(path), hash });
    }
  },
  // The game let go of a picture (os::pictureDropped): it goes from the storage, unless the saved
  // puzzle is made of it, in which case it goes once another puzzle is saved.
  pictureDropped(path) {
    if (!path.startsWith(kPictureFolder + '/')) return;
    this.dropped.add(path);
    this.freeDropped();
  },
  freeDropped() {
    for (const path of [...this.dropped]) {
      if (this.savedPuzzleNames(path)) continue;
      this.dropped.delete(path);
      if (FS.analyzePath(path).exists) FS.unlink(path);
      this.hashes.forEach((stored, hash) => { if (stored === path) this.hashes.delete(hash); });
      this.names.delete(path);
      this.remove(path);
      tv.log.push('storage freed ' + path);
    }
  },
  // The saved game holds its picture's path in UTF-16.
  savedPuzzleNames(path) {
    const saved = kDataFolder + '/puzzle_game';
    if (!FS.analyzePath(saved).exists) return false;
    const bytes = FS.readFile(saved);
    const wanted = new Uint8Array(path.length * 2);
    for (let i = 0; i < path.length; ++i) {
      wanted[2 * i] = path.charCodeAt(i) & 0xFF;
      wanted[2 * i + 1] = path.charCodeAt(i) >> 8;
    }
    search: for (let at = 0; at + wanted.length <= bytes.length; ++at) {
      for (let i = 0; i < wanted.length; ++i) if (bytes[at + i] !== wanted[i]) continue search;
      return true;
    }
    return false;
  },
  playerFileName(path) {
    return this.names.get(path) || (path.startsWith(kPictureFolder + '/') ? baseName(path) : path);
  },

  // --- One tab at a time -----------------------------------------------------------------------------
  // A tab plays while it holds the game's lock. A tab that finds it taken says so and offers to play
  // here; the player's yes asks the other tab to hand over, and this one waits for the lock.
  async takeLock() {
    if (!navigator.locks) return;
    const hold = () => new Promise((release) => { this.letGo = release; });
    const askedBefore = sessionStorage.getItem(kPlayHereNote) !== null;
    sessionStorage.removeItem(kPlayHereNote);
    this.channel = 'BroadcastChannel' in window ? new BroadcastChannel(kTabChannel) : null;
    let held = false;
    await new Promise((taken) => navigator.locks.request(kGameLock, { ifAvailable: true }, (lock) => {
      held = lock !== null;
      taken();
      return held ? hold() : null;
    }));
    if (!held) {
      tv.log.push('open in another tab');
      if (!askedBefore)
        await tv.notice('Open in another tab', 'Tavorinex is open in another tab. Play here instead? The other tab ' +
                        'stops, and everything is kept.', 'Play here');
      if (this.channel) this.channel.postMessage('hand over');
      await new Promise((taken) => navigator.locks.request(kGameLock, () => {
        taken();
        return hold();
      }));
    }
    if (this.channel) this.channel.onmessage = (e) => { if (e.data === 'hand over') this.handOver(); };
  },
  // Another tab takes over: the game keeps its puzzle, this tab writes nothing more and stops, and the
  // lock goes once every write has landed.
  async handOver() {
    if (this.stopped) return;
    this.stopped = 'handing over';
    tv.log.push('play moved to another tab');
    await tv.keepNow();
    this.stopped = true;
    tv.halt();
    await this.allWritten();
    if (this.letGo) this.letGo();
    await tv.notice('Playing in another tab', 'Tavorinex now plays in another tab; everything is kept.', 'Play here');
    sessionStorage.setItem(kPlayHereNote, '1');
    location.reload();
  },
};
tv.store = store;

// A message of the page's own over the game, which plays on behind it; one at a time, in turn. Only its
// button closes it. Resolves when it is closed.
tv.shownNotices = Promise.resolve();
tv.notice = function (caption, text, buttonText = 'OK') {
  this.log.push('notice "' + text + '"');
  const closed = this.shownNotices.then(() => new Promise((resolve) => {
    const dialog = document.createElement('dialog');
    dialog.className = 'notice';
    const line = (className, content) => {
      const p = document.createElement('p');
      p.className = className;
      p.textContent = content;
      dialog.appendChild(p);
    };
    line('caption', caption);
    line('text', text);
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    const button = document.createElement('button');
    button.textContent = buttonText;
    buttons.appendChild(button);
    dialog.appendChild(buttons);
    // Its keys are its own, never the game's.
    dialog.addEventListener('keydown', (e) => e.stopPropagation());
    dialog.oncancel = (e) => e.preventDefault();
    button.onclick = () => {
      dialog.close();
      dialog.remove();
      resolve();
    };
    document.body.appendChild(dialog);
    dialog.showModal();
    button.focus();
  }));
  this.shownNotices = closed;
  return closed;
};

// A line that says work is under way (a picture read, stored or decoded), once it takes longer than a
// moment; the function returned takes it away.
tv.underWay = function (text) {
  let line = null;
  const timer = setTimeout(() => {
    line = document.createElement('div');
    line.setAttribute('role', 'status');
    line.textContent = text;
    line.style.cssText = 'position: fixed; left: 50%; bottom: 12px; transform: translateX(-50%); padding: 6px 12px; ' +
      'border-radius: 6px; background: rgba(0, 0, 0, 0.8); color: #ddd; pointer-events: none;';
    document.body.appendChild(line);
    this.log.push('under way: ' + text);
  }, 300);
  return () => {
    clearTimeout(timer);
    if (line) line.remove();
  };
};
