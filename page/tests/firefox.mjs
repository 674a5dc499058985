// SPDX-License-Identifier: MIT
// Firefox as the page's tests drive it, the second engine: the browser installed on the
// machine, started headless with a profile of its own that reaches for no network, and
// spoken to over WebDriver BiDi (--remote-debugging-port, on this machine's loopback only)
// with nothing but node. The same face as Chromium's in browser.mjs.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { find_program } from './browser.mjs';
import { open_web_socket } from './web_socket.mjs';

// Where the browser is: FIREFOX names it, else firefox-esr or firefox on PATH.
export function find_firefox() {
  return process.env.FIREFOX || find_program('firefox-esr') || find_program('firefox');
}

// What the profile changes: nothing started that reaches for the network, and every
// address but this machine's own sent to a proxy that is not there.
const PREFERENCES = {
  'app.update.disabledForTesting': true,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'browser.safebrowsing.downloads.enabled': false,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.prefetch-next': false,
  'network.proxy.type': 1,
  'network.proxy.http': '127.0.0.1',
  'network.proxy.http_port': 9,
  'network.proxy.ssl': '127.0.0.1',
  'network.proxy.ssl_port': 9,
  'network.proxy.socks': '127.0.0.1',
  'network.proxy.socks_port': 9,
  'extensions.update.enabled': false,
  'browser.download.always_ask_before_handling_new_types': false,
  // A headless window has no focus from the system: the page's own focus counts as it would.
  'focusmanager.testmode': true,
};

// The WebDriver names of the keys the tests press.
const KEYS = {
  Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Escape: '\uE00C', PageUp: '\uE00E',
  PageDown: '\uE00F', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Delete: '\uE017', Backspace: '\uE003',
};

const BUTTONS = { left: 0, right: 2 };

// A browser that fails to come up is ended, with its profile, before the error goes on.
export async function launch_firefox(firefox, size = {}) {
  const started = { child: null, profile: null };
  try {
    return await start_firefox(firefox, size, started);
  } catch (error) {
    started.child?.kill('SIGKILL');
    if (started.profile)
      rmSync(started.profile, { recursive: true, force: true });
    throw error;
  }
}

async function start_firefox(firefox, { width = 1280, height = 900 }, started) {
  const profile = started.profile = mkdtempSync(join(tmpdir(), 'shortest-tour-firefox-'));
  writeFileSync(join(profile, 'user.js'),
                Object.entries(PREFERENCES).map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join(''));
  const child = spawn(firefox, ['--headless', '--no-remote', '--profile', profile, `--width=${width}`, `--height=${height}`,
                                '--remote-debugging-port=0', 'about:blank'],
                      { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1' } });
  started.child = child;
  let errors = '';
  const ended = new Promise((done) => child.on('exit', (code, signal) => done({ code, signal })));
  // It says on its standard error where it listens, the port it was given by the system.
  const address = await Promise.race([
    new Promise((done) => child.stderr.on('data', (chunk) => {
      errors += chunk;
      const found = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(errors);
      if (found)
        done(found[1]);
    })),
    ended.then(({ code, signal }) => { throw new Error(`firefox ended at start (${code ?? signal}): ${errors}`); }),
    new Promise((_, fail) => setTimeout(() => fail(new Error(`firefox did not start its WebDriver BiDi: ${errors}`)), 60000)),
  ]);
  const socket = await open_web_socket(`${address}/session`);
  let next_id = 1;
  const replies = new Map();
  const listeners = new Set();
  socket.on_message = (text) => {
    const message = JSON.parse(text);
    if (message.id !== undefined && replies.has(message.id)) {
      const reply = replies.get(message.id);
      replies.delete(message.id);
      if (message.type === 'error')
        reply.fail(new Error(`${reply.method}: ${message.error} ${message.message}`));
      else
        reply.done(message.result);
    } else if (message.type === 'event') {
      for (const listener of [...listeners])
        listener(message);
    }
  };
  const send = (method, params = {}) => new Promise((done, fail) => {
    const id = next_id++;
    replies.set(id, { done, fail, method });
    socket.send(JSON.stringify({ id, method, params }));
  });
  const event = (method, accept = () => true, seconds = 60) => new Promise((done, fail) => {
    const timer = setTimeout(() => { listeners.delete(listener); fail(new Error(`no ${method} within ${seconds} s`)); }, seconds * 1000);
    const listener = (message) => {
      if (message.method === method && accept(message.params)) {
        clearTimeout(timer);
        listeners.delete(listener);
        done(message.params);
      }
    };
    listeners.add(listener);
  });

  await send('session.new', { capabilities: { alwaysMatch: { unhandledPromptBehavior: { default: 'ignore' } } } });
  const { contexts } = await send('browsingContext.getTree', {});
  let context = contexts[0].context;
  const requests = [];
  listeners.add((message) => {
    if (message.method === 'network.beforeRequestSent')
      requests.push(message.params.request.url);
  });
  await send('session.subscribe', { events: ['network.beforeRequestSent', 'browsingContext.downloadWillBegin',
                                             'browsingContext.downloadEnd'] });

  const pointer = (id, type, actions) => send('input.performActions', {
    context, actions: [{ type: 'pointer', id, parameters: { pointerType: type }, actions }],
  });

  const browser = {
    engine: 'firefox',
    errors: () => errors,
    async navigate(url) {
      await send('browsingContext.navigate', { context, url, wait: 'complete' });
      // The tab in front and its window focused, as a user's is: the focus shows only there.
      await send('browsingContext.activate', { context });
    },
    async evaluate(expression) {
      const result = await send('script.evaluate', { expression, target: { context }, awaitPromise: true, resultOwnership: 'none',
                                                     serializationOptions: { maxObjectDepth: 8 } });
      if (result.type === 'exception')
        throw new Error(`${expression}: ${result.exceptionDetails.text}`);
      return value_of(result.result);
    },
    async mouse(type, x, y, button = 'left') {
      const actions = type === 'move' ? [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }]
                    : [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) },
                       { type: type === 'down' ? 'pointerDown' : 'pointerUp', button: BUTTONS[button] }];
      await pointer('mouse', 'mouse', actions);
    },
    // A finger's way over the screen: steps of down, move, up and pause (milliseconds).
    async touch(steps) {
      const actions = [];
      for (const step of steps) {
        if (step.type === 'pause') {
          actions.push({ type: 'pause', duration: step.duration });
          continue;
        }
        actions.push({ type: 'pointerMove', x: Math.round(step.x), y: Math.round(step.y), duration: step.duration ?? 0 });
        if (step.type !== 'move')
          actions.push({ type: step.type === 'down' ? 'pointerDown' : 'pointerUp', button: 0 });
      }
      await pointer('finger', 'touch', actions);
      await send('input.releaseActions', { context });
    },
    async key(name, { shift = false, ctrl = false } = {}) {
      const value = KEYS[name] ?? name;
      const held = [...(ctrl ? [KEYS.Control] : []), ...(shift ? [KEYS.Shift] : [])];
      await send('input.performActions', { context, actions: [{ type: 'key', id: 'keys', actions: [
        ...held.map((v) => ({ type: 'keyDown', value: v })),
        { type: 'keyDown', value }, { type: 'keyUp', value },
        ...held.reverse().map((v) => ({ type: 'keyUp', value: v })),
      ] }] });
    },
    async set_files(selector, path) {
      const found = await send('script.evaluate', { expression: `document.querySelector(${JSON.stringify(selector)})`,
                                                    target: { context }, awaitPromise: false, resultOwnership: 'root' });
      await send('input.setFiles', { context, element: { sharedId: found.result.sharedId }, files: [path] });
    },
    async screenshot() {
      const { data } = await send('browsingContext.captureScreenshot', { context });
      return Buffer.from(data, 'base64');
    },
    async viewport(width, height, scale = 1) {
      await send('browsingContext.setViewport', { context, viewport: { width, height }, devicePixelRatio: scale });
    },
    async allow_downloads(folder) {
      await send('browser.setDownloadBehavior', { downloadBehavior: { type: 'allowed', destinationFolder: folder } });
    },
    // What a click gives as a download: its name and its bytes.
    async download(start) {
      const began = event('browsingContext.downloadWillBegin');
      const ended_download = event('browsingContext.downloadEnd');
      await start();
      const { suggestedFilename } = await began;
      const end = await ended_download;
      if (end.status !== 'complete')
        throw new Error(`the download of ${suggestedFilename} ended ${end.status}`);
      // Gone once read, so that the next of that name is not renamed "name(1)".
      const bytes = readFileSync(end.filepath);
      rmSync(end.filepath);
      return { name: suggestedFilename, bytes };
    },
    requests: () => requests,
    async new_tab() {
      ({ context } = await send('browsingContext.create', { type: 'tab' }));
    },
    // Ended at once: its profile is thrown away, so nothing it would save on the way out is
    // wanted, and a browser.close waits seconds for another Firefox on the machine.
    async close() {
      socket.close();
      child.kill('SIGTERM');
      await Promise.race([ended, new Promise((done) => setTimeout(done, 10000))]);
      if (child.exitCode === null && child.signalCode === null)
        child.kill('SIGKILL');
      rmSync(profile, { recursive: true, force: true });
    },
  };
  return browser;
}

// A value as the page had it, from BiDi's form of it.
function value_of(remote) {
  switch (remote.type) {
  case 'undefined': case 'null': return remote.type === 'null' ? null : undefined;
  case 'string': case 'boolean': return remote.value;
  case 'number': return typeof remote.value === 'number' ? remote.value : Number(remote.value);
  case 'array': return remote.value.map(value_of);
  case 'object': return Object.fromEntries(remote.value.map(([key, value]) => [typeof key === 'string' ? key : value_of(key), value_of(value)]));
  default: return remote.value;
  }
}
