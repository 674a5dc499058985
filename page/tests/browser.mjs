// SPDX-License-Identifier: MIT
// Chromium as the page's tests drive it: the browser installed on the machine, started
// headless with a profile of its own and no network of its own, and spoken to over the
// DevTools protocol on a pipe (--remote-debugging-pipe), with nothing but node. Its face to
// the tests (navigate, evaluate, mouse, touch, key, ...) is the same as Firefox's in
// firefox.mjs.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The browser's messages on the pipe end with a NUL byte each.
class pipe_connection {
  constructor(to_browser, from_browser) {
    this.to_browser = to_browser;
    this.next_id = 1;
    this.replies = new Map();
    this.listeners = new Set();
    let pending = Buffer.alloc(0);
    from_browser.on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end = pending.indexOf(0); end >= 0; end = pending.indexOf(0)) {
        const message = JSON.parse(pending.subarray(0, end).toString('utf8'));
        pending = pending.subarray(end + 1);
        this.dispatch(message);
      }
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const reply = this.replies.get(message.id);
      this.replies.delete(message.id);
      if (message.error)
        reply.fail(new Error(`${reply.method}: ${message.error.message} ${message.error.data ?? ''}`));
      else
        reply.done(message.result);
      return;
    }
    for (const listener of [...this.listeners])
      listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next_id++;
    const message = { id, method, params };
    if (sessionId)
      message.sessionId = sessionId;
    return new Promise((done, fail) => {
      this.replies.set(id, { done, fail, method });
      this.to_browser.write(JSON.stringify(message) + '\0');
    });
  }

  // The first event of that name for which accept says yes, within the time given.
  event(method, accept = () => true, seconds = 60) {
    return new Promise((done, fail) => {
      const timer = setTimeout(() => {
        this.listeners.delete(listener);
        fail(new Error(`no ${method} within ${seconds} s`));
      }, seconds * 1000);
      const listener = (message) => {
        if (message.method === method && accept(message.params, message.sessionId)) {
          clearTimeout(timer);
          this.listeners.delete(listener);
          done(message.params);
        }
      };
      this.listeners.add(listener);
    });
  }
}

// Where the browser is: CHROMIUM names it, else the first chromium on PATH.
export function find_chromium() {
  return process.env.CHROMIUM || find_program('chromium');
}

// The first program of that name on PATH, or null.
export function find_program(name) {
  for (const folder of (process.env.PATH ?? '').split(':')) {
    const path = join(folder || '.', name);
    try {
      accessSync(path, constants.X_OK);
      if (statSync(path).isFile())
        return path;
    } catch {
      // not in this folder
    }
  }
  return null;
}

// A browser with one tab, sized as a desktop window.
export async function launch(chromium, { width = 1280, height = 900 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'shortest-tour-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    // Without these it reaches for the network, which may be closed, at every start.
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
    '--remote-debugging-pipe', 'about:blank',
  ];
  // Its sandbox refuses to run as root; users are not root.
  if (process.getuid?.() === 0)
    args.unshift('--no-sandbox');
  const child = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const ended = new Promise((done) => child.on('exit', (code, signal) => done({ code, signal })));
  const connection = new pipe_connection(child.stdio[3], child.stdio[4]);

  const browser = {
    connection,
    errors: () => errors,
    async close() {
      try {
        await Promise.race([connection.send('Browser.close'), ended]);
      } catch {
        child.kill('SIGKILL');
      }
      await Promise.race([ended, new Promise((done) => setTimeout(done, 10000))]);
      if (child.exitCode === null && child.signalCode === null)
        child.kill('SIGKILL');
      rmSync(profile, { recursive: true, force: true });
    },
  };
  const started = connection.send('Target.getTargets');
  const { targetInfos } = await Promise.race([
    started,
    ended.then(({ code, signal }) => { throw new Error(`chromium ended at start (${code ?? signal}): ${errors}`); }),
  ]);
  const tab = targetInfos.find((target) => target.type === 'page');
  await attach(browser, tab.targetId);
  face(browser);
  return browser;
}

async function attach(browser, targetId) {
  const { sessionId } = await browser.connection.send('Target.attachToTarget', { targetId, flatten: true });
  browser.tab = (method, params = {}) => browser.connection.send(method, params, sessionId);
  browser.session = sessionId;
  await browser.tab('Page.enable');
  await browser.tab('Runtime.enable');
}

// The keys the tests press: their code and key code.
const KEYS = {
  Tab: ['Tab', 9], Enter: ['Enter', 13], Escape: ['Escape', 27], Delete: ['Delete', 46], Backspace: ['Backspace', 8],
  PageUp: ['PageUp', 33], PageDown: ['PageDown', 34], ArrowLeft: ['ArrowLeft', 37], ArrowUp: ['ArrowUp', 38],
  ArrowRight: ['ArrowRight', 39], ArrowDown: ['ArrowDown', 40], z: ['KeyZ', 90], y: ['KeyY', 89],
};

// What the tests ask of a browser, in the DevTools protocol.
function face(browser) {
  const requests = [];
  const downloads_done = new Map();  // guid: the end of the download, once it is complete
  browser.connection.listeners.add((message) => {
    if (message.method === 'Network.requestWillBeSent')
      requests.push(message.params.request.url);
    if (message.method === 'Browser.downloadProgress' && message.params.state === 'completed') {
      const waiting = downloads_done.get(message.params.guid);
      downloads_done.set(message.params.guid, null);
      waiting?.();
    }
  });
  let downloads = null;
  let held = 'none';  // the mouse button held down
  Object.assign(browser, {
    engine: 'chromium',
    async navigate(url) {
      await browser.tab('Network.enable');
      const loaded = browser.connection.event('Page.loadEventFired', (_, session) => session === browser.session);
      await browser.tab('Page.navigate', { url });
      await loaded;
    },
    async evaluate(expression) {
      const { result, exceptionDetails } = await browser.tab('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
      if (exceptionDetails)
        throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
      return result.value;
    },
    async mouse(type, x, y, button = 'left') {
      const kind = { move: 'mouseMoved', down: 'mousePressed', up: 'mouseReleased' }[type];
      if (type === 'down')
        held = button;
      if (type === 'up')
        held = 'none';
      const pressed = type === 'move' ? held : button;
      await browser.tab('Input.dispatchMouseEvent', { type: kind, x, y, button: pressed, clickCount: 1,
                                                      buttons: held === 'left' ? 1 : held === 'right' ? 2 : 0 });
    },
    async touch(steps) {
      await browser.tab('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
      for (const step of steps) {
        if (step.type === 'pause') {
          await new Promise((done) => setTimeout(done, step.duration));
          continue;
        }
        const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[step.type];
        await browser.tab('Input.dispatchTouchEvent', { type, touchPoints: step.type === 'up' ? [] : [{ x: step.x, y: step.y }] });
      }
    },
    async key(name, { shift = false, ctrl = false } = {}) {
      const [code, keyCode] = KEYS[name] ?? [name, 0];
      const modifiers = (ctrl ? 2 : 0) | (shift ? 8 : 0);
      const key = name.length === 1 && shift ? name.toUpperCase() : name;
      for (const type of ['rawKeyDown', 'keyUp'])
        await browser.tab('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers });
    },
    async set_files(selector, path) {
      const { root } = await browser.tab('DOM.getDocument');
      const { nodeId } = await browser.tab('DOM.querySelector', { nodeId: root.nodeId, selector });
      await browser.tab('DOM.setFileInputFiles', { nodeId, files: [path] });
    },
    async screenshot() {
      const { data } = await browser.tab('Page.captureScreenshot', { format: 'png' });
      return Buffer.from(data, 'base64');
    },
    async viewport(width, height, scale = 1) {
      await browser.tab('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: false });
    },
    async allow_downloads(folder) {
      downloads = folder;
      mkdirSync(folder, { recursive: true });
      await browser.connection.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
    },
    // What a click gives as a download: its name and its bytes. A small one may finish
    // before the test has heard that it began.
    async download(start) {
      const began = browser.connection.event('Browser.downloadWillBegin');
      await start();
      const { guid, suggestedFilename } = await began;
      if (!downloads_done.has(guid)) {
        await new Promise((done, fail) => {
          const timer = setTimeout(() => fail(new Error(`the download ${guid} never finished`)), 60000);
          downloads_done.set(guid, () => { clearTimeout(timer); done(); });
        });
      }
      return { name: suggestedFilename, bytes: readFileSync(join(downloads, guid)) };
    },
    requests: () => requests,
    async new_tab() {
      const { targetId } = await browser.connection.send('Target.createTarget', { url: 'about:blank' });
      await attach(browser, targetId);
    },
  });
}
