// The player's files in the browser, in headless Chromium: a puzzle survives a reload soon after a drop
// and a renderer that ends; a second tab hands play over and back without losing anything; a picture
// refused or taken out of the strip leaves the storage, and its messages name the player's file; a full
// storage and a browser that keeps nothing are told; the files an older page kept come over once.
// Each group plays in a browser context of its own, with storage of its own.
// node tests/web/storage_test.js SITE WORK
'use strict';
const fs = require('fs');
const path = require('path');
const { Browser } = require('./cdp.js');
const { kState, mouse, tap, key, nextFrame, waitForLog, settle, canvasRgb, differingPixels, storedFiles, answer,
        makePng } = require('./page_driver.js');
const { serveSite } = require('../../tools/serve_site.js');

const [site, work] = process.argv.slice(2);
// A deal of 256 curly pieces, turned, and a point in the middle where a piece lies (game_bench's own).
const kDeal = 'HXZ58F6GAKK6';
const kPiece = [158, 120];

let failures = 0;
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    console.log('ok   ' + name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
  } catch (e) {
    ++failures;
    console.log('FAIL ' + name + ': ' + (e && e.message ? e.message : e));
  }
}
function expect(condition, what) {
  if (!condition) throw new Error(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Opens the page; done once the game runs (its first frame, or a dialog of the game before it).
async function open(page, url) {
  await page.navigate(url);
  await page.waitFor('window.tavorinex && tavorinex.running && (tavorinex.framesPresented > 0 || tavorinex.modal)',
                     'the game to start');
}
async function startDeal(page) {
  await tap(page, 10, 10);
  await waitForLog(page, 'state ' + kState.mainMenu);
  await key(page, 'KeyD', 68);
  for (const c of kDeal) await key(page, /[0-9]/.test(c) ? 'Digit' + c : 'Key' + c, c.charCodeAt(0));
  await key(page, 'Enter', 13);
  await waitForLog(page, 'state ' + kState.game);
  await settle(page);
}
// Drags the piece at `from` by (dx, dy); the frame after the drop.
async function dragBy(page, from, dx, dy) {
  const before = await canvasRgb(page);
  await mouse(page, 'mousePressed', ...from);
  await nextFrame(page);
  for (const step of [1, 2, 3]) {
    await mouse(page, 'mouseMoved', from[0] + dx * step / 3, from[1] + dy * step / 3);
    await nextFrame(page);
  }
  await mouse(page, 'mouseReleased', from[0] + dx, from[1] + dy);
  await settle(page);
  const after = await canvasRgb(page);
  expect(differingPixels(after, before) > 0, 'the drag moved nothing');
  return after;
}
// The page's own notice, once shown: its text; `click` presses its button.
async function notice(page, click) {
  await page.waitFor(`document.querySelector('dialog.notice[open]') !== null`, 'a notice');
  const text = await page.evaluate(`document.querySelector('dialog.notice[open] .text').textContent`);
  if (click) await page.evaluate(`document.querySelector('dialog.notice[open] button').click()`);
  return text;
}
async function resumesWith(page, frame, what) {
  expect((await answer(page, 'yes')).startsWith('Would you like to load'), 'no question to resume');
  await waitForLog(page, 'state ' + kState.game);
  await settle(page);
  const diff = differingPixels(await canvasRgb(page), frame);
  expect(diff === 0, diff + ' pixels differ from ' + what);
}
async function choosePicture(page, file) {
  await tap(page, 133, 133);
  await page.waitFor(`document.getElementById('picture').open`, 'the picture chooser');
  const { root } = await page.send('DOM.getDocument', {});
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#picture input' });
  await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
}
const storedPictures = async (page) => [...(await storedFiles(page)).keys()].filter((p) => p.startsWith('/data/pictures/'));

(async () => {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  const server = await serveSite(site, 0);
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await Browser.launch({ folder: work });
  try {
    const context = await browser.newContext();
    const first = await browser.newPage(960, 720, { context });
    let piece = kPiece;
    let frame;

    await check('a reload 0.5, 1 or 3 s after a drop, and a renderer ended 1 s after one, resume the puzzle with that drop', async () => {
      await open(first, url);
      await startDeal(first);
      const endings = [[500, 'reload'], [1000, 'reload'], [3000, 'reload'], [1000, 'crash']];
      for (const [delay, ending] of endings) {
        frame = await dragBy(first, piece, 24, 16);
        piece = [piece[0] + 24, piece[1] + 16];
        await sleep(delay);
        if (ending === 'crash') {
          const crashes = first.crashes;
          await first.send('Inspector.enable');
          first.send('Page.crash').catch(() => {});
          await first.waitFor(() => first.crashes > crashes, 'the renderer to end');
        } else {
          await first.send('Page.reload', {});
        }
        await open(first, url);
        await resumesWith(first, frame, `the frame after the drop (${ending} ${delay} ms after it)`);
      }
    });

    let second;
    await check('a second tab says the game is open elsewhere; Play here moves play there, with everything, and back', async () => {
      frame = await dragBy(first, piece, -40, 0);
      piece = [piece[0] - 40, piece[1]];
      // The newest tab is the one in front; the one behind draws nothing.
      second = await browser.newPage(960, 720, { context });
      await second.navigate(url);
      expect((await notice(second, false)).startsWith('Tavorinex is open in another tab'), 'no word of the other tab');
      await notice(second, true);
      // The first tab keeps its puzzle, stops and says so; the second offers that very puzzle.
      await waitForLog(first, 'play moved to another tab');
      expect((await notice(first, false)).startsWith('Tavorinex now plays in another tab'), 'the first tab did not say so');
      await second.waitFor('tavorinex.running', 'the game in the second tab');
      await resumesWith(second, frame, 'the first tab\'s frame');
      expect(await first.evaluate('tavorinex.halted'), 'the first tab plays on');
      // Play here in the first tab takes play back at once, without asking again.
      frame = await dragBy(second, piece, 0, -30);
      await first.send('Page.bringToFront');
      await notice(first, true);
      await waitForLog(second, 'play moved to another tab');
      await first.waitFor('window.tavorinex && tavorinex.running', 'the game back in the first tab');
      await resumesWith(first, frame, 'the second tab\'s frame');
      const asked = await first.evaluate(`tavorinex.log.filter((l) => l.startsWith('notice "Tavorinex is open')).length`);
      expect(asked === 0, 'the first tab asked again');
    });
    if (second) await second.send('Page.close').catch(() => {});

    const pictures = await browser.newPage(960, 720, { context: await browser.newContext() });
    await check('a refused picture and one taken out with − leave the storage; messages name the player\'s file', async () => {
      await open(pictures, url);
      await tap(pictures, 10, 10);
      await waitForLog(pictures, 'state ' + kState.mainMenu);
      const broken = path.join(work, 'broken.jpg');
      fs.writeFileSync(broken, 'not a picture at all');
      await choosePicture(pictures, broken);
      const message = await answer(pictures, 'ok');
      expect(message.startsWith('The file "broken.jpg" is not a picture'), 'the message: ' + message);
      await waitForLog(pictures, 'storage freed /data/pictures/broken.jpg');
      const bands = path.join(work, 'bands.png');
      makePng(bands);
      await choosePicture(pictures, bands);
      await waitForLog(pictures, 'file chooser -> /data/pictures/bands.png');
      await settle(pictures);
      let stored = await storedPictures(pictures);
      expect(stored.join() === '/data/pictures/bands.png', 'stored pictures after adding: ' + stored.join(', '));
      await tap(pictures, 155, 136);  // −
      const question = await answer(pictures, 'yes');
      expect(question.startsWith('Remove "bands.png"'), 'the question: ' + question);
      await waitForLog(pictures, 'storage freed /data/pictures/bands.png');
      await pictures.waitFor(`tavorinex.store.finished === tavorinex.store.requested`, 'the storage to be written');
      stored = await storedPictures(pictures);
      expect(stored.length === 0, 'stored pictures after −: ' + stored.join(', '));
    });

    await check('a full storage names what it did not keep; a browser that keeps nothing says so once at the start', async () => {
      // IndexedDB refuses every write as a full quota does.
      await pictures.evaluate(`(() => { window.__put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); }; })()`);
      const noise = path.join(work, 'noise.png');
      makePng(noise, 0, true);
      await choosePicture(pictures, noise);
      const text = await notice(pictures, true);
      expect(text.startsWith('Your picture "noise.png" could not be kept: the browser\'s storage for this game is full'),
             'the notice: ' + text);
      await pictures.evaluate('IDBObjectStore.prototype.put = window.__put');
      const { identifier } = await pictures.send('Page.addScriptToEvaluateOnNewDocument', {
        source: `Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });` });
      await open(pictures, url);
      expect((await notice(pictures, true)).startsWith('This browser does not let the game keep anything'), 'no word of it');
      await pictures.waitFor('tavorinex.framesPresented > 10', 'the game to play on');
      const notices = await pictures.evaluate(`tavorinex.log.filter((l) => l.startsWith('notice')).length`);
      expect(notices === 1, notices + ' notices');
      await pictures.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
    });

    await check('the files an older page kept come over once, the old storage then goes', async () => {
      const saved = await storedFiles(first);
      const older = await browser.newPage(960, 720, { context: await browser.newContext() });
      // Emscripten's layout: one database named after the folder, every file with its mode.
      await older.navigate(url + 'tavorinex_64.png');
      await older.waitFor(`document.readyState === 'complete'`, 'a page of the site');
      const files = ['/data/puzzle_game', '/data/puzzle_clock', '/data/settings.dat'].filter((p) => saved.has(p))
        .map((p) => [p, saved.get(p).toString('base64')]);
      await older.evaluate(`new Promise((resolve, reject) => {
        const request = indexedDB.open('/data', 21);
        request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const t = request.result.transaction('FILE_DATA', 'readwrite');
          const files = t.objectStore('FILE_DATA');
          files.put({ timestamp: new Date(), mode: 16877 }, '/data');
          for (const [p, b] of ${JSON.stringify(files)})
            files.put({ timestamp: new Date(), mode: 33188, contents: Int8Array.from(atob(b), (c) => c.charCodeAt(0) << 24 >> 24) }, p);
          t.oncomplete = () => { request.result.close(); resolve(true); };
        };
      })`);
      await open(older, url);
      await resumesWith(older, frame, 'the frame the older page kept');
      await waitForLog(older, 'storage took over ' + files.length + ' files');
      await open(older, url);
      await answer(older, 'no');
      const databases = await older.evaluate(`indexedDB.databases().then((d) => d.map((x) => x.name).sort().join())`);
      expect(databases === 'tavorinex', 'databases: ' + databases);
      expect(!(await older.evaluate(`tavorinex.log.some((l) => l.startsWith('storage took over'))`)), 'taken over twice');
    });
  } finally {
    await browser.close();
    server.close();
  }
  if (failures) {
    console.log(failures + ' storage checks failed');
    process.exit(1);
  }
  console.log('All storage checks passed');
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
