// The browser edition in headless Chromium, in one browser session: the page loads cleanly and the
// intro plays; Play starts a game; a saved game made by the desktop resumes with the desktop's very
// frame; pieces dragged with the mouse and by touch join with the glue sound; the keys of undo, redo and
// the edges reach the game (Ctrl+Z and Ctrl+Y among them, which the page keeps from the browser); a
// hidden page keeps the puzzle and plays on; the quit item saves and a reload resumes the same frame; a
// picture added through the file input plays; the wheel, the page keys and a gamepad scroll help; with
// the server gone the page still offers the saved game and plays from its service worker.
// node tests/web/browser_test.js SITE REPLAY_TOOL ASSETS WORK
'use strict';
const fs = require('fs');
const path = require('path');
const { Browser } = require('./cdp.js');
const { prepareNativeGame, withPicturePath } = require('./native_game.js');
const { touchChecks } = require('./touch_checks.js');
const { accessChecks } = require('./access_checks.js');
const { kState, canvasPoint, tap, key, mouseDrag, touchDrag, logCount, waitForLog, settle, canvasRgb, differingPixels,
        storageWritten, storageDifferences, load, quitByMenu, answer, showPage, writeSavedGame, makePng } =
  require('./page_driver.js');
const { serveSite } = require('../../tools/serve_site.js');

const [site, replayTool, assets, work] = process.argv.slice(2);

let failures = 0;
async function check(name, body) {
  try {
    await body();
    console.log('ok   ' + name);
  } catch (e) {
    ++failures;
    console.log('FAIL ' + name + ': ' + (e && e.message ? e.message : e));
  }
}
function expect(condition, what) {
  if (!condition) throw new Error(what);
}

// --- The run ----------------------------------------------------------------------------------------

(async () => {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  const native = prepareNativeGame(replayTool, assets, path.join(work, 'native'));
  const sockets = new Set();
  const server = await serveSite(site, 0);
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await Browser.launch({ folder: work });
  let page;
  try {
    page = await browser.newPage(960, 720);

    await check('the page loads without a console error and the intro plays', async () => {
      await load(page, url);
      await page.waitFor('tavorinex.framesPresented >= 10', 'ten intro frames');
      expect(await page.evaluate('tavorinex.log[0]') === 'state ' + kState.intro, 'the first screen is not the intro');
      expect(page.errors.length === 0, 'console errors: ' + page.errors.join(' | '));
    });

    await check('a tap skips the intro and a tap on Play starts a game', async () => {
      await tap(page, 10, 10);
      await waitForLog(page, 'state ' + kState.mainMenu);
      await tap(page, 59, 166);
      await waitForLog(page, 'state ' + kState.game);
    });

    let before;
    await check('the quit item saves, and the game starts again and offers the puzzle', async () => {
      await quitByMenu(page);
      await waitForLog(page, 'game restarted');
      await storageWritten(page);
      const saved = await page.evaluate(`FS.analyzePath('/data/puzzle_game').exists`);
      expect(saved, 'no saved game in the storage');
      const differences = await storageDifferences(page);
      expect(differences.length === 0, 'IndexedDB: ' + differences.join(', '));
      // The page cannot close: the game starts again and offers the puzzle at once.
      await page.waitFor(`document.getElementById('message').open`, 'the question to resume');
    });

    await check('the desktop\'s saved game resumes after a reload with the desktop\'s frame', async () => {
      // While a question waits, leaving the page saves nothing: the desktop's game stays in place.
      await writeSavedGame(page, withPicturePath(native.saved, '/assets/'));
      const differences = await storageDifferences(page);
      expect(differences.length === 0, 'IndexedDB: ' + differences.join(', '));
      await load(page, url);
      expect((await answer(page, 'yes')).startsWith('Would you like to load'), 'no question to resume');
      await waitForLog(page, 'state ' + kState.game);
      await settle(page);
      const diff = differingPixels(await canvasRgb(page), native.resumedShot.rgb);
      expect(diff === 0, diff + ' pixels differ from the desktop\'s frame');
    });

    await check('pieces dragged with the mouse and by touch join, with the glue sound', async () => {
      await mouseDrag(page, native.first);
      await waitForLog(page, 'sound glue', 1);
      await touchDrag(page, native.second);
      await waitForLog(page, 'sound glue', 2);
      await settle(page);
      before = await canvasRgb(page);
      const diff = differingPixels(before, native.joinedShot.rgb);
      expect(diff === 0, diff + ' pixels differ from the desktop\'s frame after the joins');
    });

    await check('E lays out the edges; Ctrl+Z and Backspace undo it, Ctrl+Y and Ctrl+Shift+Z redo it', async () => {
      const steps = [['KeyE', 69, 0, true], ['KeyZ', 90, 2, false], ['KeyY', 89, 2, true], ['Backspace', 8, 0, false],
                     ['KeyZ', 90, 2 | 8, true], ['Backspace', 8, 0, false]];
      for (const [code, keyCode, modifiers, moved] of steps) {
        await key(page, code, keyCode, modifiers);
        await settle(page);
        const diff = differingPixels(await canvasRgb(page), before);
        expect((diff > 0) === moved, `after ${code} (modifiers ${modifiers}) ${diff} pixels differ from the board before`);
      }
    });

    await check('a hidden page keeps the puzzle and plays on when shown again; a reload then resumes it', async () => {
      const restarts = await page.evaluate('tavorinex.restarts');
      const kept = await logCount(page, 'kept for the next start');
      await showPage(page, false);
      await waitForLog(page, 'kept for the next start', kept + 1);
      await storageWritten(page);
      const differences = await storageDifferences(page);
      expect(differences.length === 0, 'IndexedDB: ' + differences.join(', '));
      await showPage(page, true);
      await settle(page);
      const shown = await page.evaluate(`[tavorinex.restarts, document.getElementById('message').open, tavorinex.lastState]`);
      expect(shown[0] === restarts && !shown[1] && shown[2] === kState.game, 'the game did not play on: ' + shown.join(' '));
      await load(page, url);
      await answer(page, 'yes');
      await waitForLog(page, 'state ' + kState.game);
      await settle(page);
      const diff = differingPixels(await canvasRgb(page), before);
      expect(diff === 0, diff + ' pixels differ from the frame before the page was hidden');
    });

    await check('after the quit item a reload asks to resume and Yes restores the same frame', async () => {
      const restarts = await page.evaluate('tavorinex.restarts');
      await quitByMenu(page);
      await page.waitFor(`tavorinex.restarts > ${restarts}`, 'the game to start again');
      await page.waitFor(`document.getElementById('message').open`, 'the question to resume');
      await load(page, url);
      await answer(page, 'yes');
      await waitForLog(page, 'state ' + kState.game);
      await settle(page);
      const diff = differingPixels(await canvasRgb(page), before);
      expect(diff === 0, diff + ' pixels differ from the frame before the quit');
    });

    await check('a picture added through the file input plays', async () => {
      const picture = path.join(work, 'bands.png');
      makePng(picture);
      await tap(page, 314, 5);
      await settle(page);
      await tap(page, 299, 56);  // back to the main menu
      await waitForLog(page, 'state ' + kState.mainMenu);
      await tap(page, 133, 133);
      await page.waitFor(`document.getElementById('picture').open`, 'the picture chooser');
      const { root } = await page.send('DOM.getDocument', {});
      const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#picture input' });
      await page.send('DOM.setFileInputFiles', { nodeId, files: [picture] });
      await waitForLog(page, 'file chooser -> /data/pictures/bands.png');
      await settle(page);
      // The puzzle left for the main menu is kept: Play first asks whether to go on with it.
      await tap(page, 59, 166);
      expect((await answer(page, 'no')).startsWith('Would you like to load'), 'no question about the kept puzzle');
      await waitForLog(page, 'state ' + kState.game, (await logCount(page, 'state ' + kState.game)) + 1);
      const messages = await page.evaluate(`tavorinex.log.filter((l) => l.startsWith('message') && l.includes('Error'))`);
      expect(messages.length === 0, 'messages: ' + messages.join(' | '));
    });

    await check('a picture dropped on the main menu is added once: the same picture is found, another one of that name is numbered', async () => {
      await tap(page, 314, 5);
      await settle(page);
      await tap(page, 299, 56);
      await waitForLog(page, 'state ' + kState.mainMenu);
      const [x, y] = await canvasPoint(page, 160, 60);
      const other = path.join(work, 'other', 'bands.png');
      fs.mkdirSync(path.dirname(other), { recursive: true });
      makePng(other, 5);
      // The first picture of that name is kept for the saved game that may name it.
      const drops = [[path.join(work, 'bands.png'), '/data/pictures/bands.png'], [other, '/data/pictures/bands (2).png']];
      for (const [file, stored] of drops) {
        const data = { items: [], files: [file], dragOperationsMask: 1 };
        for (const type of ['dragEnter', 'dragOver', 'drop'])
          await page.send('Input.dispatchDragEvent', { type, x, y, data });
        await waitForLog(page, 'file dropped -> ' + stored);
        await settle(page);
      }
      const pictures = await page.evaluate(`FS.readdir('/data/pictures').filter((n) => n !== '.' && n !== '..')`);
      expect(pictures.join() === 'bands (2).png,bands.png' || pictures.join() === 'bands.png,bands (2).png',
             'stored pictures: ' + pictures.join(', '));
      const messages = await page.evaluate(`tavorinex.log.filter((l) => l.startsWith('message') && l.includes('Error'))`);
      expect(messages.length === 0, 'messages: ' + messages.join(' | '));
    });

    await check('the wheel and Page Down / Page Up scroll help, and the page itself never scrolls', async () => {
      const menus = await logCount(page, 'state ' + kState.mainMenu);
      await tap(page, 175, 131);
      await waitForLog(page, 'state ' + kState.help);
      await settle(page);
      let top = await canvasRgb(page);
      const [x, y] = await canvasPoint(page, 160, 120);
      // A notch of the wheel away from the player gives a negative deltaY. The first key shows the
      // keyboard's highlight: Page Up at the top only shows it.
      const steps = [['a wheel notch down', 100, true], ['a wheel notch up', -100, false], ['PageUp', 33, null],
                     ['PageDown', 34, true], ['PageUp', 33, false]];
      for (const [what, value, scrolled] of steps) {
        if (what.startsWith('a wheel')) await page.send('Input.dispatchMouseEvent', { type: 'mouseWheel', x, y, deltaX: 0, deltaY: value });
        else await key(page, what, value);
        await settle(page);
        const now = await canvasRgb(page);
        if (scrolled === null) {
          top = now;
          continue;
        }
        const diff = differingPixels(now, top);
        expect((diff > 0) === scrolled, `after ${what} ${diff} pixels differ from help's first page`);
      }
      expect(await page.evaluate('window.scrollX === 0 && window.scrollY === 0'), 'the page scrolled');
    });

    await check('a gamepad\'s held d-pad scrolls help on and B goes back, as on the desktop', async () => {
      const menus = await logCount(page, 'state ' + kState.mainMenu);
      const top = await canvasRgb(page);
      // The browser's own pad object, as a pad with the standard layout gives it.
      await page.evaluate(`(() => {
        window.__pad = { connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                         buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
        navigator.getGamepads = () => [window.__pad];
        window.dispatchEvent(new Event('gamepadconnected')); })()`);
      const press = (button, pressed) => page.evaluate(`window.__pad.buttons[${button}] = { pressed: ${pressed}, value: ${pressed ? 1 : 0} }`);
      await press(13, true);  // the d-pad's down
      await settle(page);
      const once = await canvasRgb(page);
      expect(differingPixels(once, top) > 0, 'the d-pad did not scroll help');
      // Held, it repeats after 0.4 s.
      await page.evaluate('new Promise((r) => setTimeout(r, 700))');
      await settle(page);
      expect(differingPixels(await canvasRgb(page), once) > 0, 'the held d-pad did not go on scrolling');
      await press(13, false);
      await press(1, true);  // B
      await waitForLog(page, 'state ' + kState.mainMenu, menus + 1);
      await press(1, false);
    });

    await accessChecks({ page, tap, check, expect, kState });
    await touchChecks({ browser, url, replayTool, assets, work: path.join(work, 'touch'), check, expect,
                        shots: !!process.env.TAVORINEX_WEB_SHOTS });

    await check('with the network off a reload offers the saved game and plays (service worker)', async () => {
      await page.waitFor('navigator.serviceWorker.controller !== null', 'the service worker to take the page');
      server.close();
      for (const s of sockets) s.destroy();
      await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1,
                                                            uploadThroughput: -1 });
      await load(page, url);
      // The storage does not need the network: the saved game is offered again.
      await answer(page, 'yes');
      await waitForLog(page, 'state ' + kState.game);
      await page.waitFor('tavorinex.framesCalled >= 10', 'frames offline');
      expect(page.errors.length === 0, 'console errors: ' + page.errors.join(' | '));
    });
  } finally {
    await browser.close();
    server.close();
  }
  if (failures) {
    console.log(failures + ' browser checks failed');
    process.exit(1);
  }
  console.log('All browser checks passed');
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
