// SPDX-License-Identifier: MIT
// Chromium as the page's tests drive it: the browser installed on the machine, started
// headless with a profile of its own and no network of its own, and spoken to over the
// DevTools protocol on a pipe (--remote-debugging-pipe), with nothing but node.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync, statSync } from 'node:fs';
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
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(':')) {
    const path = join(folder || '.', 'chromium');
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
  const { sessionId } = await connection.send('Target.attachToTarget', { targetId: tab.targetId, flatten: true });
  browser.tab = (method, params = {}) => connection.send(method, params, sessionId);
  browser.session = sessionId;
  await browser.tab('Page.enable');
  await browser.tab('Runtime.enable');
  return browser;
}
