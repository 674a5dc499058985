// SPDX-License-Identifier: MIT
// The page's own part: the plane to click cities on, the text of citys.txt, opening and
// saving files, the language; every answer comes from the program in the worker. Text from
// outside (a file, the text area, the program's output) only ever goes in as text
// (textContent, values, attributes), never as markup.
'use strict';

const MAX_CITIES = 20;

// The page's own words. The program's texts come from the program itself, in Chinese as
// the console shows them; in English the phrases of the report are put into words below.
const WORDS = {
  zh: {
    title: '最短行程 · shortest_tour',
    capacity: (n) => `最多 ${MAX_CITIES} 个城市 · 已有 ${n} 个`,
    language: 'English',
    cities: '城市',
    how: '点击平面添加城市 (第一个是起点), 拖动城市移动它, 右键点击城市 (或选中后按 Delete) 删除它.',
    fit: '适合视图',
    remove: '删除所选城市',
    clear: '清空',
    file: 'citys.txt (每行一个城市: x, y)',
    open: '打开 citys.txt…',
    save_cities: '保存 citys.txt',
    answer: '结果',
    save_result: '保存 result.txt',
    save_picture: '保存 tour.svg',
    console: '控制台 (shortest_tour 显示的内容)',
    full: `已有 ${MAX_CITIES} 个城市: 程序最多读取 ${MAX_CITIES} 个, 这次点击没有添加城市.`,
    refused: (name) => `读取文件失败: ${name} — 程序读不了这个文件, 城市保持原样.`,
    opened: (name) => `已打开 ${name}.`,
    unreadable_text: '程序读不了这段文本 (读取文件失败): 改正它, 或清空后重新点击.',
    blank: '还没有城市: 点击平面添加起点. (空的 citys.txt, 程序读作 (0, 0) 处的一个城市.)',
    outside: '有城市在视图之外: 点 “适合视图” 看到全部.',
    not_finite: '有城市的坐标不是有限的数, 平面上画不出来.',
    large: '文件太大, 这里只显示它的开头, 不能在这里编辑; 程序读的是整个文件.',
    order: '访问顺序: ',
    timing: (page, search) => `网页内作答用时 ${page} 毫秒 (其中搜索 ${search} 毫秒).`,
    working: '正在计算…',
    failed: (why) => `无法运行程序: ${why}`,
    picture_alt: 'tour_picture 画的行程图',
  },
  en: {
    title: 'Shortest tour · shortest_tour',
    capacity: (n) => `At most ${MAX_CITIES} cities · ${n} so far`,
    language: '中文',
    cities: 'Cities',
    how: 'Click the plane to add a city (the first is the start), drag a city to move it, right-click a city (or select it and press Delete) to remove it.',
    fit: 'Fit the cities',
    remove: 'Remove the selected city',
    clear: 'Clear',
    file: 'citys.txt (one city a line: x, y)',
    open: 'Open citys.txt…',
    save_cities: 'Save citys.txt',
    answer: 'The answer',
    save_result: 'Save result.txt',
    save_picture: 'Save tour.svg',
    console: 'Console (what shortest_tour shows)',
    full: `${MAX_CITIES} cities already: the program reads at most ${MAX_CITIES}, so this click adds none.`,
    refused: (name) => `Reading the file failed: ${name} — the program cannot read it; the cities stay as they were.`,
    opened: (name) => `Opened ${name}.`,
    unreadable_text: 'The program cannot read this text (reading the file failed): correct it, or clear it and click again.',
    blank: 'No cities yet: click the plane to add the start. (An empty citys.txt, which the program reads as one city at 0, 0.)',
    outside: 'Some cities lie outside the view: press “Fit the cities” to see them all.',
    not_finite: 'A city has a coordinate that is not a finite number; the plane cannot show it.',
    large: 'The file is too large to show whole or to edit here: this is its beginning; the program reads all of it.',
    order: 'Visiting order: ',
    timing: (page, search) => `Answered on the page in ${page} ms (the search ${search} ms).`,
    working: 'Working…',
    failed: (why) => `The program cannot run: ${why}`,
    picture_alt: 'The tour as tour_picture draws it',
  },
};

// The program's phrases in English, as the README puts them; numbers stay as printed.
const PHRASES = [
  [/开始穷举,请等待\.\.\./g, 'Starting the exhaustive search, please wait...'],
  [/用时小于1秒!/g, 'Time taken: less than 1 second!'],
  [/用时1秒!/g, 'Time taken: 1 second!'],
  [/用时(\d+)秒!/g, 'Time taken: $1 seconds!'],
  [/最短行程/g, 'Shortest trip length '],
  [/最佳访问序列:/g, 'Best visiting order:'],
  [/读取文件失败/g, 'Reading the file failed'],
  [/无法画图: citys\.txt 中城市 (\d+) 的坐标不是有限的数/g,
   'Cannot draw: city $1 of citys.txt has a coordinate that is not a finite number'],
];

const gbk = new TextDecoder('gbk');
const utf8 = new TextDecoder('utf-8');
const $ = (id) => document.getElementById(id);

const page = {
  language: 'zh',
  // The city file as the program gets it: a file opened, as it is, or the text typed; a blob
  // either way, which the worker reads a window at a time, so that no file is too large.
  source: new Blob([]),
  // Its first bytes, the most the text area shows; all of it where the file is no longer.
  head: new Uint8Array(0),
  cities: [],          // as the program read them: {x, y}
  blank: true,         // no record at all: the plane shows none (the program reads one at 0, 0)
  readable: true,
  selected: -1,
  answer: null,
  // The view: the plane's left and top edges in city coordinates, and the units a pixel.
  view: { left: 0, top: 460, unit: 1 },
  status: null,        // [word, argument, warning]
};

// ---- The worker and the runs ----

let worker = null;
let asked = 0;        // the number of the latest request
let latest = 0;       // that of the latest request for the page's own city file
let in_flight = false;
// Requests not yet sent while one is under way: of the plain ones only the latest waits, so
// a drag never queues up runs; a file to look at always waits its turn.
let waiting = [];

function start_worker() {
  const script = new Blob([$('worker-script').textContent], { type: 'text/javascript' });
  worker = new Worker(URL.createObjectURL(script));
  const binary = atob($('module').textContent.trim());
  const module = new Uint8Array(binary.length);
  for (let k = 0; k < binary.length; ++k)
    module[k] = binary.charCodeAt(k);
  worker.onmessage = (event) => received(event.data);
  worker.onerror = (event) => say('failed', event.message, true);
  worker.postMessage({ module: module.buffer }, [module.buffer]);
}

const requests = new Map();  // by number: when it was asked, and what is done with its answer

function send(request) {
  in_flight = true;
  worker.postMessage({ id: request.id, cities: request.cities });
}

// Asks the program about a city file: the page's own, or one opened, whose answer goes to
// then, not to the page, until the page takes it.
function ask(source = page.source, then = null) {
  const request = { id: ++asked, cities: source, then, at: performance.now() };
  requests.set(request.id, request);
  if (!then) {
    latest = request.id;
    document.body.dataset.answered = 'behind';
  }
  if (!in_flight)
    send(request);
  else
    waiting = [...waiting.filter((r) => r.then), request];
  setTimeout(() => show_working(request.id), 150);
  return request.id;
}

function received(message) {
  if (message.ready)
    return;
  if (message.failed !== undefined) {
    say('failed', message.failed, true);
    return;
  }
  in_flight = false;
  if (waiting.length)
    send(waiting.shift());
  const request = requests.get(message.id);
  requests.delete(message.id);
  for (const id of requests.keys())
    if (id < message.id && !requests.get(id).then)
      requests.delete(id);
  message.asked_at = request.at;
  if (request.then)
    request.then(message);
  else
    show_answer(message);
}

// ---- The city file ----

const WHITE = /^[ \t\n\v\f\r]*$/;

// Whether the program finds no record at all in a city file: only white space, after a
// byte-order mark, up to a Ctrl-Z, which ends the text. Of a file longer than the text area
// shows, where the program read one city at 0, 0, as it reads a file of white space.
function holds_no_record() {
  if (page.source.size > page.head.length &&
      !(page.cities.length === 1 && page.cities[0].x === 0 && page.cities[0].y === 0))
    return false;
  let text = utf8.decode(page.head);
  if (text.startsWith('\ufeff'))
    text = text.slice(1);
  const end = text.indexOf('\x1a');
  return WHITE.test(end < 0 ? text : text.slice(0, end));
}

// A coordinate as the city file writes it, read back by the program as the same double:
// the shortest decimal that does, and what overflows to infinity for an infinite one.
function coordinate_text(value) {
  if (value === Infinity)
    return '1e999';
  if (value === -Infinity)
    return '-1e999';
  if (Object.is(value, -0))
    return '-0';
  return String(value);
}

function text_of(cities) {
  return cities.map((c) => `${coordinate_text(c.x)}, ${coordinate_text(c.y)}\n`).join('');
}

// The cities changed on the plane: the text is written anew from them.
function set_cities(cities) {
  page.cities = cities;
  page.blank = cities.length === 0;
  page.readable = true;
  const text = text_of(cities);
  show_text(text);
  page.head = new TextEncoder().encode(text);
  page.source = new Blob([page.head]);
  draw_plane();
  ask();
}

function typed() {
  page.head = new TextEncoder().encode($('text').value);
  page.source = new Blob([page.head]);
  page.from_text = true;
  ask();
}

// A file opened: its bytes as they are, for the program's reader to take or refuse. One
// it refuses changes nothing on the page.
function open_file(file) {
  ask(file, async (answer) => {
    if (!answer.read) {
      say('refused', file.name, true);
      return;
    }
    await take_file(file, answer);
    say('opened', file.name);
  });
}

// The text area shows no more than a text area can take: a larger file is read whole by the
// program, shown in part and not edited here.
const SHOWN = 1 << 20;

function show_text(text, whole = true) {
  $('text').value = text;
  $('text').readOnly = !whole;
  page.text_whole = whole;
}

async function take_file(source, answer) {
  page.source = source;
  page.head = new Uint8Array(await source.slice(0, SHOWN).arrayBuffer());
  show_text(utf8.decode(page.head), source.size <= SHOWN);
  page.from_text = true;
  // The page's latest answer now: any older one still on its way is passed over.
  answer.id = latest = ++asked;
  show_answer(answer);
  fit_view();
}

// ---- Saving ----

function save(name, bytes, type) {
  const link = document.createElement('a');
  link.download = name;
  link.href = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type }));
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// ---- Showing the answer ----

function translated(text) {
  if (page.language === 'zh')
    return text;
  return PHRASES.reduce((t, [phrase, words]) => t.replace(phrase, words), text);
}

let picture_url = null;

function show_answer(answer) {
  if (page.answer && answer.id < page.answer.id)
    return;
  page.answer = answer;
  if (answer.id === latest && page.from_text) {
    // The text is what the cities come from: the plane shows what the program read.
    page.readable = answer.read;
    if (answer.read) {
      page.cities = [];
      for (let k = 0; k < answer.cities.length; k += 2)
        page.cities.push({ x: answer.cities[k], y: answer.cities[k + 1] });
      page.blank = holds_no_record();
      if (page.blank)
        page.cities = [];
      if (page.selected >= page.cities.length)
        page.selected = -1;
    }
  }
  if (answer.id === latest)
    page.from_text = false;
  if (picture_url)
    URL.revokeObjectURL(picture_url);
  picture_url = null;
  if (answer.read && answer.drawn)
    picture_url = URL.createObjectURL(new Blob([answer.picture], { type: 'image/svg+xml' }));
  render_answer();
  draw_plane();
  // From the change to the answer on the page.
  answer.page_milliseconds = performance.now() - answer.asked_at;
  render_timing();
}

function show_working(id) {
  if (page.answer === null || page.answer.id < id)
    $('timing').textContent = WORDS[page.language].working;
}

function render_answer() {
  const words = WORDS[page.language];
  const answer = page.answer;
  if (!answer)
    return;
  const report = gbk.decode(answer.report);
  $('console').textContent = translated(report);
  $('length').textContent = answer.read ? translated('最短行程') + answer.length : translated('读取文件失败');
  // The order as the report prints it: its lines after the heading.
  const lines = report.split('\n');
  const heading = lines.indexOf('最佳访问序列:');
  const order = heading < 0 ? [] : lines.slice(heading + 1).filter((line) => line !== '');
  $('order').textContent = order.length ? words.order + [...order, order[0]].join(' → ') : '';
  const picture = $('picture');
  if (picture_url) {
    picture.src = picture_url;
    picture.alt = words.picture_alt;
    picture.hidden = false;
  } else {
    picture.removeAttribute('src');
    picture.hidden = true;
  }
  const message = $('picture-message');
  message.hidden = !(answer.read && !answer.drawn);
  message.textContent = message.hidden ? '' : translated(gbk.decode(answer.picture)).trim();
  $('save-result').disabled = !answer.read;
  $('save-picture').disabled = !(answer.read && answer.drawn);
  $('answer').dataset.id = answer.id;
  document.body.dataset.answered = answer.id === latest ? 'latest' : 'behind';
}

// How long the latest answer took, once it is on the page.
function render_timing() {
  const answer = page.answer;
  if (!answer || answer.page_milliseconds === undefined)
    return;
  $('timing').textContent = WORDS[page.language].timing(answer.page_milliseconds.toFixed(1), answer.milliseconds.toFixed(1));
  $('timing').dataset.milliseconds = answer.page_milliseconds.toFixed(3);
}

function say(word, argument, warning = false) {
  page.status = [word, argument, warning];
  render_status();
}

function render_status() {
  const words = WORDS[page.language];
  const status = $('status');
  let text = '';
  let warning = false;
  if (page.status) {
    const [word, argument, is_warning] = page.status;
    text = typeof words[word] === 'function' ? words[word](argument) : words[word];
    warning = is_warning;
  } else if (!page.readable) {
    text = words.unreadable_text;
    warning = true;
  } else if (page.text_whole === false) {
    text = words.large;
  } else if (page.blank) {
    text = words.blank;
  } else if (page.cities.some((c) => !Number.isFinite(c.x) || !Number.isFinite(c.y))) {
    text = words.not_finite;
  } else if (page.cities.some((c) => !inside_view(c))) {
    text = words.outside;
  }
  status.textContent = text;
  status.classList.toggle('warning', warning);
  $('capacity').textContent = words.capacity(page.readable ? page.cities.length : 0);
}

function render_words() {
  const words = WORDS[page.language];
  document.documentElement.lang = page.language === 'zh' ? 'zh-CN' : 'en';
  for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = words[element.dataset.text];
  $('language').textContent = words.language;
  render_status();
  render_answer();
  render_timing();
}

// ---- The plane ----

const SVG = 'http://www.w3.org/2000/svg';

function plane_size() {
  const box = $('plane').getBoundingClientRect();
  return { width: Math.max(1, box.width), height: Math.max(1, box.height) };
}

function to_pixels(c) {
  return { x: (c.x - page.view.left) / page.view.unit, y: (page.view.top - c.y) / page.view.unit };
}

function inside_view(c) {
  const p = to_pixels(c);
  const size = plane_size();
  return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

// The step a click rounds to: the power of ten nearest to a pixel, so that a click at the
// first view gives whole numbers.
function click_step() {
  return Math.pow(10, Math.floor(Math.log10(page.view.unit) + 0.5));
}

// A value rounded to a multiple of the step, with no more digits than that takes.
function rounded(value, step) {
  const multiple = Math.round(value / step);
  if (multiple === 0)
    return 0;
  const digits = Math.ceil(Math.log10(Math.abs(multiple) + 1)) + 1;
  return Number((multiple * step).toPrecision(Math.min(17, Math.max(1, digits))));
}

function to_cities(p) {
  const step = click_step();
  return { x: rounded(page.view.left + p.x * page.view.unit, step), y: rounded(page.view.top - p.y * page.view.unit, step) };
}

function fit_view() {
  const drawn = page.cities.filter((c) => Number.isFinite(c.x) && Number.isFinite(c.y));
  const size = plane_size();
  if (drawn.length === 0)
    return;
  let [left, right, bottom, top] = [drawn[0].x, drawn[0].x, drawn[0].y, drawn[0].y];
  for (const c of drawn) {
    left = Math.min(left, c.x); right = Math.max(right, c.x);
    bottom = Math.min(bottom, c.y); top = Math.max(top, c.y);
  }
  const margin = 40;
  const extent = Math.max((right - left) / Math.max(1, size.width - 2 * margin),
                          (top - bottom) / Math.max(1, size.height - 2 * margin));
  // One spot alone keeps the scale it has.
  const unit = extent > 0 && Number.isFinite(extent) ? extent : page.view.unit;
  const middle_x = left / 2 + right / 2, middle_y = bottom / 2 + top / 2;
  page.view = { left: middle_x - unit * size.width / 2, top: middle_y + unit * size.height / 2, unit };
  draw_plane();
}

function nice_step(unit) {
  // Grid lines some 50 to 100 pixels apart, at 1, 2 or 5 times a power of ten.
  const rough = unit * 60;
  const power = Math.pow(10, Math.floor(Math.log10(rough)));
  for (const f of [1, 2, 5, 10])
    if (f * power >= rough)
      return f * power;
  return 10 * power;
}

function element(name, attributes, parent) {
  const made = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes))
    made.setAttribute(key, String(value));
  parent.append(made);
  return made;
}

function draw_plane() {
  const plane = $('plane');
  const size = plane_size();
  plane.setAttribute('viewBox', `0 0 ${size.width} ${size.height}`);
  plane.replaceChildren();
  const step = nice_step(page.view.unit);
  if (Number.isFinite(step) && step > 0) {
    const grid = element('g', {}, plane);
    const first_x = Math.ceil(page.view.left / step), last_x = Math.floor((page.view.left + size.width * page.view.unit) / step);
    const first_y = Math.ceil((page.view.top - size.height * page.view.unit) / step), last_y = Math.floor(page.view.top / step);
    if (last_x - first_x < 200 && last_y - first_y < 200) {
      for (let k = first_x; k <= last_x; ++k) {
        const x = (k * step - page.view.left) / page.view.unit;
        element('line', { x1: x, y1: 0, x2: x, y2: size.height, class: k === 0 ? 'axis' : 'grid' }, grid);
        element('text', { x: x + 2, y: size.height - 3, class: 'scale' }, grid).textContent = String(rounded(k * step, step));
      }
      for (let k = first_y; k <= last_y; ++k) {
        const y = (page.view.top - k * step) / page.view.unit;
        element('line', { x1: 0, y1: y, x2: size.width, y2: y, class: k === 0 ? 'axis' : 'grid' }, grid);
        element('text', { x: 2, y: y - 2, class: 'scale' }, grid).textContent = String(rounded(k * step, step));
      }
    }
  }
  const cities = page.readable ? page.cities : [];
  const answer = page.answer;
  // The tour, in the order of the latest answer, where it has as many cities as the plane.
  if (answer && answer.read && cities.length > 1) {
    const order = utf8.decode(answer.result).split('\n').filter((line) => line !== '').map(Number);
    if (order.length === cities.length && order.every((c) => c < cities.length)) {
      const points = order.map((c) => to_pixels(cities[c]));
      if (points.every((p) => Number.isFinite(p.x) && Number.isFinite(p.y)))
        element('polygon', { points: points.map((p) => `${p.x.toFixed(1)},${p.y.toFixed(1)}`).join(' '), class: 'tour' }, plane);
    }
  }
  cities.forEach((c, k) => {
    const p = to_pixels(c);
    if (!Number.isFinite(p.x) || !Number.isFinite(p.y))
      return;
    const group = element('g', { 'data-city': k }, plane);
    if (k === page.selected)
      element('circle', { cx: p.x, cy: p.y, r: 12, class: 'chosen' }, group);
    if (k === 0)
      element('circle', { cx: p.x, cy: p.y, r: 9, class: 'ring' }, group);
    element('circle', { cx: p.x, cy: p.y, r: 5, class: 'city' }, group);
    element('text', { x: p.x + 8, y: p.y - 8, class: 'label' }, group).textContent = String(k).padStart(2, '0');
  });
  $('remove').disabled = !(page.selected >= 0 && page.selected < cities.length);
  render_status();
}

// The city under a point of the plane, the nearest within reach, or -1.
function city_at(p) {
  let found = -1, nearest = 12;
  page.cities.forEach((c, k) => {
    const q = to_pixels(c);
    const d = Math.hypot(q.x - p.x, q.y - p.y);
    if (d <= nearest) {
      nearest = d;
      found = k;
    }
  });
  return found;
}

function pointer_spot(event) {
  const box = $('plane').getBoundingClientRect();
  return { x: event.clientX - box.left, y: event.clientY - box.top };
}

let press = null;  // {city, from, moved}

function pressed(event) {
  if (event.button !== 0)
    return;
  const spot = pointer_spot(event);
  press = { city: page.readable ? city_at(spot) : -1, from: spot, moved: false };
  $('plane').setPointerCapture(event.pointerId);
  $('plane').focus();
}

function moved(event) {
  if (!press || press.city < 0)
    return;
  const spot = pointer_spot(event);
  if (!press.moved && Math.hypot(spot.x - press.from.x, spot.y - press.from.y) < 3)
    return;
  press.moved = true;
  page.selected = press.city;
  page.status = null;
  const cities = page.cities.slice();
  cities[press.city] = to_cities(spot);
  set_cities(cities);
}

function released(event) {
  if (!press)
    return;
  const was = press;
  press = null;
  if (was.moved)
    return;
  if (was.city >= 0) {
    page.selected = was.city;
    page.status = null;
    draw_plane();
    return;
  }
  if (!page.readable) {
    say('unreadable_text', null, true);
    return;
  }
  if (page.cities.length >= MAX_CITIES) {
    say('full', null, true);
    return;
  }
  page.status = null;
  page.selected = -1;
  set_cities([...page.cities, to_cities(pointer_spot(event))]);
}

function remove_city(k) {
  if (k < 0 || k >= page.cities.length)
    return;
  page.selected = -1;
  page.status = null;
  set_cities(page.cities.filter((_, j) => j !== k));
}

// ---- Start ----

function start() {
  const plane = $('plane');
  plane.addEventListener('pointerdown', pressed);
  plane.addEventListener('pointermove', moved);
  plane.addEventListener('pointerup', released);
  plane.addEventListener('pointercancel', () => { press = null; });
  plane.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    remove_city(city_at(pointer_spot(event)));
  });
  plane.addEventListener('keydown', (event) => {
    if ((event.key === 'Delete' || event.key === 'Backspace') && page.selected >= 0) {
      event.preventDefault();
      remove_city(page.selected);
    }
  });
  $('fit').addEventListener('click', fit_view);
  $('remove').addEventListener('click', () => remove_city(page.selected));
  $('clear').addEventListener('click', () => { page.selected = -1; page.status = null; set_cities([]); });
  $('text').addEventListener('input', () => { page.status = null; typed(); });
  $('open').addEventListener('change', () => {
    const file = $('open').files[0];
    $('open').value = '';
    if (file)
      open_file(file);
  });
  $('save-cities').addEventListener('click', () => save('citys.txt', page.source, 'text/plain'));
  $('save-result').addEventListener('click', () => page.answer && page.answer.read && save('result.txt', page.answer.result, 'text/plain'));
  $('save-picture').addEventListener('click', () => page.answer && page.answer.drawn && save('tour.svg', page.answer.picture, 'image/svg+xml'));
  $('language').addEventListener('click', () => {
    page.language = page.language === 'zh' ? 'en' : 'zh';
    render_words();
  });
  window.addEventListener('resize', draw_plane);
  const size = plane_size();
  page.view = { left: 0, top: size.height, unit: 1 };
  render_words();
  draw_plane();
  start_worker();
  // The sample that comes with the program, to begin with.
  const sample = new Blob([$('sample').textContent]);
  ask(sample, (answer) => take_file(sample, answer));
}

start();
