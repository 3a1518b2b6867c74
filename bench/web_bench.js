// The browser edition's figures, measured in headless Chromium: the compressed download, the time to the
// first frame on a first and on a later (cached) visit, a first visit on a phone-like machine (4x slower
// processor, 8 Mbit/s) with the progress it showed, the work of a 256-piece game frame while a piece
// is dragged beside the desktop's frame from game_bench, and the browser's long tasks during play.
// node bench/web_bench.js SITE [GAME_BENCH] [SHOTS_FOLDER]
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Browser } = require('../tests/web/cdp.js');
const { serveSite } = require('../tools/serve_site.js');

const [site, gameBench, shots] = process.argv.slice(2);

function downloadSize() {
  let raw = 0, gzip = 0;
  for (const f of fs.readdirSync(site)) {
    const bytes = fs.readFileSync(path.join(site, f));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzip };
}

const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const percentile = (v, p) => { const s = v.slice().sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';

async function point(page, X, Y) {
  const r = await page.evaluate(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height]; })()`);
  return [r[0] + (X + 0.5) * r[2] / 320, r[1] + (Y + 0.5) * r[3] / 240];
}
async function mouse(page, type, X, Y) {
  const [x, y] = await point(page, X, Y);
  await page.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1 });
}
async function tap(page, X, Y) {
  await mouse(page, 'mousePressed', X, Y);
  await mouse(page, 'mouseReleased', X, Y);
}
async function key(page, code) {
  for (const type of ['keyDown', 'keyUp']) await page.send('Input.dispatchKeyEvent', { type, code, key: code });
}
const nextFrame = (page) => page.evaluate('new Promise((r) => requestAnimationFrame(() => r(true)))');

async function firstFrame(page, url) {
  await page.navigate(url);
  await page.waitFor('window.tavorinex && tavorinex.firstFrameTime > 0', 'the first frame', 60000);
  return page.evaluate('tavorinex.firstFrameTime');
}

// A first visit on a phone-like machine, nothing cached: the processor 4x slower, 8 Mbit/s down and
// 40 ms away. The first frame's time, and what the loading line said meanwhile.
async function throttledFirstVisit(browser, url) {
  const page = await browser.newPage(390, 844, { scale: 3, mobile: true, touch: true, own: true });
  try {
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `window.__loadingSaid = [];
      new MutationObserver(() => { const l = document.getElementById('loading');
        if (l && window.__loadingSaid[window.__loadingSaid.length - 1] !== l.textContent) window.__loadingSaid.push(l.textContent); })
        .observe(document, { subtree: true, childList: true, characterData: true });` });
    await page.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 1e6,
                                                          uploadThroughput: 250000 });
    const ms = await firstFrame(page, url);
    return { ms, said: await page.evaluate('window.__loadingSaid') };
  } finally {
    await page.close();
  }
}

// The desktop's drag frames; the deal benchmark's label is the code the page types.
function nativeFrames() {
  const out = JSON.parse(execFileSync(gameBench, ['--benchmark_filter=^GameFrameDrag(/1|ColdCache|Deal/[01])', '--benchmark_format=json',
                                                  '--benchmark_repetitions=3', '--benchmark_report_aggregates_only=true'],
                                     { encoding: 'utf8' }));
  return out;
}

(async () => {
  const size = downloadSize();
  const native = gameBench ? nativeFrames() : null;
  // The deal's code and the landscape point whose press holds a piece near the middle.
  const [dealCode, pressX, pressY] = (native ? native.benchmarks.find((b) => b.run_name.startsWith('GameFrameDragDeal/0')).label
                                             : 'HXZ58F6GAKK6 158 120' /* GameFrameDragDeal's label */).split(' ').map((v, i) => (i ? Number(v) : v));
  const server = await serveSite(site, 0);
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavorinex-web-bench-'));
  const browser = await Browser.launch({ folder: work });
  const result = { gzipBytes: size.gzip, rawBytes: size.raw };
  try {
    result.phone = await throttledFirstVisit(browser, url);
    const page = await browser.newPage(960, 720);
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `window.__longTasks = [];
      new PerformanceObserver((l) => { for (const e of l.getEntries()) window.__longTasks.push(e.duration); })
        .observe({ type: 'longtask', buffered: true });` });
    result.firstVisitMs = await firstFrame(page, url);
    result.firstReadyMs = await page.evaluate('tavorinex.runtimeReadyTime');
    await page.waitFor('navigator.serviceWorker.controller !== null', 'the service worker', 60000);
    const cached = [];
    for (let i = 0; i < 3; ++i) cached.push(await firstFrame(page, url));
    result.cachedVisitMs = median(cached);

    // The deal of game_bench's GameFrameDragDeal (curly pieces, 16 x 16, turned), started as a player
    // does: skip the intro, D on the main menu, its code, Return.
    await tap(page, 10, 10);
    await page.waitFor(`tavorinex.log.includes('state 1')`, 'the main menu');
    await key(page, 'KeyD');
    for (const c of dealCode) await key(page, /[0-9]/.test(c) ? 'Digit' + c : 'Key' + c);
    await key(page, 'Enter');
    await page.waitFor(`tavorinex.log.includes('state 5')`, 'the game', 60000);
    await page.evaluate('new Promise((r) => setTimeout(r, 500))');
    if (shots) await page.screenshot(path.join(shots, 'web_256_pieces.png'));
    await page.evaluate('window.__longTasks = []; tavorinex.frameTimes = []; tavorinex.drawTimes = []; tavorinex.frameAreas = [];');
    // A press holds a piece near the middle, which then moves as in game_bench's drag frames, three
    // pixels across and down a frame, turning back every 40 frames, for 1000 frames.
    await mouse(page, 'mousePressed', pressX, pressY);
    let x = pressX, y = pressY, step = 3;
    for (let i = 1; i <= 1000; ++i) {
      if (i % 40 === 0) step = -step;
      x += step;
      y += step;
      await mouse(page, 'mouseMoved', x, y);
      await nextFrame(page);
    }
    await mouse(page, 'mouseReleased', x, y);
    // The game draws more often than the pointer moves: only the frames that sent something to the
    // canvas are the drag's frames.
    const areas = await page.evaluate('tavorinex.frameAreas');
    const moved = (v) => v.filter((_, i) => areas[i] > 0);
    const times = moved(await page.evaluate('tavorinex.frameTimes'));
    const drawing = moved(await page.evaluate('tavorinex.drawTimes'));
    result.dragArea = moved(areas).reduce((a, b) => a + b, 0) / drawing.length;
    result.drawMeanMs = drawing.reduce((a, b) => a + b, 0) / drawing.length;
    result.drawMedianMs = median(drawing);
    result.drawP10Ms = percentile(drawing, 0.1);
    result.dragFrames = times.length;
    // The page's clock counts in steps of 0.1 ms with jitter: the mean of many frames is the figure.
    result.dragFrameMeanMs = times.reduce((a, b) => a + b, 0) / times.length;
    result.dragFrameMedianMs = median(times);
    result.dragFrameP95Ms = percentile(times, 0.95);
    const longTasks = await page.evaluate('window.__longTasks');
    result.longTasksOver50Ms = longTasks.filter((d) => d > 50).length;
    result.longestTaskMs = longTasks.length ? Math.max(...longTasks) : 0;
  } finally {
    await browser.close();
    server.close();
    try {
      fs.rmSync(work, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (e) { /* Chromium's helpers still writing: the temporary folder keeps it */ }
  }
  if (gameBench) {
    const aggregate = (name) => native.benchmarks.find((b) => b.aggregate_name === 'median' && b.run_name.startsWith(name));
    // Wall-clock time, as the page's clock counts.
    const ms = (b) => b.real_time / (b.time_unit === 'us' ? 1000 : b.time_unit === 'ns' ? 1e6 : 1);
    const deal = aggregate('GameFrameDragDeal/0/'), paced = aggregate('GameFrameDragDeal/1/');
    result.nativeFrameMs = ms(aggregate('GameFrameDrag/1'));
    result.nativeColdMs = ms(aggregate('GameFrameDragColdCache'));
    result.nativeDealMs = ms(deal);
    result.nativePacedMs = ms(paced);
    result.nativeDealArea = deal.area;
    // The page's frames come one at a time with the browser's own work between them, as the paced
    // frames on the desktop do: that is the like-for-like figure. The page's clock, clamped to 5 µs
    // steps at a random point within each step, gives the true time on the mean of many frames.
    result.ratio = result.drawMeanMs / result.nativePacedMs;
    result.medianRatio = result.drawMedianMs / result.nativePacedMs;
    result.backToBackRatio = result.drawMeanMs / result.nativeDealMs;
  }
  console.log(`Download (gzip -9):          ${mb(result.gzipBytes)} (${mb(result.rawBytes)} as served)  goal <= 3 MB`);
  console.log(`First frame, first visit:    ${result.firstVisitMs.toFixed(0)} ms (runtime ready at ${result.firstReadyMs.toFixed(0)} ms)  goal <= 1500 ms`);
  const said = result.phone.said;
  console.log(`First frame, phone-like:     ${result.phone.ms.toFixed(0)} ms on a first visit with the processor 4x slower at` +
              ` 8 Mbit/s  goal < 3000 ms; loading said ${said.length} lines (${said[0]} … ${said[said.length - 1]})`);
  console.log(`First frame, cached visit:   ${result.cachedVisitMs.toFixed(0)} ms  goal <= 500 ms`);
  console.log(`256-piece frame, dragging:   drawing median ${result.drawMedianMs.toFixed(3)} ms (mean ${result.drawMeanMs.toFixed(3)}, 10th percentile ${result.drawP10Ms.toFixed(3)});` +
              ` whole frame with the input, the canvas and the wait's unwinding median ${result.dragFrameMedianMs.toFixed(3)} ms` +
              ` (mean ${result.dragFrameMeanMs.toFixed(3)}, 95th ${result.dragFrameP95Ms.toFixed(3)}) over ${result.dragFrames} frames,` +
              ` ${Math.round(result.dragArea)} pixels a frame`);
  if (gameBench) {
    console.log(`Desktop, the same deal and way: ${result.nativePacedMs.toFixed(4)} ms a frame paced as a game shows them` +
                ` (GameFrameDragDeal/1), ${result.nativeDealMs.toFixed(4)} ms back to back (GameFrameDragDeal/0),` +
                ` ${Math.round(result.nativeDealArea)} pixels a frame; the usual scatter: ${result.nativeFrameMs.toFixed(4)} ms` +
                ` (GameFrameDrag/1), ${result.nativeColdMs.toFixed(4)} ms with cold caches (GameFrameDragColdCache)`);
    console.log(`Drawing, browser/desktop:    ${result.ratio.toFixed(2)}x the paced frame (means; the page's median frame ${result.medianRatio.toFixed(2)}x)` +
                `  goal <= 3x; ${result.backToBackRatio.toFixed(2)}x the frames drawn back to back`);
  }
  console.log(`Long tasks over 50 ms:       ${result.longTasksOver50Ms} (longest ${result.longestTaskMs.toFixed(0)} ms)  goal 0`);
  console.log(`Machine load while measuring: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
