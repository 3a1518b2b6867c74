// The page for a player who does not see the canvas or uses no pointer: the live region says the screen
// shown and the progress, the keyboard reaches the bar's buttons (F6 there and back, Tab between
// them, Return presses one) and axe-core finds nothing serious or critical on the page. Called by
// browser_test.js on its page, at the main menu.
'use strict';
const fs = require('fs');
const path = require('path');

// axe-core as tools/setup.sh's tavorinex_web_test_modules fetches it (./test does before this stage).
const kAxe = process.env.TAVORINEX_AXE ||
  path.resolve(__dirname, '../../build/web-test/node_modules/axe-core/axe.min.js');

// Return comes with its character, which presses a focused button.
async function key(page, code, keyCode) {
  for (const type of ['keyDown', 'keyUp']) {
    const event = { type, code, key: code, windowsVirtualKeyCode: keyCode };
    if (code === 'Enter' && type === 'keyDown') event.text = '\r';
    await page.send('Input.dispatchKeyEvent', event);
  }
}
const focused = (page) => page.evaluate(`(() => { const e = document.activeElement;
  return e ? (e.dataset && e.dataset.id) || e.id || e.tagName : ''; })()`);

async function accessChecks({ page, tap, check, expect, kState }) {
  await check('the live region says the screen shown and the progress', async () => {
    await page.evaluate(`(() => { window.__said = []; const say = tvSay.say;
      tvSay.say = function (text) { window.__said.push(text); return say.call(this, text); }; })()`);
    await tap(page, 59, 166);  // Play
    // A puzzle left unfinished earlier is offered first: a new one is started.
    await page.waitFor(`tavorinex.lastState === ${kState.game} || document.getElementById('message').open`,
                       'the game or the question to resume');
    if (await page.evaluate(`document.getElementById('message').open`))
      await page.evaluate(`document.querySelector('#message button.no').click()`);
    await page.waitFor(`tavorinex.lastState === ${kState.game}`, 'the game');
    await key(page, 'KeyP', 80);
    await page.waitFor(`window.__said.some((t) => / left of \\d+ pieces$/.test(t))`, 'the progress to be said');
    const said = await page.evaluate('window.__said');
    expect(said.includes('Puzzle'), 'said: ' + said.join(' | '));
    await page.waitFor(`document.getElementById('status').textContent === ${JSON.stringify(said[said.length - 1])}`,
                       'the live region to hold the last words');
    const region = await page.evaluate(`[document.getElementById('status').getAttribute('aria-live'),
                                         document.getElementById('status').getAttribute('role')]`);
    expect(region[0] === 'polite' && region[1] === 'status', 'the region is ' + region.join(' '));
  });

  await check('the keyboard reaches the bar: F6 there and back, Tab between buttons, Return presses one', async () => {
    await key(page, 'F6', 117);
    expect(await focused(page) === 'menu', 'F6 went to ' + await focused(page));
    await key(page, 'Tab', 9);
    expect(await focused(page) === 'undo', 'Tab went to ' + await focused(page));
    await page.evaluate(`(() => { window.__keys = []; const post = tavorinex.post;
      tavorinex.post = function (code, w, l) { if (code === 256) window.__keys.push(w); return post.call(this, code, w, l); }; })()`);
    await key(page, 'Enter', 13);
    await page.waitFor('window.__keys.length > 0', 'the undo key');
    const keys = await page.evaluate('window.__keys');
    expect(keys.length === 1 && keys[0] === 90, 'Return on Undo sent ' + keys.join(' '));
    await key(page, 'Escape', 27);
    expect(await focused(page) === 'screen', 'Escape in the bar went to ' + await focused(page));
    expect((await page.evaluate('window.__keys')).length === 1, 'the bar\'s keys reached the game');
  });

  await check('axe-core finds nothing serious or critical on the page', async () => {
    expect(fs.existsSync(kAxe), 'axe-core is not installed at ' + kAxe + ' (./test fetches it; see tools/setup.sh)');
    await page.evaluate(fs.readFileSync(kAxe, 'utf8'));
    const found = await page.evaluate(`axe.run(document, { resultTypes: ['violations'] }).then((r) =>
      r.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => v.id + ' (' + v.impact + '): ' + v.nodes.map((n) => n.target.join(' ')).join(', ')))`);
    expect(found.length === 0, found.join(' | '));
  });
}

module.exports = { accessChecks };
