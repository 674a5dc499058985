// SPDX-License-Identifier: MIT
// The page, opened from disk in headless Chromium and used as a user uses it, held to the
// console programs run on the same bytes: the report, result.txt and tour.svg, byte for byte.
//
//   node page_test.mjs TEST --page shortest_tour.html --shortest-tour PATH --tour-picture PATH
//                      --artifacts FOLDER
//
// TEST is one of the tests below. The browser is the one CHROMIUM names, else chromium on PATH.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { find_chromium, launch } from './browser.mjs';
import { CITY_FILES } from './city_files.mjs';

const [test_name, ...rest] = process.argv.slice(2);
const options = {};
for (let k = 0; k < rest.length; k += 2)
  options[rest[k].replace(/^--/, '')] = rest[k + 1];

const gbk = new TextDecoder('gbk');
// The key prompt ends what the console shows; the page waits for no key.
const PROMPT = '按任意键继续...';

let failures = 0;
function check(what, ok, detail = '') {
  if (!ok) {
    ++failures;
    console.log(`FAILED: ${what}${detail ? '\n' + detail : ''}`);
  }
}
function check_equal(what, got, expected) {
  const same = Buffer.isBuffer(expected) ? Buffer.compare(Buffer.from(got), expected) === 0 : got === expected;
  check(what, same, same ? '' : `got:      ${JSON.stringify(String(got)).slice(0, 2000)}\nexpected: ${JSON.stringify(String(expected)).slice(0, 2000)}`);
  return same;
}

// ---- The console programs, in a folder of their own ----

// shortest_tour and then tour_picture on a city file, in a new session with no terminal,
// so that the key wait ends at once.
function run_programs(city_file) {
  const folder = mkdtempSync(join(tmpdir(), 'shortest-tour-page-'));
  try {
    writeFileSync(join(folder, 'citys.txt'), city_file);
    const run = (program) => spawnSync(program, [], { cwd: folder, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
    const report = run(options['shortest-tour']);
    const read = (name) => { try { return readFileSync(join(folder, name)); } catch { return null; } };
    const result = read('result.txt');
    const picture = result ? run(options['tour-picture']) : null;
    return {
      read: report.status !== 1,
      console: gbk.decode(report.stdout),
      result,
      picture: picture && picture.status === 0 ? read('tour.svg') : null,
      picture_message: picture ? gbk.decode(picture.stdout) : '',
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The timing line is the wall clock's, of each run: within a second, across a second
// boundary, or longer on a busy machine. Any of its forms stands for any other.
function same_timing(text) {
  return text.replace(/\n用时(小于1|[1-9][0-9]*)秒!\n/, '\n用时…秒!\n');
}

// ---- The page, as a user works it ----

async function open_page(browser) {
  const began = performance.now();
  await browser.tab('Page.navigate', { url: pathToFileURL(options.page).href });
  await wait_for(browser, `document.readyState === 'complete' && document.body.dataset.answered === 'latest' &&
                           document.getElementById('console').textContent !== ''`);
  return performance.now() - began;
}

async function value_of(browser, expression) {
  const { result, exceptionDetails } = await browser.tab('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails)
    throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  return result.value;
}

// Waits until the expression holds on the page; a page that never gets there fails the test.
async function wait_for(browser, expression, seconds = 30) {
  const until = performance.now() + seconds * 1000;
  for (;;) {
    const value = await value_of(browser, expression);
    if (value)
      return value;
    if (performance.now() > until)
      throw new Error(`the page never got to: ${expression}`);
    await new Promise((done) => setTimeout(done, 10));
  }
}

const answered = `document.body?.dataset.answered === 'latest'`;

async function mouse(browser, type, x, y, button = 'left') {
  await browser.tab('Input.dispatchMouseEvent', { type, x, y, button, buttons: type === 'mouseReleased' ? 0 : button === 'left' ? 1 : 2, clickCount: 1 });
}

async function click_at(browser, x, y, button = 'left') {
  await mouse(browser, 'mouseMoved', x, y);
  await mouse(browser, 'mousePressed', x, y, button);
  await mouse(browser, 'mouseReleased', x, y, button);
}

async function middle_of(browser, selector) {
  return value_of(browser, `(() => { const b = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: b.left + b.width / 2, y: b.top + b.height / 2, left: b.left, top: b.top, width: b.width, height: b.height }; })()`);
}

async function click(browser, selector) {
  await value_of(browser, `document.querySelector(${JSON.stringify(selector)}).scrollIntoView({ block: 'center' })`);
  const spot = await middle_of(browser, selector);
  await click_at(browser, spot.x, spot.y);
}

// Opens a file through the page's file chooser, as a user picks one.
async function open_file(browser, path) {
  const { root } = await browser.tab('DOM.getDocument');
  const { nodeId } = await browser.tab('DOM.querySelector', { nodeId: root.nodeId, selector: '#open' });
  await browser.tab('DOM.setFileInputFiles', { nodeId, files: [path] });
}

// What a save button gives: the file the browser downloads. The browser starts no more than
// ten downloads a second for a page (back to back, the eleventh never begins), so saves
// are spaced to fewer than that.
let last_save = 0;
async function saved(browser, selector, downloads) {
  const wait = last_save + 120 - performance.now();
  if (wait > 0)
    await new Promise((done) => setTimeout(done, wait));
  last_save = performance.now();
  const began = browser.connection.event('Browser.downloadWillBegin');
  await click(browser, selector);
  const { guid, suggestedFilename } = await began;
  await finished(browser, guid);
  return { name: suggestedFilename, bytes: readFileSync(join(downloads, guid)) };
}

// The downloads that have finished, by their guid: a small one may finish before the test
// has heard that it began.
const downloads_done = new Set();
const download_waits = new Map();
function finished(browser, guid) {
  if (downloads_done.has(guid))
    return Promise.resolve();
  return new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`the download ${guid} never finished`)), 60000);
    download_waits.set(guid, () => { clearTimeout(timer); done(); });
  });
}

async function allow_downloads(browser, downloads) {
  browser.connection.listeners.add((message) => {
    if (message.method !== 'Browser.downloadProgress' || message.params.state !== 'completed')
      return;
    downloads_done.add(message.params.guid);
    download_waits.get(message.params.guid)?.();
  });
  mkdirSync(downloads, { recursive: true });
  await browser.connection.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
}

async function page_shows(browser) {
  return value_of(browser, `({
    console: document.getElementById('console').textContent,
    length: document.getElementById('length').textContent,
    status: document.getElementById('status').textContent,
    capacity: document.getElementById('capacity').textContent,
    picture_message: document.getElementById('picture-message').hidden ? null : document.getElementById('picture-message').textContent,
    result_saveable: !document.getElementById('save-result').disabled,
    picture_saveable: !document.getElementById('save-picture').disabled,
    milliseconds: Number(document.getElementById('timing').dataset.milliseconds),
    id: document.getElementById('answer').dataset.id,
  })`);
}

// The page's answer against the programs' on the same city file.
async function expect_the_programs_answer(browser, downloads, city_file, label) {
  const programs = run_programs(city_file);
  const shown = await page_shows(browser);
  check_equal(`${label}: the console text`, same_timing(shown.console), same_timing(programs.console.replace(PROMPT, '')));
  if (!programs.read)
    return programs;
  const result = await saved(browser, '#save-result', downloads);
  check_equal(`${label}: the name of the saved result`, result.name, 'result.txt');
  check_equal(`${label}: result.txt`, result.bytes, programs.result);
  if (programs.picture) {
    check(`${label}: tour.svg can be saved`, shown.picture_saveable);
    const picture = await saved(browser, '#save-picture', downloads);
    check_equal(`${label}: the name of the saved picture`, picture.name, 'tour.svg');
    check_equal(`${label}: tour.svg`, picture.bytes, programs.picture);
  } else {
    check(`${label}: no tour.svg to save, as tour_picture draws none`, !shown.picture_saveable);
    check_equal(`${label}: tour_picture's message`, shown.picture_message, programs.picture_message.trim());
  }
  return programs;
}

// ---- The tests ----

const TESTS = {
  // Every hard kind of city file, opened as a file: what the page shows and saves is what
  // the console programs print and write for the same bytes.
  async city_files_give_the_programs_bytes(browser, work) {
    const downloads = join(work, 'downloads');
    await allow_downloads(browser, downloads);
    await open_page(browser);
    for (const [k, c] of CITY_FILES.entries()) {
      const name = `case-${String(k).padStart(2, '0')}.txt`;
      const path = join(work, name);
      writeFileSync(path, c.bytes);
      const before = (await page_shows(browser)).console;
      await open_file(browser, path);
      await wait_for(browser, `document.getElementById('status').textContent.includes(${JSON.stringify(name)}) && ${answered}`);
      const shown = await page_shows(browser);
      const programs = run_programs(c.bytes);
      check_equal(`${c.name}: the program reads it or refuses it as the case says`, programs.read, c.read);
      if (!programs.read) {
        // Refused with the program's own words, and what was there stays.
        check(`${c.name}: refused with 读取文件失败`, shown.status.startsWith('读取文件失败: ' + name), shown.status);
        check_equal(`${c.name}: the answer before stays`, shown.console, before);
        continue;
      }
      const got = await expect_the_programs_answer(browser, downloads, c.bytes, c.name);
      if (c.length !== undefined)
        check_equal(`${c.name}: the length`, shown.length, '最短行程' + c.length);
      if (c.result !== undefined)
        check_equal(`${c.name}: result.txt as written out`, got.result?.toString('latin1'), c.result);
    }
    // A text typed that the program cannot read: the program's one message, as the console shows it.
    await value_of(browser, `(() => { const t = document.getElementById('text'); t.value = '0, 0\\nthe cities\\n'; t.dispatchEvent(new Event('input')); })()`);
    await wait_for(browser, answered);
    check_equal('a typed text the program cannot read', (await page_shows(browser)).console, '读取文件失败');
  },

  // Twenty cities clicked: the page's answer is the programs' for the citys.txt it saves; the
  // 21st click is refused; a drag moves a city and a right-click removes one.
  async twenty_clicked_cities(browser, work) {
    const downloads = join(work, 'downloads');
    await allow_downloads(browser, downloads);
    const load = await open_page(browser);
    await click(browser, '#clear');
    await wait_for(browser, answered);
    // Spots spread over the plane, one in each cell of a 5 by 4 grid, in an order of their
    // own and the same every run, far enough apart that no click lands on a city before it:
    // as shares of the plane's width and height.
    let seed = 20240601;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    const shares = [];
    for (let k = 0; k < 20; ++k) {
      const cell = (k * 7) % 20, column = cell % 5, row = Math.floor(cell / 5);
      shares.push({ x: (column + 0.25 + 0.5 * next()) / 5, y: (row + 0.25 + 0.5 * next()) / 4 });
    }
    // Where a share of the plane is on the screen now: the plane scrolled into view first,
    // as saving scrolls the page to the buttons.
    const on_screen = async (share) => {
      await value_of(browser, `document.getElementById('plane').scrollIntoView({ block: 'center' })`);
      const plane = await middle_of(browser, '#plane');
      return { x: plane.left + share.x * plane.width, y: plane.top + share.y * plane.height };
    };
    const times = [];
    for (const share of shares) {
      const spot = await on_screen(share);
      await click_at(browser, spot.x, spot.y);
      await wait_for(browser, answered);
      times.push((await page_shows(browser)).milliseconds);
    }
    let shown = await page_shows(browser);
    check_equal('twenty cities clicked', shown.capacity, '最多 20 个城市 · 已有 20 个');
    console.log(`page load to the first answer: ${load.toFixed(0)} ms; the answer to the 20th click: ` +
                `${times[19].toFixed(1)} ms (the 16th to the 20th: ${times.slice(15).map((t) => t.toFixed(1)).join(', ')} ms)`);

    const cities = await saved(browser, '#save-cities', downloads);
    check_equal('the name of the saved city file', cities.name, 'citys.txt');
    check_equal('the saved city file holds twenty records', cities.bytes.toString('latin1').split('\n').filter((l) => l).length, 20);
    await expect_the_programs_answer(browser, downloads, cities.bytes, 'twenty clicked cities');

    // The 21st, refused with a clear word; the city file stays as it was.
    const corner = await on_screen({ x: 0.04, y: 0.05 });
    await click_at(browser, corner.x, corner.y);
    shown = await page_shows(browser);
    check('the 21st click is refused', shown.status.includes('最多读取 20 个') && shown.status.includes('没有添加'), shown.status);
    check_equal('the city file after the 21st click', (await saved(browser, '#save-cities', downloads)).bytes, cities.bytes);

    // A city dragged to another spot, and one removed by a right-click.
    const from = await on_screen(shares[3]), to = { x: from.x + 37, y: from.y - 23 };
    await mouse(browser, 'mouseMoved', from.x, from.y);
    await mouse(browser, 'mousePressed', from.x, from.y);
    for (let step = 1; step <= 5; ++step)
      await mouse(browser, 'mouseMoved', from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5);
    await mouse(browser, 'mouseReleased', to.x, to.y);
    await wait_for(browser, answered);
    const dragged = (await saved(browser, '#save-cities', downloads)).bytes;
    const lines = (bytes) => bytes.toString('latin1').split('\n').filter((l) => l);
    check('a drag moves its city and no other', lines(dragged).length === 20 &&
          lines(dragged).every((line, k) => (k === 3) !== (line === lines(cities.bytes)[k])),
          `before:\n${cities.bytes}after:\n${dragged}`);
    await expect_the_programs_answer(browser, downloads, dragged, 'a city dragged');
    const seventh = await on_screen(shares[7]);
    await click_at(browser, seventh.x, seventh.y, 'right');
    await wait_for(browser, answered);
    const removed = (await saved(browser, '#save-cities', downloads)).bytes;
    check_equal('a right-click removes its city', lines(removed).join('\n'),
                lines(dragged).filter((_, k) => k !== 7).join('\n'));
    await expect_the_programs_answer(browser, downloads, removed, 'a city removed');
  },

  // A city file opened and saved comes back byte for byte, whatever its bytes.
  async opened_files_save_as_they_came(browser, work) {
    const downloads = join(work, 'downloads');
    await allow_downloads(browser, downloads);
    await open_page(browser);
    const files = [
      ['crlf.txt', Buffer.from('1, 2\r\n3, 4\r\n5.5, -6\r\n')],
      ['bom.txt', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from('0, 0\n3, 0\n0, 4')])],
      ['ctrl-z.txt', Buffer.concat([Buffer.from('0, 0\n1, 1\n'), Buffer.from([0x1a]), Buffer.from('what follows is not read \xff\xfe')])],
      ['after-twenty.txt', Buffer.concat([Buffer.from(Array.from({ length: 25 }, (_, k) => `${k}, ${k % 7}\n`).join('')),
                                          Buffer.from([0xb3, 0xc7, 0xca, 0xd0, 0x0a, 0x00, 0x80])])],
      ['blanks.txt', Buffer.from('\t 7,\n\n  8 \n\n\n')],
      // Larger than the text area shows: read whole by the program, a window at a time.
      ['large.txt', Buffer.concat([Buffer.from('0, 0\n3, 0\n0, 4\n'), Buffer.alloc(3 << 20, 0x20), Buffer.from('5, 5\n')])],
    ];
    for (const [name, bytes] of files) {
      const path = join(work, name);
      writeFileSync(path, bytes);
      await open_file(browser, path);
      await wait_for(browser, `document.getElementById('status').textContent.includes(${JSON.stringify(name)}) && ${answered}`);
      check(`${name}: read`, (await page_shows(browser)).status.startsWith('已打开'), (await page_shows(browser)).status);
      const back = await saved(browser, '#save-cities', downloads);
      check_equal(`${name}: saved as it came`, back.bytes, bytes);
      await expect_the_programs_answer(browser, downloads, bytes, name);
    }
  },

  // The page as it looks, kept in the build folder; in English too, where the program's
  // phrases are put into English words and its numbers stay as printed.
  async screenshot_and_english(browser, work) {
    const requests = [];
    await browser.tab('Network.enable');
    browser.connection.listeners.add((m) => { if (m.method === 'Network.requestWillBeSent') requests.push(m.params.request.url); });
    await open_page(browser);
    await click(browser, '#clear');
    await wait_for(browser, answered);
    await value_of(browser, `document.getElementById('plane').scrollIntoView({ block: 'center' })`);
    const plane = await middle_of(browser, '#plane');
    const spots = [[0.2, 0.3], [0.45, 0.15], [0.75, 0.25], [0.85, 0.6], [0.6, 0.8], [0.3, 0.75], [0.5, 0.5], [0.12, 0.55]];
    for (const [x, y] of spots) {
      await click_at(browser, plane.left + x * plane.width, plane.top + y * plane.height);
      await wait_for(browser, answered);
    }
    await value_of(browser, 'window.scrollTo(0, 0)');
    const artifacts = options.artifacts;
    mkdirSync(artifacts, { recursive: true });
    const shot = async (name) => {
      await new Promise((done) => setTimeout(done, 200));  // the picture decoded and drawn
      const { data } = await browser.tab('Page.captureScreenshot', { format: 'png' });
      writeFileSync(join(artifacts, name), Buffer.from(data, 'base64'));
      console.log(`screenshot: ${join(artifacts, name)}`);
    };
    await shot('page.png');
    const chinese = await page_shows(browser);
    await click(browser, '#language');
    const english = await page_shows(browser);
    check_equal('the report in English', english.console,
                chinese.console.replace('开始穷举,请等待...', 'Starting the exhaustive search, please wait...')
                  .replace('用时小于1秒!', 'Time taken: less than 1 second!').replace('用时1秒!', 'Time taken: 1 second!')
                  .replace(/用时(\d+)秒!/, 'Time taken: $1 seconds!')
                  .replace('最短行程', 'Shortest trip length ').replace('最佳访问序列:', 'Best visiting order:'));
    check('the page in English', english.capacity === 'At most 20 cities · 8 so far', english.capacity);
    await value_of(browser, 'window.scrollTo(0, 0)');
    await shot('page-english.png');
    const elsewhere = requests.filter((url) => !url.startsWith('file:') && !url.startsWith('blob:'));
    check_equal('nothing asked of the network', elsewhere.join(' '), '');
  },
};

const chromium = find_chromium();
if (!chromium) {
  console.log('No chromium: set CHROMIUM, or put chromium on PATH (apt-get install chromium)');
  process.exit(1);
}
if (!TESTS[test_name]) {
  console.log(`No test ${test_name}; the tests: ${Object.keys(TESTS).join(', ')}`);
  process.exit(1);
}
const work = mkdtempSync(join(tmpdir(), 'shortest-tour-page-test-'));
const browser = await launch(chromium);
try {
  await TESTS[test_name](browser, work);
} catch (error) {
  ++failures;
  console.log(`FAILED: ${error.stack}\nchromium said: ${browser.errors().slice(-4000)}`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(failures ? `${failures} failed` : 'passed');
process.exit(failures ? 1 : 0);
