// What the browser checks share: driving the page as a player does, reading its canvas and the
// browser's storage.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

const kState = { intro: 0, mainMenu: 1, game: 5, help: 6 };

// --- Driving the page -------------------------------------------------------------------------------

async function canvasPoint(page, X, Y) {
  const box = await page.evaluate(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height]; })()`);
  return [box[0] + (X + 0.5) * box[2] / 320, box[1] + (Y + 0.5) * box[3] / 240];
}
async function mouse(page, type, X, Y) {
  const [x, y] = await canvasPoint(page, X, Y);
  await page.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1,
                                                clickCount: 1 });
}
async function tap(page, X, Y) {
  await mouse(page, 'mousePressed', X, Y);
  await mouse(page, 'mouseReleased', X, Y);
}
// A key pressed and let go, as the keyboard gives it; modifiers: 2 Ctrl, 8 Shift.
async function key(page, code, keyCode, modifiers = 0) {
  for (const type of ['keyDown', 'keyUp'])
    await page.send('Input.dispatchKeyEvent', { type, code, key: code, windowsVirtualKeyCode: keyCode, modifiers });
}
async function touch(page, type, X, Y) {
  const [x, y] = await canvasPoint(page, X, Y);
  await page.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}
// The browser merges pointer moves within one animation frame: each step of a drag gets its own.
const nextFrame = (page) => page.evaluate('new Promise((r) => requestAnimationFrame(() => r(true)))');
async function mouseDrag(page, d) {
  await mouse(page, 'mousePressed', ...d.from);
  await nextFrame(page);
  await mouse(page, 'mouseMoved', ...d.nudge);
  await nextFrame(page);
  await mouse(page, 'mouseMoved', ...d.to);
  await nextFrame(page);
  await mouse(page, 'mouseReleased', ...d.to);
}
async function touchDrag(page, d) {
  await touch(page, 'touchStart', ...d.from);
  await nextFrame(page);
  await touch(page, 'touchMove', ...d.nudge);
  await nextFrame(page);
  await touch(page, 'touchMove', ...d.to);
  await nextFrame(page);
  await touch(page, 'touchEnd', ...d.to);
}

const logCount = (page, line) => page.evaluate(`tavorinex.log.filter((l) => l === ${JSON.stringify(line)}).length`);
const waitForLog = (page, line, count = 1) =>
  page.waitFor(`tavorinex.log.filter((l) => l === ${JSON.stringify(line)}).length >= ${count}`, JSON.stringify(line));
// The game has drawn and presented everything it was asked for: a few more frames went by.
async function settle(page) {
  const n = await page.evaluate('tavorinex.framesCalled');
  await page.waitFor(`tavorinex.framesCalled >= ${n + 4}`, 'frames to pass');
}
async function canvasRgb(page) {
  const base64 = await page.evaluate(`(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 240).data;
    const rgb = new Uint8Array(320 * 240 * 3);
    for (let i = 0, j = 0; i < d.length; i += 4) { rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }
    let s = ''; for (let i = 0; i < rgb.length; ++i) s += String.fromCharCode(rgb[i]);
    return btoa(s); })()`);
  return Buffer.from(base64, 'base64');
}
function differingPixels(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
  return n;
}
// Every file written so far is in IndexedDB: what the next visit starts from.
const storageWritten = (page) =>
  page.waitFor('!window.tavorinex || !tavorinex.store || tavorinex.store.finished === tavorinex.store.requested',
               'the storage to be written');
// The records of IndexedDB, path -> bytes, as the page's next start reads them.
const kBase64InPage = `const base64 = (u) => { let s = '';
  for (let i = 0; i < u.length; i += 8192) s += String.fromCharCode(...u.subarray(i, i + 8192));
  return btoa(s); };`;
const storedFiles = (page) => page.evaluate(`new Promise((resolve, reject) => {
  ${kBase64InPage}
  const open = indexedDB.open('tavorinex');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const request = open.result.transaction('files').objectStore('files').openCursor();
    const stored = {};
    request.onsuccess = () => {
      const cursor = request.result;
      if (cursor) {
        stored[cursor.key] = base64(cursor.value.contents);
        cursor.continue();
        return;
      }
      open.result.close();
      resolve(stored);
    };
  };
})`).then((stored) => new Map(Object.entries(stored).map(([p, b]) => [p, Buffer.from(b, 'base64')])));
// What the next visit would find amiss: the files of the game's folder that IndexedDB lacks or holds
// otherwise, and what it holds beyond them (a temporary file of a save, say).
async function storageDifferences(page) {
  const files = new Map(Object.entries(await page.evaluate(`(() => {
    ${kBase64InPage}
    const files = {};
    const walk = (folder) => { for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) walk(path); else files[path] = base64(FS.readFile(path));
    } };
    walk('/data');
    return files; })()`)).map(([p, b]) => [p, Buffer.from(b, 'base64')]));
  const stored = await storedFiles(page);
  return [...[...files].filter(([p, bytes]) => !stored.has(p) || !stored.get(p).equals(bytes)).map(([p]) => 'lacks ' + p),
          ...[...stored.keys()].filter((p) => !files.has(p)).map((p) => 'holds ' + p)];
}
// Loads the page; done at the first frame, or at the question to resume, which comes before it. A player's
// next visit comes after the storage is written: a reload before that starts from what IndexedDB held.
async function load(page, url) {
  await storageWritten(page);
  await page.navigate(url);
  await page.waitFor('window.tavorinex && tavorinex.running && (tavorinex.framesPresented > 0 || tavorinex.modal)',
                     'the first frame');
}
// The game menu in a tab has no hide item: quit has its place.
async function quitByMenu(page) {
  await tap(page, 314, 5);
  await settle(page);
  await tap(page, 299, 72);
}
// Answers the open message box; returns its text.
async function answer(page, button) {
  await page.waitFor(`document.getElementById('message').open`, 'a message box');
  const text = await page.evaluate(`document.querySelector('#message .text').textContent`);
  await page.evaluate(`document.querySelector('#message button.${button}').click()`);
  return text;
}
// The page hidden (another tab, the phone's home screen) or shown again, as the browser tells it.
const showPage = (page, shown) => page.evaluate(`(() => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${shown ? 'visible' : 'hidden'}' });
  document.dispatchEvent(new Event('visibilitychange')); })()`);
// Replaces the saved game as the game does, and waits until IndexedDB holds this very write.
async function writeSavedGame(page, bytes) {
  await page.evaluate(`(() => { const b = Uint8Array.from(atob('${bytes.toString('base64')}'), (c) => c.charCodeAt(0));
    FS.writeFile('/data/puzzle_game', b); tavorinex.store.fileReplaced('/data/puzzle_game', b); })()`);
  await storageWritten(page);
}

// A 400 x 300 PNG of colour bands (`shift` moves them), or of noise, which does not compress: larger
// than the puzzle, so it is reduced to fit.
function makePng(file, shift = 0, noisy = false) {
  const width = 400, height = 300, raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const rgb = noisy ? [0, 1, 2].map(() => Math.floor(Math.random() * 256)) : [(x + shift) % 256, y % 256, (x >> 4) * 16 % 256];
      raw.set(rgb, y * (width * 3 + 1) + 1 + x * 3);
    }
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(zlib.crc32 ? zlib.crc32(out.subarray(4, 8 + data.length)) : crc32(out.subarray(4, 8 + data.length)),
                      8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  fs.writeFileSync(file, Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
                                        chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
}
function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  }
  return (c ^ 0xFFFFFFFF) >>> 0;
}

module.exports = { kState, canvasPoint, mouse, tap, key, touch, nextFrame, mouseDrag, touchDrag, logCount, waitForLog,
                   settle, canvasRgb, differingPixels, storageWritten, storedFiles, storageDifferences, load, quitByMenu,
                   answer, showPage, writeSavedGame, makePng };
