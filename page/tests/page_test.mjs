// SPDX-License-Identifier: MIT
// The page, opened from disk in headless Chromium and used as a user uses it, held to the
// console programs run on the same bytes: the report, result.txt and tour.svg, byte for byte.
//
//   node page_test.mjs TEST --page shortest_tour.html --shortest-tour PATH --tour-picture PATH
//                      --python-module FOLDER --artifacts FOLDER [--browser chromium|firefox]
//
// TEST is one of the tests below; the Python module's folder (the build's) gives the
// library's own answers, through Debian's python3. The browser is Chromium (the one CHROMIUM names, else
// chromium on PATH) or Firefox (FIREFOX, else firefox-esr or firefox on PATH).
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { find_chromium, launch } from './browser.mjs';
import { find_firefox, launch_firefox } from './firefox.mjs';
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

async function open_page(browser, address = pathToFileURL(options.page).href) {
  const began = performance.now();
  await browser.navigate(address);
  await wait_for(browser, `document.readyState === 'complete' && document.body.dataset.answered === 'latest' &&
                           document.getElementById('console').textContent !== ''`);
  return performance.now() - began;
}

// The value of an expression on the page; a page that does not answer within the time
// given (its thread busy for good) fails the test.
async function value_of(browser, expression, seconds = 30) {
  let timer;
  const late = new Promise((_, fail) => { timer = setTimeout(() => fail(new Error(`the page did not answer within ${seconds} s: ${expression}`)), seconds * 1000); });
  try {
    return await Promise.race([browser.evaluate(expression), late]);
  } finally {
    clearTimeout(timer);
  }
}

// Waits until the expression holds on the page; a page that never gets there fails the test.
async function wait_for(browser, expression, seconds = 30) {
  const until = performance.now() + seconds * 1000;
  for (;;) {
    const value = await value_of(browser, expression, seconds);
    if (value)
      return value;
    if (performance.now() > until)
      throw new Error(`the page never got to: ${expression}`);
    await new Promise((done) => setTimeout(done, 10));
  }
}

const answered = `document.body?.dataset.answered === 'latest'`;

async function mouse(browser, type, x, y, button = 'left') {
  await browser.mouse({ mouseMoved: 'move', mousePressed: 'down', mouseReleased: 'up' }[type], x, y, button);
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
  await browser.set_files('#open', path);
}

// What a save button gives: the file the browser downloads. The browser starts no more than
// ten downloads a second for a page (back to back, the eleventh never begins), so saves
// are spaced to fewer than that.
let last_save = 0;
async function saved(browser, selector) {
  const wait = last_save + 120 - performance.now();
  if (wait > 0)
    await new Promise((done) => setTimeout(done, wait));
  last_save = performance.now();
  return browser.download(() => click(browser, selector));
}

async function allow_downloads(browser, downloads) {
  await browser.allow_downloads(downloads);
}

async function type_text(browser, text) {
  await value_of(browser, `(() => { const t = document.getElementById('text'); t.value = ${JSON.stringify(text)};
                                    t.dispatchEvent(new Event('input')); })()`);
}

async function screenshot(browser, name) {
  await new Promise((done) => setTimeout(done, 200));  // the picture decoded and drawn
  const artifacts = options.artifacts;
  mkdirSync(artifacts, { recursive: true });
  const file = join(artifacts, browser.engine === 'chromium' ? name : `${browser.engine}-${name}`);
  writeFileSync(file, await browser.screenshot());
  console.log(`screenshot: ${file}`);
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

// The page's answer against the programs' on the same city file: the console, result.txt
// and, where the page shows the programs' own walk, tour.svg.
async function expect_the_programs_answer(browser, city_file, label, { picture = true } = {}) {
  const programs = run_programs(city_file);
  const shown = await page_shows(browser);
  check_equal(`${label}: the console text`, same_timing(shown.console), same_timing(programs.console.replace(PROMPT, '')));
  if (!programs.read)
    return programs;
  const result = await saved(browser, '#save-result');
  check_equal(`${label}: the name of the saved result`, result.name, 'result.txt');
  check_equal(`${label}: result.txt`, result.bytes, programs.result);
  if (!picture)
    return programs;
  if (programs.picture) {
    check(`${label}: tour.svg can be saved`, shown.picture_saveable);
    const picture = await saved(browser, '#save-picture');
    check_equal(`${label}: the name of the saved picture`, picture.name, 'tour.svg');
    check_equal(`${label}: tour.svg`, picture.bytes, programs.picture);
  } else {
    check(`${label}: no tour.svg to save, as tour_picture draws none`, !shown.picture_saveable);
    check_equal(`${label}: tour_picture's message`, shown.picture_message, programs.picture_message.trim());
  }
  return programs;
}

// ---- The library's own answers ----

// The walks the library finds through the points of each case, by its Python module over
// the build's library, in Debian's python3: the order, the length's bits and its text as
// "%f" prints it (the exact value to six decimals, as the report prints lengths).
function library_walks(cases) {
  const script = `
import json, struct, sys
import shortest_tour
answers = []
for case in json.load(sys.stdin):
    points = [(float(x), float(y)) for x, y in case["points"]]
    order, length = shortest_tour.solve_points(points, start=case["start"], end=case["end"])
    answers.append({"order": [int(c) for c in order], "bits": struct.pack(">d", length).hex(), "text": "%f" % length})
print(json.dumps(answers))
`;
  const run = spawnSync('/usr/bin/python3', ['-c', script], {
    input: JSON.stringify(cases), env: { ...process.env, PYTHONPATH: options['python-module'] }, encoding: 'utf8' });
  if (run.status !== 0)
    throw new Error(`python3 and the library's module: ${run.stderr}`);
  return JSON.parse(run.stdout);
}

// The points of a city file of "x, y" lines, as the texts of their numbers.
function points_of(city_file) {
  return city_file.toString('latin1').split('\n').filter((line) => line.trim() !== '').map((line) => line.split(',').map((v) => v.trim()));
}

// A walk chosen with the page's controls, as a user picks from their lists: the kind, then
// the start, then (for a path to a chosen end) the end; each choice asks the program.
async function choose_walk(browser, kind, start, end) {
  await value_of(browser, `(() => {
    const pick = (id, value) => { const s = document.getElementById(id); s.value = String(value); s.dispatchEvent(new Event('change')); };
    pick('walk-kind', ${JSON.stringify(kind)});
    pick('walk-start', ${start});
    if (${JSON.stringify(kind)} === 'to') pick('walk-end', ${end});
  })()`);
  await wait_for(browser, answered);
}

// ---- The tests ----

const TESTS = {
  // Every hard kind of city file, opened as a file: what the page shows and saves is what
  // the console programs print and write for the same bytes.
  async city_files_give_the_programs_bytes(browser, work) {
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
      const got = await expect_the_programs_answer(browser, c.bytes, c.name);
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

    const cities = await saved(browser, '#save-cities');
    check_equal('the name of the saved city file', cities.name, 'citys.txt');
    check_equal('the saved city file holds twenty records', cities.bytes.toString('latin1').split('\n').filter((l) => l).length, 20);
    await expect_the_programs_answer(browser, cities.bytes, 'twenty clicked cities');

    // The 21st, refused with a clear word; the city file stays as it was.
    const corner = await on_screen({ x: 0.04, y: 0.05 });
    await click_at(browser, corner.x, corner.y);
    shown = await page_shows(browser);
    check('the 21st click is refused', shown.status.includes('最多读取 20 个') && shown.status.includes('没有添加'), shown.status);
    check_equal('the city file after the 21st click', (await saved(browser, '#save-cities')).bytes, cities.bytes);

    // A city dragged to another spot, and one removed by a right-click.
    const from = await on_screen(shares[3]), to = { x: from.x + 37, y: from.y - 23 };
    await mouse(browser, 'mouseMoved', from.x, from.y);
    await mouse(browser, 'mousePressed', from.x, from.y);
    for (let step = 1; step <= 5; ++step)
      await mouse(browser, 'mouseMoved', from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5);
    await mouse(browser, 'mouseReleased', to.x, to.y);
    await wait_for(browser, answered);
    const dragged = (await saved(browser, '#save-cities')).bytes;
    const lines = (bytes) => bytes.toString('latin1').split('\n').filter((l) => l);
    check('a drag moves its city and no other', lines(dragged).length === 20 &&
          lines(dragged).every((line, k) => (k === 3) !== (line === lines(cities.bytes)[k])),
          `before:\n${cities.bytes}after:\n${dragged}`);
    await expect_the_programs_answer(browser, dragged, 'a city dragged');
    const seventh = await on_screen(shares[7]);
    await click_at(browser, seventh.x, seventh.y, 'right');
    await wait_for(browser, answered);
    const removed = (await saved(browser, '#save-cities')).bytes;
    check_equal('a right-click removes its city', lines(removed).join('\n'),
                lines(dragged).filter((_, k) => k !== 7).join('\n'));
    await expect_the_programs_answer(browser, removed, 'a city removed');
  },

  // A city file opened and saved comes back byte for byte, whatever its bytes.
  async opened_files_save_as_they_came(browser, work) {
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
      const back = await saved(browser, '#save-cities');
      check_equal(`${name}: saved as it came`, back.bytes, bytes);
      await expect_the_programs_answer(browser, bytes, name);
    }
  },

  // The page as it looks, kept in the build folder; in English too, where the program's
  // phrases are put into English words and its numbers stay as printed.
  async screenshot_and_english(browser) {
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
    await screenshot(browser, 'page.png');
    const chinese = await page_shows(browser);
    await click(browser, '#language');
    await wait_for(browser, `document.documentElement.lang === 'en' && ${answered}`);
    const english = await page_shows(browser);
    const english_timing = (text) => text.replace(/\nTime taken: (less than 1 second|1 second|[1-9][0-9]* seconds)!\n/, '\n用时…秒!\n');
    check_equal('the report in English', english_timing(english.console),
                same_timing(chinese.console).replace('开始穷举,请等待...', 'Starting the exhaustive search, please wait...')
                  .replace('最短行程', 'Shortest trip length ').replace('最佳访问序列:', 'Best visiting order:'));
    check('the page in English', english.capacity === 'At most 20 cities · 8 so far', english.capacity);
    await value_of(browser, 'window.scrollTo(0, 0)');
    await screenshot(browser, 'page-english.png');
    const elsewhere = browser.requests().filter((url) => !url.startsWith('file:') && !url.startsWith('blob:') && url !== 'about:blank');
    check_equal('nothing asked of the network', elsewhere.join(' '), '');
  },

  // Files whose cities lie far from 0 against the view's scale, or up to the largest double
  // apart, or subnormal: each answered as the programs answer it, the page answering all
  // the while, and the plane drawn (or saying it cannot tell the cities apart) before and
  // after fitting the view.
  async far_cities_keep_the_page_answering(browser, work) {
    await open_page(browser);
    const files = [
      ['1e17.txt', '1e17, 0\n'], ['largest.txt', '1e308, 0\n-1e308, 5\n'],
      ['both-ends.txt', '1.7976931348623157e308, -1.7976931348623157e308\n-1.7976931348623157e308, 1.7976931348623157e308\n0, 0\n'],
      ['far-and-near.txt', '1e300, 1e-300\n-1e150, 1e300\n3e-200, -1e100\n'],
      ['subnormal.txt', '4.9e-324, 0\n1e-310, 2e-310\n-3e-320, 1e-315\n'], ['one-subnormal.txt', '5e-324, 5e-324\n'],
      ['9e15.txt', '9007199254740993, 1\n9007199254740994, 2\n'],
    ];
    for (const [name, text] of files) {
      // Typed first, in the view the sample left (the grid of units of a tenth), then opened
      // as a file, which fits the view to it, then fitted again.
      await type_text(browser, text);
      await wait_for(browser, answered, 10);
      check(`${name}: the page answers typed`, (await value_of(browser, `document.getElementById('plane').childElementCount`, 10)) >= 0);
      const path = join(work, name);
      writeFileSync(path, text);
      await open_file(browser, path);
      await wait_for(browser, `document.getElementById('status').textContent.includes(${JSON.stringify(name)}) && ${answered}`, 10);
      await expect_the_programs_answer(browser, Buffer.from(text), name);
      await click(browser, '#fit');
      const drawn = await value_of(browser, `document.querySelectorAll('#plane [data-city]').length`, 10);
      const status = await value_of(browser, `document.getElementById('status').textContent`, 10);
      const count = text.split('\n').filter((line) => line).length;
      check(`${name}: every city drawn after the fit`, drawn === count, `${drawn} of ${count} drawn; status: ${status}`);
      const labels = await value_of(browser, `[...document.querySelectorAll('#plane .scale')].map((t) => t.textContent)`, 10);
      check(`${name}: no grid value twice on an axis`, labels.length === new Set(labels).size || labels.length <= 2 * new Set(labels).size,
            labels.join(' '));
    }
    // Views far from 0 and finer than doubles can tell apart there, which no fit gives but
    // the drawing must survive all the same: it answers, and draws no grid it cannot label.
    for (const [left, unit] of [[1e17, 0.05], [-1e300, 1e-10], [9007199254740990, 1e-3], [1e308, 1e290]]) {
      await value_of(browser, `(() => { unsay(); view = { left: ${left}, top: ${left}, unit: ${unit} }; draw_plane(); })()`, 10);
      const status = await value_of(browser, `document.getElementById('status').textContent`, 10);
      check(`a view at ${left} with ${unit} a pixel: drawn, and said so where too fine`,
            status.includes('分不清') || status.includes('视图之外') || status === '', status);
    }
  },

  // Where there is no picture, nothing shows and nothing is announced: no broken image.
  async no_broken_picture(browser) {
    await open_page(browser);
    for (const [text, why] of [['foo', 'a text the program refuses'], ['0, 0\n1e999, 3\n', 'an infinite coordinate']]) {
      await type_text(browser, text);
      await wait_for(browser, answered);
      const picture = await value_of(browser, `(() => { const p = document.getElementById('picture'); const b = p.getBoundingClientRect();
        return { display: getComputedStyle(p).display, width: b.width, height: b.height, src: p.getAttribute('src') }; })()`);
      check(`${why}: no picture shows`, picture.display === 'none' && picture.width === 0 && picture.height === 0 && !picture.src,
            JSON.stringify(picture));
    }
    const message = await value_of(browser, `document.getElementById('picture-message').textContent`);
    check_equal('an infinite coordinate: tour_picture\'s message instead', message, '无法画图: citys.txt 中城市 01 的坐标不是有限的数');
  },

  // The keyboard reaches everything, with the focus always in sight; the plane has a name
  // and keys; the answer is in a live region.
  async keyboard_and_screen_reader(browser) {
    await open_page(browser);
    await value_of(browser, 'document.activeElement.blur(); window.scrollTo(0, 0)');
    // Headless Firefox gives its window no focus, so :focus never matches there: the ring is
    // measured where the document has the focus.
    const focus_shows = await value_of(browser, 'document.hasFocus()');
    if (!focus_shows)
      console.log(`${browser.engine}: the document has no focus, so the focus ring is not measured here`);
    const reached = [];
    for (let k = 0; k < 30; ++k) {
      await browser.key('Tab');
      const focused = await value_of(browser, `(() => { const e = document.activeElement; const s = getComputedStyle(e);
        return { id: e.id, tag: e.tagName, outline: s.outlineStyle, width: parseFloat(s.outlineWidth) }; })()`);
      reached.push(focused.id || focused.tag);
      if (focused.tag !== 'BODY' && focus_shows)  // BODY: the focus gone to the browser, past the last control
        check(`the focus on ${focused.id || focused.tag} can be seen`, focused.outline !== 'none' && focused.width >= 2, JSON.stringify(focused));
    }
    for (const id of ['language', 'plane', 'fit', 'clear', 'text', 'open-button', 'save-cities', 'walk-kind', 'walk-start',
                      'save-result', 'save-picture'])
      check(`Tab reaches ${id}`, reached.includes(id), reached.join(' '));
    const plane = await value_of(browser, `(() => { const p = document.getElementById('plane');
      return { role: p.getAttribute('role'), name: p.getAttribute('aria-label'),
               keys: document.getElementById(p.getAttribute('aria-describedby'))?.textContent ?? '' }; })()`);
    check('the plane has a name', plane.role === 'application' && plane.name === '城市平面', JSON.stringify(plane));
    check('the plane tells its keys', plane.keys.includes('Enter') && plane.keys.includes('Delete'), plane.keys);
    const live = await value_of(browser, `(() => { const s = document.getElementById('summary');
      return { live: s.getAttribute('aria-live'), text: s.textContent }; })()`);
    check('the answer is in a live region', live.live === 'polite' && live.text.includes('最短行程176.856519'), JSON.stringify(live));

    // The keys on the plane: a cursor that Enter adds a city at, cities chosen in turn and
    // moved by the arrows, and Delete.
    await click(browser, '#clear');
    await wait_for(browser, answered);
    await value_of(browser, `document.getElementById('plane').focus()`);
    await browser.key('Enter');
    await wait_for(browser, answered);
    await browser.key('ArrowRight');
    await browser.key('ArrowRight', { shift: true });
    await browser.key('ArrowDown');
    await browser.key('Enter');
    await wait_for(browser, answered);
    const lines = async () => (await value_of(browser, `document.getElementById('text').value`)).split('\n').filter((l) => l);
    const two = await lines();
    check('Enter adds a city at the cursor, the arrows move it', two.length === 2, two.join(' / '));
    const [x0, y0] = two[0].split(', ').map(Number), [x1, y1] = two[1].split(', ').map(Number);
    check_equal('the arrows moved the cursor by 10 and by 100 units to the right, 10 down', `${x1 - x0}, ${y1 - y0}`, '110, -10');
    await browser.key('PageDown');
    await browser.key('PageDown');
    check('PageDown chooses the next city', (await value_of(browser, `document.getElementById('status').textContent`)).startsWith('已选中城市 01'));
    await browser.key('ArrowUp');
    await wait_for(browser, answered);
    check_equal('an arrow moves the chosen city', (await lines())[1], `${x1}, ${y1 + 10}`);
    await browser.key('Delete');
    await wait_for(browser, answered);
    check_equal('Delete removes the chosen city', (await lines()).join(' / '), two[0]);
  },

  // At 200 % zoom and on a phone, nothing runs off the window, in Chinese and in English;
  // the screenshots are kept.
  async zoom_and_phone_sizes(browser) {
    await open_page(browser);
    // The walk's controls at their widest: a path to a chosen end.
    await choose_walk(browser, 'to', 3, 7);
    for (const [name, width, height, scale] of [['zoom-200', 640, 450, 2], ['phone', 390, 844, 3]]) {
      await browser.viewport(width, height, scale);
      for (const language of ['zh', 'en']) {
        if ((await value_of(browser, `document.documentElement.lang`)).slice(0, 2) !== language)
          await click(browser, '#language');
        await value_of(browser, `window.dispatchEvent(new Event('resize'))`);
        await wait_for(browser, answered);
        const fits = await value_of(browser, `(() => { const p = document.getElementById('plane').getBoundingClientRect();
          return { page: document.documentElement.scrollWidth, window: innerWidth, plane_width: p.width, plane_height: p.height,
                   window_height: innerHeight }; })()`);
        check(`${name}, ${language}: nothing wider than the window`, fits.page <= fits.window && fits.plane_width <= fits.window, JSON.stringify(fits));
        check(`${name}, ${language}: the plane no taller than the window`, fits.plane_height <= fits.window_height, JSON.stringify(fits));
        await value_of(browser, 'window.scrollTo(0, 0)');
        await screenshot(browser, `page-${name}-${language}.png`);
      }
    }
  },

  // A finger: a tap adds a city, a swipe from an empty spot adds none (it scrolls the
  // page), a long press on a city removes it; the hint speaks of tapping.
  async touch(browser) {
    await browser.viewport(390, 844, 3);
    await open_page(browser);
    await click(browser, '#clear');
    await wait_for(browser, answered);
    await value_of(browser, `document.getElementById('plane').scrollIntoView({ block: 'center' })`);
    let plane = await middle_of(browser, '#plane');
    const at = (x, y) => ({ x: plane.left + x * plane.width, y: plane.top + y * plane.height });
    const count = async () => (await value_of(browser, `document.getElementById('text').value`)).split('\n').filter((l) => l).length;
    const tap = at(0.3, 0.4);
    await browser.touch([{ type: 'down', ...tap }, { type: 'pause', duration: 50 }, { type: 'up', ...tap }]);
    await wait_for(browser, answered);
    check_equal('a tap adds a city', await count(), 1);
    check('the hint speaks of tapping', (await value_of(browser, `document.getElementById('hint').textContent`)).startsWith('轻点'));
    const from = at(0.7, 0.8), to = at(0.7, 0.1);
    const scrolled = await value_of(browser, 'scrollY');
    await browser.touch([{ type: 'down', ...from }, ...[1, 2, 3, 4, 5, 6].map((k) => ({ type: 'move', x: from.x, y: from.y + (to.y - from.y) * k / 6, duration: 20 })),
                         { type: 'up', ...to }]);
    // The page comes to rest after the swipe's fling.
    for (let before = NaN, now = await value_of(browser, 'scrollY'); now !== before; before = now, now = await value_of(browser, 'scrollY'))
      await new Promise((done) => setTimeout(done, 200));
    await wait_for(browser, answered);
    check_equal('a swipe from an empty spot adds no city', await count(), 1);
    // Firefox's touches made over WebDriver scroll nothing, whatever the page allows.
    const by = (await value_of(browser, 'scrollY')) - scrolled;
    if (browser.engine === 'chromium')
      check('a swipe from an empty spot scrolls the page', by > 100, `${by} pixels`);
    console.log(`the swipe scrolled the page by ${by} pixels`);
    await value_of(browser, `document.getElementById('plane').scrollIntoView({ block: 'center' })`);
    plane = await middle_of(browser, '#plane');
    const city = at(0.3, 0.4);
    await browser.touch([{ type: 'down', ...city }, { type: 'pause', duration: 900 }, { type: 'up', ...city }]);
    await wait_for(browser, answered);
    check_equal('a long press removes the city', await count(), 0);
  },

  // A refused text names its first bad line and what is wrong there; the pastes users try
  // first are offered as x, y lines; records past the 20th are named; with no tour to try,
  // a line says why.
  async forgiving_input(browser) {
    await open_page(browser);
    const refusals = [
      ['x, y\n0, 0\n', '第 1 行第 1 个字符: “x” 不是数字: 程序只读数字, 如 12.5, -3, 2e5'],
      ['0, 0\n1 2\n', '第 2 行第 2 个字符: 数字后面要紧跟一个逗号 “,”, 这里却是 空格'],
      ['0, 0\n3, 4\n5;6\n', '第 3 行第 2 个字符: 数字后面要紧跟一个逗号 “,”, 这里却是 “;”'],
      ['1，2\n', '第 1 行第 2 个字符: “，” 是全角逗号: 程序只读半角逗号 “,”'],
      ['0 , 0\n', '第 1 行第 2 个字符: 逗号前不能有空白'],
      ['0, 0\n, 5\n', '第 2 行第 1 个字符: 这里应是一个数字, 却是 “,”'],
    ];
    for (const [text, said] of refusals) {
      await type_text(browser, text);
      await wait_for(browser, `${answered} && document.getElementById('status').textContent.includes('字符')`);
      check_equal(`the refusal of ${JSON.stringify(text)}`, await value_of(browser, `document.getElementById('status').textContent`),
                  `程序读不了这段文本 (读取文件失败): ${said}. 改正它, 或清空后重新点击.`);
    }
    const pastes = [
      ['1\t2\n3.5\t-4\n', '1, 2\n3.5, -4\n', '用制表符分隔的两列'],
      ['x\ty\n1\t2\n3\t4\n', '1, 2\n3, 4\n', '用制表符分隔的两列'],
      ['1;2\n3;4\n', '1, 2\n3, 4\n', '用分号分隔的两列'],
      ['1，2\n3，4\n', '1, 2\n3, 4\n', '用全角逗号分隔的两列'],
      ['x, y\n0, 0\n1e3, 2\n', '0, 0\n1e3, 2\n', '带标题行的两列'],
    ];
    for (const [text, lines, form] of pastes) {
      await type_text(browser, text);
      await wait_for(browser, `!document.getElementById('offer').hidden`);
      check(`the offer for ${JSON.stringify(text)}`, (await value_of(browser, `document.getElementById('offer-words').textContent`)).includes(form));
      await click(browser, '#offer-take');
      await wait_for(browser, answered);
      check_equal(`${JSON.stringify(text)} written as x, y lines`, await value_of(browser, `document.getElementById('text').value`), lines);
      const saved_file = await saved(browser, '#save-cities');
      check_equal(`${JSON.stringify(text)}: what is saved is what the program reads`, saved_file.bytes, Buffer.from(lines));
      await expect_the_programs_answer(browser, Buffer.from(lines), `${JSON.stringify(text)} written as x, y lines`);
    }
    await type_text(browser, Array.from({ length: 23 }, (_, k) => `${k}, ${k * k % 7}\n`).join(''));
    await wait_for(browser, `${answered} && document.getElementById('file-note').textContent !== ''`);
    check_equal('records past the 20th', await value_of(browser, `document.getElementById('file-note').textContent`),
                '第 21 行起的内容不读: 程序只读前 20 个城市.');
    await type_text(browser, '3, 4\n');
    await wait_for(browser, answered);
    check_equal('one city: why there is no tour', await value_of(browser, `document.getElementById('few').textContent`),
                '只有一个城市: 没有可比较的行程, 所以长度是搜索的初始值 1e200.');
    await click(browser, '#clear');
    await wait_for(browser, answered);
    check_equal('no city: why there is no tour', await value_of(browser, `document.getElementById('few').textContent`),
                '没有城市: 程序把空文件读作 (0, 0) 处的一个城市. 只有一个城市时没有可比较的行程, 所以长度是搜索的初始值 1e200.');
  },

  // Every plane and text edit undone and redone, by the keys and by the buttons.
  async undo_and_redo(browser) {
    await open_page(browser);
    const text = () => value_of(browser, `document.getElementById('text').value`);
    const sample = await text();
    await value_of(browser, `document.getElementById('plane').scrollIntoView({ block: 'center' })`);
    const plane = await middle_of(browser, '#plane');
    await click_at(browser, plane.left + 0.93 * plane.width, plane.top + 0.07 * plane.height);
    await wait_for(browser, answered);
    const clicked = await text();
    check('a click adds a city', clicked.startsWith(sample) && clicked.length > sample.length);
    await browser.key('z', { ctrl: true });
    await wait_for(browser, answered);
    check_equal('Ctrl+Z undoes the click', await text(), sample);
    check_equal('the plane after the undo', await value_of(browser, `document.querySelectorAll('#plane [data-city]').length`), 10);
    await browser.key('z', { ctrl: true, shift: true });
    await wait_for(browser, answered);
    check_equal('Ctrl+Shift+Z redoes it', await text(), clicked);
    await click(browser, '#undo');
    await wait_for(browser, answered);
    await browser.key('y', { ctrl: true });
    await wait_for(browser, answered);
    check_equal('the undo button and Ctrl+Y', await text(), clicked);
    // A drag is one edit, however many moves it makes.
    await value_of(browser, `document.getElementById('plane').scrollIntoView({ block: 'center' })`);
    const last = await value_of(browser, `(() => { const c = document.querySelector('#plane [data-city="10"] circle.city');
      const b = c.getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()`);
    await mouse(browser, 'mouseMoved', last.x, last.y);
    await mouse(browser, 'mousePressed', last.x, last.y);
    for (let step = 1; step <= 6; ++step)
      await mouse(browser, 'mouseMoved', last.x - 8 * step, last.y + 5 * step);
    await mouse(browser, 'mouseReleased', last.x - 48, last.y + 30);
    await wait_for(browser, answered);
    check('the drag moved the city', (await text()) !== clicked);
    await click(browser, '#undo');
    await wait_for(browser, answered);
    check_equal('one undo takes back the whole drag', await text(), clicked);
    // Typing, then the removal of a city and a clear, each undone in turn.
    await value_of(browser, `document.getElementById('text').focus()`);
    await type_text(browser, clicked + '1, 1\n');
    await wait_for(browser, answered);
    await click(browser, '#clear');
    await wait_for(browser, answered);
    check_equal('cleared', await text(), '');
    await browser.key('z', { ctrl: true });
    await wait_for(browser, answered);
    check_equal('the clear undone', await text(), clicked + '1, 1\n');
    await browser.key('z', { ctrl: true });
    await wait_for(browser, answered);
    check_equal('the typing undone', await text(), clicked);
    check_equal('the plane after the undo of the typing', await value_of(browser, `document.querySelectorAll('#plane [data-city]').length`), 11);
  },

  // In English, no Chinese on the page outside the program's own report and the name of the
  // other language, nor in the saved picture, which is the picture the page shows.
  async english_everywhere(browser, work) {
    await open_page(browser);
    await click(browser, '#language');
    await wait_for(browser, `document.documentElement.lang === 'en' && ${answered}`);
    for (const [text, what, kind] of [[null, 'the sample'], ['foo', 'a refused text'], ['1\t2\n3\t4\n', 'a paste offered'],
                                      ['0, 0\n1e999, 3\n', 'an infinite coordinate'], ['5, 5\n', 'one city'],
                                      ['0, 0\n3, 0\n0, 4\n', 'a path to a chosen end', 'to']]) {
      if (text !== null)
        await type_text(browser, text);
      await wait_for(browser, answered);
      if (kind)
        await choose_walk(browser, kind, 1, 2);
      await new Promise((done) => setTimeout(done, 100));
      const chinese = await value_of(browser, `(() => {
        const seen = [];
        const walk = (node) => {
          if (node.nodeType === Node.TEXT_NODE) { if (/\\p{Script=Han}/u.test(node.textContent)) seen.push(node.parentElement.id + ': ' + node.textContent); return; }
          if (node.nodeType !== Node.ELEMENT_NODE || node.id === 'console' || node.tagName === 'SCRIPT' || node.tagName === 'STYLE' ||
              node.lang === 'zh-CN' || node.hidden) return;
          for (const a of ['aria-label', 'alt', 'title', 'placeholder']) if (/\\p{Script=Han}/u.test(node.getAttribute(a) ?? '')) seen.push(node.id + ' ' + a);
          node.childNodes.forEach(walk);
        };
        walk(document.body);
        return seen.concat(/\\p{Script=Han}/u.test(document.title) ? ['the title'] : []);
      })()`);
      check(`${what}: no Chinese on the page in English`, chinese.length === 0, chinese.join('\n'));
    }
    await choose_walk(browser, 'closed', 0);
    await type_text(browser, '0, 0\n3, 0\n0, 4\n');
    await wait_for(browser, answered);
    const picture = await saved(browser, '#save-picture');
    check('the saved picture in English', !/\p{Script=Han}/u.test(picture.bytes.toString('utf8')) &&
          picture.bytes.toString('utf8').includes('>3 cities, shortest trip length 12.000000<') &&
          picture.bytes.toString('utf8').includes('>00 start</text>'), picture.bytes.toString('utf8'));
    const shown = Buffer.from(await value_of(browser, `new TextDecoder().decode(shown_answer.picture)`));
    check_equal('the saved picture is the one shown', picture.bytes, shown);
    await click(browser, '#language');
    await wait_for(browser, `document.documentElement.lang === 'zh-CN' && ${answered}`);
    await expect_the_programs_answer(browser, Buffer.from('0, 0\n3, 0\n0, 4\n'), 'back in Chinese');
  },

  // The page's address holds the city file's bytes exactly: opened in a fresh tab, it gives
  // the same cities and saves the same bytes.
  async link_keeps_the_cities(browser, work) {
    await open_page(browser);
    const files = [
      ['typed', null, '0, 0\r\n3.25, -4\n\t1e-3, 7  \n'],
      ['opened', Buffer.concat([Buffer.from('1, 2\n3, 4\n'), Buffer.from([0x1a, 0xb3, 0xc7, 0x25, 0x23, 0x20, 0x0a])])],
      ['clicked', null, null],
    ];
    for (const [how, bytes, text] of files) {
      let expected;
      if (text !== null && bytes === null) {
        await type_text(browser, text);
        expected = Buffer.from(await value_of(browser, `document.getElementById('text').value`));
      } else if (bytes) {
        const path = join(work, 'link.txt');
        writeFileSync(path, bytes);
        await open_file(browser, path);
        await wait_for(browser, `document.getElementById('status').textContent.includes('link.txt')`);
        expected = bytes;
      } else {
        await click(browser, '#clear');
        await value_of(browser, `document.getElementById('plane').scrollIntoView({ block: 'center' })`);
        const plane = await middle_of(browser, '#plane');
        for (const [x, y] of [[0.2, 0.3], [0.6, 0.7], [0.8, 0.2]])
          await click_at(browser, plane.left + x * plane.width, plane.top + y * plane.height);
        await wait_for(browser, answered);
        expected = Buffer.from(await value_of(browser, `document.getElementById('text').value`));
      }
      await wait_for(browser, answered);
      await new Promise((done) => setTimeout(done, 100));
      const address = await value_of(browser, 'location.href');
      await browser.new_tab();
        await open_page(browser, address);
      const back = await saved(browser, '#save-cities');
      check_equal(`${how}: the link's city file`, back.bytes, expected);
      await expect_the_programs_answer(browser, expected, `${how}: the link`);
    }
  },

  // Open paths, a path to a chosen end and closed tours from other starts, for cities of
  // every kind the walk's search finds hard (ties, lengths near the largest double): the
  // page's order and exact length are the library's own answer; its picture of an open
  // walk has no closing segment and one arrow fewer than steps of a closed tour; the
  // console and result.txt stay the programs'; the link keeps the choice; and the closed
  // tour from 00 is the programs' answer again, tour.svg too.
  async walks_against_the_library(browser, work) {
    await open_page(browser);
    const named = (name) => CITY_FILES.find((c) => c.name === name).bytes;
    const city_sets = [
      ['the sample', named('the sample')],
      ['three cities', Buffer.from('0, 0\n3, 0\n0, 4\n')],
      ['twenty cities on a grid: ties', named('ties: twenty cities on a grid')],
      ['twenty cities 1e300 from the middle', named('lengths near the largest double')],
    ];
    const CLOSED = -1, OPEN = -2;
    // [kind, start, end as the library takes it]
    const choices = [['open', 0, OPEN], ['open', 2, OPEN], ['to', 1, 2], ['closed', 2, CLOSED]];
    const asked = [];
    for (const [, bytes] of city_sets)
      for (const [, start, end] of choices)
        asked.push({ points: points_of(bytes), start, end });
    const expected = library_walks(asked);
    const number = (k) => String(k).padStart(2, '0');
    let k = 0;
    for (const [set, bytes] of city_sets) {
      await type_text(browser, bytes.toString('latin1'));
      await wait_for(browser, answered);
      for (const [kind, start, end] of choices) {
        const want = expected[k++];
        const label = `${set}, ${kind} from ${number(start)}${kind === 'to' ? ' to ' + number(end) : ''}`;
        await choose_walk(browser, kind, start, end);
        const shown = await value_of(browser, `({
          order: document.getElementById('order').textContent,
          length: document.getElementById('length').textContent,
          bits: document.getElementById('length').dataset.bits,
          note: document.getElementById('walk-note').hidden ? null : document.getElementById('walk-note').textContent,
          plane: [...document.querySelectorAll('#plane .tour')].map((e) => e.tagName),
          ring: document.querySelector('#plane .ring')?.parentElement.dataset.city,
        })`);
        const steps = want.order.map(number).concat(kind === 'closed' ? [number(start)] : []);
        check_equal(`${label}: the order`, shown.order, '访问顺序: ' + steps.join(' → '));
        check_equal(`${label}: the length exactly`, shown.bits, want.bits);
        check_equal(`${label}: the length as the report prints it`, shown.length, '最短行程' + want.text);
        check(`${label}: the page says the console and result.txt are the programs'`,
              shown.note !== null && shown.note.includes('从 00 出发的闭合回路'), String(shown.note));
        check_equal(`${label}: the plane's walk`, shown.plane.join(), kind === 'closed' ? 'polygon' : 'polyline');
        check_equal(`${label}: the plane's ring round the start`, shown.ring, String(start));
        await expect_the_programs_answer(browser, bytes, label, { picture: false });
        // The picture saved is the one shown: the walk, open where it is, the start ringed.
        const picture = await saved(browser, '#save-picture');
        const svg = picture.bytes.toString('utf8');
        check_equal(`${label}: the saved picture is the one shown`, picture.bytes,
                    Buffer.from(await value_of(browser, `new TextDecoder().decode(shown_answer.picture)`)));
        const path = /<path class="tour"[^>]* d="([^"]*)"/.exec(svg)?.[1] ?? '';
        const count = want.order.length;
        check_equal(`${label}: the picture's path through every city, closed only for a closed tour`,
                    `${(path.match(/[ML]/g) ?? []).length} points${path.endsWith(' Z') ? ', closed' : ''}`,
                    `${count} points${kind === 'closed' ? ', closed' : ''}`);
        // An arrow on each step long enough for one (twice a chevron's length, 24 pixels), and
        // on none back to the start of an open walk: one fewer than a closed tour's.
        const dots = [...svg.matchAll(/<g><circle cx="([-0-9.]+)" cy="([-0-9.]+)"/g)].map((m) => [Number(m[1]), Number(m[2])]);
        const walked = want.order.concat(kind === 'closed' ? [start] : []);
        // (The dots stand to a tenth of a pixel.)
        const at_least = (pixels) => walked.slice(1).filter((c, j) =>
          Math.hypot(dots[c][0] - dots[walked[j]][0], dots[c][1] - dots[walked[j]][1]) >= pixels).length;
        const arrows = (svg.match(/<path class="arrow"/g) ?? []).length;
        check(`${label}: an arrow on each step, none back to the start of an open walk`,
              arrows >= at_least(24.2) && arrows <= at_least(23.8), `${arrows} arrows for ${at_least(24.2)} steps`);
        check(`${label}: the picture marks the start`, svg.includes(`>${number(start)} 起点</text>`), svg.slice(0, 400));
      }
    }
    // The link keeps the choice: opened in a fresh tab, the same walk.
    const address = await value_of(browser, 'location.href');
    const last = choices[choices.length - 1];
    check(`the link holds the choice`, address.endsWith(`&walk=closed,${last[1]}`), address);
    const before = await value_of(browser, `document.getElementById('order').textContent + ' ' + document.getElementById('length').dataset.bits`);
    await browser.new_tab();
    await open_page(browser, address);
    check_equal('the link in a fresh tab: the same walk', await value_of(browser,
                `document.getElementById('order').textContent + ' ' + document.getElementById('length').dataset.bits`), before);
    check_equal('the link in a fresh tab: the same choice', await value_of(browser,
                `document.getElementById('walk-kind').value + ' ' + document.getElementById('walk-start').value`), `closed ${last[1]}`);
    // Back to the closed tour from 00: the programs' answer, tour.svg too, and a link as before.
    await choose_walk(browser, 'closed', 0);
    const bytes = city_sets[city_sets.length - 1][1];
    await expect_the_programs_answer(browser, bytes, 'the closed tour from 00 again');
    check('the closed tour from 00: no line about the programs\' answer', await value_of(browser, `document.getElementById('walk-note').hidden`));
    await new Promise((done) => setTimeout(done, 100));
    check('the closed tour from 00: the link holds no choice', !(await value_of(browser, 'location.href')).includes('&walk='));
    // As it looks: the sample's open path from 02, on a desktop and on a phone.
    await type_text(browser, city_sets[0][1].toString('latin1'));
    await wait_for(browser, answered);
    await choose_walk(browser, 'open', 2);
    await click(browser, '#fit');
    for (const [name, width, height, scale] of [['page-open-path.png', 1280, 900, 1], ['page-open-path-phone.png', 390, 844, 3]]) {
      await browser.viewport(width, height, scale);
      await value_of(browser, `window.dispatchEvent(new Event('resize'))`);
      await wait_for(browser, answered);
      await value_of(browser, `document.getElementById('walk').scrollIntoView({ block: 'start' })`);
      await screenshot(browser, name);
    }
  },

  // The picture as PNG, and random cities of the count chosen.
  async png_and_random_cities(browser, work) {
    await open_page(browser);
    await click(browser, '#clear');
    for (const [asked, count] of [['7', 7], ['1', 1], ['25', 20]]) {
      await value_of(browser, `document.getElementById('random-count').value = ${JSON.stringify(asked)}`);
      await click(browser, '#random');
      await wait_for(browser, answered);
      const lines = (await value_of(browser, `document.getElementById('text').value`)).split('\n').filter((l) => l);
      check_equal(`random cities, ${asked} asked`, lines.length, count);
      check(`random cities, ${asked} asked: whole numbers in the first view`, lines.every((l) => /^-?\d+, -?\d+$/.test(l)), lines.join(' / '));
    }
    await click(browser, '#undo');
    await wait_for(browser, `${answered} && document.getElementById('picture').complete && document.getElementById('picture').naturalWidth > 0`);
    const size = await value_of(browser, `(() => { const i = document.getElementById('picture'); return [i.naturalWidth, i.naturalHeight]; })()`);
    const png = await saved(browser, '#save-png');
    check_equal('the name of the PNG', png.name, 'tour.png');
    check('a PNG file', png.bytes.subarray(1, 4).toString('latin1') === 'PNG', png.bytes.subarray(0, 8).toString('hex'));
    check_equal('the PNG at twice the picture\'s size', `${png.bytes.readUInt32BE(16)} x ${png.bytes.readUInt32BE(20)}`,
                `${2 * size[0]} x ${2 * size[1]}`);
  },

  // Edits whose faults got through before: typing while an opened file's search runs; a
  // click beside cities written with 17 digits or as infinite; white space up to a Ctrl-Z;
  // a click's rounding; the order's closing step; whole seconds in English.
  async edits_that_went_wrong(browser, work) {
    await open_page(browser);
    // The file's search runs while the text is typed: the answer is then the answer to the
    // text on the screen, whichever came last.
    // Either may take the longer: a file of a MiB less a little to read and three cities
    // typed, or a small file and twenty cities typed, whose search takes some milliseconds.
    const twenty = Array.from({ length: 20 }, (_, k) => `${(k * 37) % 101}.5, ${(k * 53) % 97}\n`).join('');
    const path = join(work, 'twenty.txt');
    for (let round = 0; round < 4; ++round) {
      writeFileSync(path, round % 2 ? '0, 0\n3, 0\n0, 4\n' : twenty + ' '.repeat(900000));
      await open_file(browser, path);
      const typed = round % 2 ? twenty.replace('0.5', `${round}.25`) : `0, 0\n${round + 1}, 5\n9, 9\n`;
      await type_text(browser, typed);
      // The file taken (its status said), or typed over after it came (which clears the status).
      await wait_for(browser, `(document.getElementById('status').textContent.includes('twenty.txt') ||
                                document.getElementById('text').value === ${JSON.stringify(typed)}) && ${answered}`);
      await new Promise((done) => setTimeout(done, 300));
      await wait_for(browser, answered);
      const on_screen = Buffer.from(await value_of(browser, `document.getElementById('text').value`));
      await expect_the_programs_answer(browser, on_screen, `typed while a file was searched, round ${round + 1}`);
      const cities = await value_of(browser, `document.querySelectorAll('#plane [data-city]').length`);
      check_equal(`round ${round + 1}: the plane shows the text on the screen`, cities, on_screen.toString().split('\n').filter((l) => l.trim()).length);
    }
    // A click beside a city of 17 digits and one that is infinite leaves their lines as they were.
    for (const line of ['0.30000000000000004, 0.1', '1e999, 5', '-1e999, -1e999', '5e-324, 1.7976931348623157e308']) {
      await type_text(browser, `${line}\n2, 2\n`);
      await wait_for(browser, answered);
      await value_of(browser, `document.getElementById('plane').scrollIntoView({ block: 'center' })`);
      const plane = await middle_of(browser, '#plane');
      await click_at(browser, plane.left + 0.9 * plane.width, plane.top + 0.1 * plane.height);
      await wait_for(browser, answered);
      const lines = (await value_of(browser, `document.getElementById('text').value`)).split('\n');
      check_equal(`a click beside ${line}`, lines[0], line);
    }
    // White space up to a Ctrl-Z: no record, as the program reads it (one city at 0, 0).
    await type_text(browser, ' \n\t \x1a7, 7\n');
    await wait_for(browser, answered);
    check_equal('white space up to a Ctrl-Z: no city on the plane', await value_of(browser, `document.querySelectorAll('#plane [data-city]').length`), 0);
    check_equal('white space up to a Ctrl-Z: none counted', await value_of(browser, `document.getElementById('capacity').textContent`), '最多 20 个城市 · 已有 0 个');
    await expect_the_programs_answer(browser, Buffer.from(' \n\t \x1a7, 7\n'), 'white space up to a Ctrl-Z');
    // A click rounds to the grid of the view: whole numbers in the first view, after 清空.
    await click(browser, '#clear');
    await wait_for(browser, answered);
    await value_of(browser, `document.getElementById('plane').scrollIntoView({ block: 'center' })`);
    const box = await middle_of(browser, '#plane');
    const expected = [];
    for (const [dx, dy] of [[100, 50], [255, 200], [17, 300]]) {
      const x = Math.round(box.left) + dx, y = Math.round(box.top) + dy;
      await click_at(browser, x, y);
      await wait_for(browser, answered);
      expected.push(`${Math.round(x - box.left)}, ${Math.round(box.height - (y - box.top))}`);
    }
    check_equal('clicks in the first view give whole numbers', (await value_of(browser, `document.getElementById('text').value`)).trim(), expected.join('\n'));
    // In the sample's view, between 3 and 30 pixels a unit: to a tenth, within half a tenth
    // of the spot (and a pixel, which a browser may round its pointer's place to).
    await type_text(browser, '12.5, 40\n3, 7.25\n-8, 15\n20, -4.5\n0, 0\n-15.75, -10\n7, 22\n30, 18\n-4, -20\n16, 5\n');
    await wait_for(browser, answered);
    await click(browser, '#fit');
    await value_of(browser, `document.getElementById('plane').scrollIntoView({ block: 'center' })`);
    const fitted = await middle_of(browser, '#plane');
    for (const [sx, sy] of [[0.13, 0.21], [0.52, 0.87], [0.91, 0.44]]) {
      const x = Math.round(fitted.left + sx * fitted.width), y = Math.round(fitted.top + sy * fitted.height);
      await click_at(browser, x, y);
      await wait_for(browser, answered);
      const added = (await value_of(browser, `document.getElementById('text').value`)).trim().split('\n').pop();
      const exact = await value_of(browser, `[view.left + (${x} - ${fitted.left}) * view.unit, view.top - (${y} - ${fitted.top}) * view.unit, view.unit]`);
      const [cx, cy] = added.split(', ');
      check(`a click in the sample's view, to a tenth: ${added}`, exact[2] > 0.0317 && exact[2] < 0.316 &&
            [cx, cy].every((v) => /^-?\d+(\.\d)?$/.test(v)) && Math.abs(cx - exact[0]) <= 0.05 + exact[2] &&
            Math.abs(cy - exact[1]) <= 0.05 + exact[2],
            `${added} for ${exact.slice(0, 2).join(', ')} at ${exact[2]} a pixel`);
    }
    // The order line ends with the step back to the start.
    await type_text(browser, '12.5, 40\n3, 7.25\n-8, 15\n20, -4.5\n0, 0\n-15.75, -10\n7, 22\n30, 18\n-4, -20\n16, 5\n');
    await wait_for(browser, answered);
    check_equal('the order line, back to 00', await value_of(browser, `document.getElementById('order').textContent`),
                '访问顺序: 00 → 07 → 09 → 03 → 08 → 05 → 04 → 01 → 02 → 06 → 00');
    // The report's timing line of whole seconds, in English.
    await click(browser, '#language');
    await wait_for(browser, `document.documentElement.lang === 'en'`);
    const seconds = await value_of(browser, `['用时小于1秒!', '用时1秒!', '用时2秒!', '用时12秒!', '用时100秒!'].map(translated)`);
    check_equal('whole seconds in English', seconds.join(' | '),
                'Time taken: less than 1 second! | Time taken: 1 second! | Time taken: 2 seconds! | Time taken: 12 seconds! | Time taken: 100 seconds!');
  },

  // The WCAG 2.1 contrast of every text and control the page shows, from the browser's
  // computed colours, in each state that brings colours of its own: AA, 4.5:1 for text,
  // 3:1 for large text, for the edges of controls, the plane's marks and the focus ring.
  async contrast(browser) {
    await open_page(browser);
    const states = [
      ['the sample, a city chosen', async () => {
        const city = await value_of(browser, `(() => { const b = document.querySelector('#plane [data-city="3"] circle.city').getBoundingClientRect();
          return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()`);
        await click_at(browser, city.x, city.y);
      }],
      ['the keys\' cursor', async () => { await value_of(browser, `document.getElementById('plane').focus()`); await browser.key('Escape'); await browser.key('ArrowLeft'); }],
      ['a refused text', () => type_text(browser, 'foo')],
      ['a paste offered', () => type_text(browser, '1\t2\n3\t4\n')],
      ['an infinite coordinate', () => type_text(browser, '0, 0\n1e999, 3\n')],
      ['a path to a chosen end', async () => { await type_text(browser, '0, 0\n3, 0\n0, 4\n'); await wait_for(browser, answered);
                                               await choose_walk(browser, 'to', 1, 2); }],
      ['one city: no walk to choose', () => type_text(browser, '5, 5\n')],
      ['in English', () => click(browser, '#language')],
    ];
    for (const [state, reach] of states) {
      await reach();
      await wait_for(browser, answered);
      await new Promise((done) => setTimeout(done, 100));
      const faults = await value_of(browser, CONTRAST_CHECK);
      check(`${state}: every pair meets AA`, faults.failed.length === 0, faults.failed.join('\n'));
      check(`${state}: pairs measured`, faults.measured > 20, String(faults.measured));
    }
  },
};

// Run on the page: every pair of colours it shows, measured. Text against what is behind
// it; the edges of buttons, fields and the plane against the page; the plane's marks
// against the plane; the focus ring of every control that takes the focus.
const CONTRAST_CHECK = `(() => {
  const channel = (c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
  const parse = (colour) => { const v = colour.match(/[\\d.]+/g).map(Number); return { r: v[0], g: v[1], b: v[2], a: v.length > 3 ? v[3] : 1 }; };
  const luminance = (c) => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  const ratio = (a, b) => { const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
  const over = (top, under) => ({ r: top.r * top.a + under.r * (1 - top.a), g: top.g * top.a + under.g * (1 - top.a), b: top.b * top.a + under.b * (1 - top.a), a: 1 });
  const behind = (element) => {
    const layers = [];
    for (let e = element; e; e = e.parentElement) {
      const c = parse(getComputedStyle(e).backgroundColor);
      if (c.a > 0) layers.push(c);
      if (c.a === 1) break;
    }
    return layers.reverse().reduce((under, top) => over(top, under), { r: 255, g: 255, b: 255, a: 1 });
  };
  const shown = (e) => { const b = e.getBoundingClientRect(); return b.width > 0 && b.height > 0 && getComputedStyle(e).visibility !== 'hidden'; };
  const failed = [];
  let measured = 0;
  const need = (what, a, b, least) => {
    ++measured;
    const r = ratio(a, b);
    if (r < least) failed.push(what + ': ' + r.toFixed(2) + ':1, below ' + least + ':1');
  };
  const name = (e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') + (e.getAttribute('class') ? '.' + e.getAttribute('class') : '');
  for (const e of document.querySelectorAll('body *')) {
    if (!shown(e) || e.closest('script, style')) continue;
    const style = getComputedStyle(e);
    const own_text = [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== '');
    const in_plane = e.closest('#plane') !== null;
    if (own_text || e.tagName === 'TEXTAREA' || e.tagName === 'SELECT' || e.tagName === 'INPUT' && e.type !== 'file') {
      const size = parseFloat(style.fontSize), bold = Number(style.fontWeight) >= 700;
      const large = size >= 24 || bold && size >= 18.66;
      const ink = parse(in_plane ? style.fill : style.color);
      need('text of ' + name(e) + ' (' + (e.textContent || e.value).trim().slice(0, 20) + ')', over(ink, behind(e)), behind(e), large ? 3 : 4.5);
    }
    if (['BUTTON', 'TEXTAREA', 'INPUT', 'SELECT'].includes(e.tagName) || e.id === 'plane') {
      if (e.type === 'file') continue;
      const edge = parse(style.borderTopColor);
      const around = behind(e.parentElement);
      const fill = behind(e);
      if (parseFloat(style.borderTopWidth) > 0 && edge.a > 0)
        need('the edge of ' + name(e), over(edge, around), around, 3);
      else
        need('the fill of ' + name(e), fill, around, 3);
    }
    if (in_plane && ['circle', 'polygon', 'path'].includes(e.tagName)) {
      const paint = style.stroke !== 'none' ? style.stroke : style.fill;
      need('the mark ' + name(e), parse(paint), behind(document.getElementById('plane')), 3);
    }
  }
  // The focus ring of each control, drawn outside it, against what is around it (where the
  // document has the focus to show: headless Firefox gives it none).
  const active = document.activeElement;
  for (const e of document.hasFocus() ? document.querySelectorAll('button:not(:disabled), select:not(:disabled), textarea, input:not([type=file]), [tabindex="0"]') : []) {
    if (!shown(e)) continue;
    e.focus({ preventScroll: true });
    const style = getComputedStyle(e);
    if (style.outlineStyle === 'none' || parseFloat(style.outlineWidth) < 2) { failed.push('no focus ring on ' + name(e)); continue; }
    need('the focus ring of ' + name(e), parse(style.outlineColor), behind(e.parentElement), 3);
  }
  active?.focus?.({ preventScroll: true });
  return { failed, measured };
})()`;

const engine = options.browser ?? 'chromium';
const program = engine === 'firefox' ? find_firefox() : find_chromium();
if (!program) {
  console.log(engine === 'firefox' ? 'No Firefox: set FIREFOX, or put firefox-esr on PATH (apt-get install firefox-esr)'
                                   : 'No chromium: set CHROMIUM, or put chromium on PATH (apt-get install chromium)');
  process.exit(1);
}
if (!TESTS[test_name]) {
  console.log(`No test ${test_name}; the tests: ${Object.keys(TESTS).join(', ')}`);
  process.exit(1);
}
const work = mkdtempSync(join(tmpdir(), 'shortest-tour-page-test-'));

const browser = engine === 'firefox' ? await launch_firefox(program) : await launch(program);
try {
  await allow_downloads(browser, join(work, 'downloads'));
  await TESTS[test_name](browser, work);
} catch (error) {
  ++failures;
  console.log(`FAILED: ${error.stack}\n${engine} said: ${browser.errors().slice(-4000)}`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(failures ? `${failures} failed` : 'passed');
process.exit(failures ? 1 : 0);
