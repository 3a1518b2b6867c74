// A small DevTools-protocol client for headless Chromium over a pipe (--remote-debugging-pipe): start the
// browser, open pages, send commands, wait for events. No packages needed beyond node itself.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const kFlags = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-default-browser-check', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
                '--remote-debugging-pipe'];

class Browser {
  static async launch(options = {}) {
    const profile = fs.mkdtempSync(path.join(options.folder || os.tmpdir(), 'chromium-'));
    const binary = options.binary || process.env.CHROMIUM || '/usr/bin/chromium';
    const args = [...kFlags, '--user-data-dir=' + profile, ...(options.args || []), 'about:blank'];
    const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile);
    browser.keepProfile = !!options.folder;
    child.stderr.on('data', (d) => { browser.stderr += d; });
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.stderr = '';
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = '';
    this.out = child.stdio[3];
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    child.on('exit', () => {
      for (const { reject } of this.pending.values()) reject(new Error('the browser ended'));
      this.pending.clear();
    });
  }

  receive(chunk) {
    this.buffer += chunk.toString('utf8');
    let end;
    while ((end = this.buffer.indexOf('\0')) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id !== undefined && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(message.error.message + (message.error.data ? ': ' + message.error.data : '')));
        else resolve(message.result);
      } else if (message.method) {
        for (const l of this.listeners.slice()) l(message);
      }
    }
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.out.write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) { this.listeners.push(listener); }

  // A browser context of its own: storage, locks and service workers that no other context shares.
  async newContext() {
    const { browserContextId } = await this.send('Target.createBrowserContext', {});
    return browserContextId;
  }

  // options: scale (device pixels per CSS pixel), mobile, touch (touch emulation), context (a browser
  // context from newContext), own (a new context of its own).
  async newPage(width = 960, height = 720, options = {}) {
    const browserContextId = options.own ? await this.newContext() : options.context;
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', browserContextId });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    page.browserContextId = browserContextId;
    if (options.own) page.ownContext = browserContextId;
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Network.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    { width, height, deviceScaleFactor: options.scale || 1, mobile: !!options.mobile });
    if (options.touch) await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  async close() {
    try { await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]); } catch (e) { /* gone */ }
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    await new Promise((r) => (this.child.exitCode === null ? this.child.once('exit', r) : r()));
    // A profile in the caller's folder is the caller's to remove (Chromium's helpers may still write
    // there for a moment); one in the system's temporary folder goes now, as far as it can.
    if (!this.keepProfile) fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    this.console = [];
    this.crashes = 0;  // renderers of this page that ended
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        const text = m.params.args.map((a) => a.value !== undefined ? a.value : a.description).join(' ');
        this.console.push(m.params.type + ': ' + text);
        if (m.params.type === 'error') this.errors.push(text);
      } else if (m.method === 'Runtime.exceptionThrown') {
        this.errors.push(m.params.exceptionDetails.exception ? m.params.exceptionDetails.exception.description
                                                             : m.params.exceptionDetails.text);
      } else if (m.method === 'Inspector.targetCrashed') {
        this.crashes += 1;
      } else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') {
        this.errors.push(m.params.entry.text + ' ' + (m.params.entry.url || ''));
      }
    });
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async close() {
    await this.browser.send('Target.closeTarget', { targetId: this.targetId });
    if (this.ownContext) await this.browser.send('Target.disposeBrowserContext', { browserContextId: this.ownContext });
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error('in the page: ' + (r.exceptionDetails.exception ? r.exceptionDetails.exception.description : r.exceptionDetails.text));
    return r.result.value;
  }

  // Waits until the expression is true in the page (or the function, here); fails with `what` after `ms`.
  // A page whose renderer is gone never answers: each question waits no longer than the whole wait.
  async waitFor(expression, what, ms = 20000) {
    const end = Date.now() + ms;
    for (;;) {
      let ok = false;
      try {
        ok = typeof expression === 'function' ? expression()
          : await Promise.race([this.evaluate(expression), new Promise((r) => setTimeout(() => r(false), Math.max(end - Date.now(), 0)))]);
      } catch (e) { ok = false; }
      if (ok) return ok;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  async navigate(url) {
    await this.send('Page.navigate', { url });
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }
}

module.exports = { Browser };
