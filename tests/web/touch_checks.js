// The browser edition on a phone held upright and sideways, by touch: the board fills the page's width or
// height and the bar's buttons are finger-sized, beside it, and each does what the game's own control
// does; a second finger turns the held piece (a tap, a twist, the bar's turn button). Each size plays a
// deal of its own from a link (?deal=CODE), in storage of its own. Called by browser_test.js.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { land, readBoard } = require('./native_game.js');
const { canvasPoint, nextFrame, settle, canvasRgb, differingPixels } = require('./page_driver.js');

// Picture 2, classic pieces, 5 x 5, turned.
const kDealCode = '9ZW3EFQYUPAE';
const kGame = 5;
const kSizes = [[390, 844, 'upright'], [844, 390, 'sideways']];

// --- Driving a touch page ---------------------------------------------------------------------------

const buttonBox = (page, id) => page.evaluate(`(() => {
  const r = document.querySelector('#bar [data-id="${id}"]').getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
const centre = (box) => [box.left + box.width / 2, box.top + box.height / 2];

// The fingers on the page, by id: a start or a move gives every finger that stays down, an end the
// fingers that lift (none: all of them). A move that leaves a finger out does not lift it.
async function fingers(page, type, points) {
  await page.send('Input.dispatchTouchEvent',
                  { type, touchPoints: Object.entries(points).map(([id, [x, y]]) => ({ x, y, id: Number(id) })) });
  await nextFrame(page);
}
async function tapButton(page, id) {
  const at = centre(await buttonBox(page, id));
  await fingers(page, 'touchStart', { 5: at });
  await fingers(page, 'touchEnd', {});
}
// What the page posted to the game since the last call: [code, wParam, lParam] of each key message.
const postedKeys = (page) => page.evaluate(`(() => { const k = window.__keys || []; window.__keys = []; return k; })()`);
// Installed once per page: a second spy over the first would count every key twice.
const spyKeys = (page) => page.evaluate(`(() => { window.__keys = []; if (window.__spying) return; window.__spying = true;
  const post = tavorinex.post;
  tavorinex.post = function (code, w, l) { if (code === 256) window.__keys.push([w >>> 0, l >>> 0]); return post.call(this, code, w, l); };
  })()`);

// The deal's topmost piece, as the desktop's replay tool deals it: a landscape point on it.
function topPiece(replayTool, assets, work) {
  const home = path.join(work, 'deal-home');
  fs.mkdirSync(home, { recursive: true });
  for (const f of fs.readdirSync(assets)) if (!f.endsWith('.md')) fs.copyFileSync(path.join(assets, f), path.join(home, f));
  const script = path.join(work, 'deal.txt');
  fs.writeFileSync(script, 'frames 2\nboard\n');
  const log = execFileSync(replayTool, [script, '--home', home, '--data', path.join(work, 'deal-data'), '--deal', kDealCode],
                           { encoding: 'utf8' });
  const board = readBoard(log);
  const onScreen = ([X, Y]) => X >= 8 && X < 312 && Y >= 8 && Y < 232;
  const top = board.order.slice().reverse().map((i) => land(...board.pieces[i].centre)).find(onScreen);
  if (!top) throw new Error('no piece of the deal lies within the screen');
  return top;
}

// --- The checks --------------------------------------------------------------------------------------

const waitForState = (page, state) => page.waitFor(`tavorinex.lastState === ${state}`, 'screen ' + state);
async function fingerTap(page, X, Y) {
  await fingers(page, 'touchStart', { 1: await canvasPoint(page, X, Y) });
  await fingers(page, 'touchEnd', {});
}
// One finger along landscape points.
async function fingerDrag(page, points) {
  await fingers(page, 'touchStart', { 1: await canvasPoint(page, ...points[0]) });
  for (const p of points.slice(1)) await fingers(page, 'touchMove', { 1: await canvasPoint(page, ...p) });
  await fingers(page, 'touchEnd', {});
}

// A phone without a deal: help of the device in hand scrolled by a finger, the picture strip flicked,
// and the game menu without the hide item a tab cannot carry out.
async function menuChecks({ browser, url, check, expect }) {
  const page = await browser.newPage(390, 844, { scale: 3, mobile: true, touch: true, own: true });
  try {
    await check('phone: the game is told of touch without a mouse, and a finger drag scrolls help', async () => {
      await page.navigate(url);
      await page.waitFor('window.tavorinex && tavorinex.framesPresented > 2', 'the intro');
      const traits = await page.evaluate('tvShare.deviceTraits()');
      expect(traits === 1, 'the device is said to have ' + traits + ' (1: touch alone)');
      await fingerTap(page, 10, 10);
      await waitForState(page, 1);
      await fingerTap(page, 178, 134);  // the help sign
      await waitForState(page, 6);
      await settle(page);
      const top = await canvasRgb(page);
      await fingerDrag(page, [[150, 200], [150, 170], [150, 140], [150, 110]]);
      await settle(page);
      expect(differingPixels(await canvasRgb(page), top) > 0, 'the drag did not scroll help');
      await fingerTap(page, 160, 225);  // Back
      await waitForState(page, 1);
    });

    await check('phone: a flick along the picture strip slides it; only a tap on the middle picture starts a game', async () => {
      await settle(page);
      const before = await canvasRgb(page);
      await fingerDrag(page, [[159, 71], [150, 71], [130, 71], [110, 72], [95, 72]]);
      await page.waitFor('tavorinex.framesCalled > 0', 'frames');
      await page.evaluate('new Promise((r) => setTimeout(r, 600))');
      await settle(page);
      expect(await page.evaluate('tavorinex.lastState') === 1, 'the flick left the main menu');
      expect(differingPixels(await canvasRgb(page), before) > 0, 'the flick did not slide the strip');
      await fingerTap(page, 159, 71);
      await waitForState(page, kGame);
    });

    await check('phone: the game menu has no hide item; quit has its place', async () => {
      await settle(page);
      await fingerTap(page, 314, 5);  // the MENU tab
      await settle(page);
      const restarts = await page.evaluate('tavorinex.restarts');
      await fingerTap(page, 300, 70);  // where the hide item was
      await page.waitFor(`tavorinex.restarts > ${restarts}`, 'the quit item to end the game');
    });
  } finally {
    await page.close();
  }
}

// `check(name, body)` and `expect(condition, what)` are the caller's.
async function touchChecks({ browser, url, replayTool, assets, work, check, expect, shots }) {
  fs.mkdirSync(work, { recursive: true });
  const piece = topPiece(replayTool, assets, work);
  await menuChecks({ browser, url, check, expect });
  for (const [width, height, held] of kSizes) {
    const page = await browser.newPage(width, height, { scale: 3, mobile: true, touch: true, own: true });
    try {
      await check(`${held} (${width} x ${height}): a deal's link plays that deal at once`, async () => {
        await page.navigate(url + '?deal=' + kDealCode);
        await page.waitFor(`window.tavorinex && tavorinex.lastState === ${kGame}`, 'the game of the deal');
        await settle(page);
        expect(page.errors.length === 0, 'console errors: ' + page.errors.join(' | '));
      });

      await check(`${held}: the board fills the page's width or height; every bar button is finger-sized beside it`, async () => {
        const layout = await page.evaluate(`(() => {
          const c = document.getElementById('screen').getBoundingClientRect();
          const buttons = [...document.querySelectorAll('#bar button')].map((b) => {
            const r = b.getBoundingClientRect();
            return { id: b.dataset.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
          });
          return { canvas: { left: c.left, top: c.top, right: c.right, bottom: c.bottom }, buttons,
                   width: innerWidth, height: innerHeight }; })()`);
        const c = layout.canvas;
        const filled = Math.max((c.right - c.left) / layout.width, (c.bottom - c.top) / layout.height);
        expect(filled >= 0.97, `the board takes ${Math.round(filled * 100)} % of the page's width or height`);
        const ids = layout.buttons.map((b) => b.id).join(' ');
        expect(ids === 'menu undo hint preview edges spread progress turn full-screen', 'the bar holds ' + ids);
        for (const b of layout.buttons) {
          expect(b.right - b.left >= 44 && b.bottom - b.top >= 44, `${b.id} is ${b.right - b.left} x ${b.bottom - b.top}`);
          expect(b.left >= 0 && b.top >= 0 && b.right <= layout.width && b.bottom <= layout.height, b.id + ' lies off the page');
          const overlaps = b.left < c.right && b.right > c.left && b.top < c.bottom && b.bottom > c.top;
          expect(!overlaps, b.id + ' lies over the board');
        }
        if (shots) await page.screenshot(path.join(work, `bar-${width}x${height}.png`));
      });

      await check(`${held}: each bar button sends its key and the game does what the key does`, async () => {
        await spyKeys(page);
        const start = await canvasRgb(page);
        // [button, the key message it sends, whether the board then differs from the one at the start]
        const presses = [['edges', [69, 1], true], ['undo', [90, 0x04000001], false],
                         ['preview', [86, 1], true], ['preview', [86, 1], null], ['preview', [86, 1], null],
                         ['preview', [86, 1], false], ['hint', [72, 1], true],
                         ['hint', [72, 1], false], ['menu', [27, 1], true], ['menu', [27, 1], false],
                         ['progress', [80, 1], true], ['spread', [83, 1], null]];
        for (const [id, sent, differs] of presses) {
          await tapButton(page, id);
          await settle(page);
          const keys = await postedKeys(page);
          expect(JSON.stringify(keys) === JSON.stringify([sent]), `${id} sent ${JSON.stringify(keys)}`);
          if (differs === null) continue;
          const diff = differingPixels(await canvasRgb(page), start);
          expect((diff > 0) === differs, `after ${id} ${diff} pixels differ from the board at the start`);
        }
        const state = await page.evaluate('tavorinex.lastState');
        expect(state === kGame, 'the bar left the game for screen ' + state);
      });

      if (held === 'upright') {
        await check('a second finger turns the held piece: its tap, a twist of two fingers, the bar\'s turn button', async () => {
          const first = await canvasPoint(page, ...piece);
          // The second finger goes down on the board, well away from the first.
          const second = await canvasPoint(page, piece[0] < 160 ? 240 : 80, 120);
          const r = Math.hypot(second[0] - first[0], second[1] - first[1]);
          const around = (degrees) => {
            const a = Math.atan2(second[1] - first[1], second[0] - first[0]) + degrees * Math.PI / 180;
            return [first[0] + r * Math.cos(a), first[1] + r * Math.sin(a)];
          };
          const ways = [
            ['a second finger\'s tap', [[2, second]]],
            ['a twist of two fingers', [[2, second], [2, around(25)], [2, around(50)], [2, around(75)]]],
            ['the bar\'s turn button', [[2, centre(await buttonBox(page, 'turn'))]]],
          ];
          await fingers(page, 'touchStart', { 1: first });
          try {
            await settle(page);
            let before = await canvasRgb(page);
            await spyKeys(page);
            for (const [what, steps] of ways) {
              for (let i = 0; i < steps.length; ++i) await fingers(page, i === 0 ? 'touchStart' : 'touchMove', { 1: first, 2: steps[i][1] });
              // The second finger lifts: the first stays.
              await fingers(page, 'touchEnd', { 2: steps[steps.length - 1][1] });
              await settle(page);
              const keys = await postedKeys(page);
              expect(JSON.stringify(keys) === JSON.stringify([[0x10000, 1]]), `${what} sent ${JSON.stringify(keys)}`);
              const now = await canvasRgb(page);
              expect(differingPixels(now, before) > 0, what + ' turned nothing');
              before = now;
            }
          } finally {
            await fingers(page, 'touchEnd', {});
          }
        });
      }

      if (held === 'upright') {
        await check('the extras panel shares the deal: its link is copied where there is no share sheet', async () => {
          await page.send('Browser.grantPermissions', { origin: new URL(url).origin, browserContextId: page.browserContextId,
                                                        permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
          await page.evaluate('delete Navigator.prototype.share');
          await fingers(page, 'touchStart', { 1: await canvasPoint(page, 314, 5) });
          await page.evaluate('new Promise((r) => setTimeout(r, 900))');
          await fingers(page, 'touchEnd', {});
          await settle(page);
          // The panel's rows below the tab: Undo … Progress, Preview, Preview corner, Time, Moves, Deal,
          // then Share.
          await fingers(page, 'touchStart', { 1: await canvasPoint(page, 221, 18 + 10 * 18 + 9) });
          await fingers(page, 'touchEnd', {});
          await page.waitFor(`tavorinex.log.includes('deal ${kDealCode} copied')`, 'the link to be copied');
          const copied = await page.evaluate('navigator.clipboard.readText()');
          expect(copied === url + '?deal=' + kDealCode, 'copied ' + copied);
          const told = await page.evaluate(`document.getElementById('toast').textContent`);
          expect(told.includes('copied'), 'the player was told: ' + told);
        });
      }

      await check(`${held}: the full-screen button switches full screen on and off`, async () => {
        await tapButton(page, 'full-screen');
        await page.waitFor('document.fullscreenElement !== null', 'full screen');
        await tapButton(page, 'full-screen');
        await page.waitFor('document.fullscreenElement === null', 'the end of full screen');
      });
    } finally {
      await page.close();
    }
  }
}

module.exports = { touchChecks };
