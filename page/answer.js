// SPDX-License-Identifier: MIT
// The program's answer: the worker that runs it, the requests to it, and the answer on the
// page: the walk's length and visiting order, its picture, the console's report and the
// timing.
'use strict';

const gbk = new TextDecoder('gbk');

let worker = null;
let asked = 0;        // the number of the latest request
let latest = 0;       // that of the latest request for the page's own city file
let in_flight = false;
// Requests not yet sent while one is under way: of the plain ones only the latest waits, so
// a drag never queues up runs; a file to look at always waits its turn.
let waiting = [];
const requests = new Map();  // by number: when it was asked, and what is done with its answer
let shown_answer = null;     // the answer on the page
let picture_url = null;      // its picture, as the image shows it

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

// The request carries the walk chosen when it was asked, as the library's ends.
function send(request) {
  in_flight = true;
  worker.postMessage({ id: request.id, cities: request.cities, language, start: request.walk.start,
                       end: walk_end_of(request.walk) });
}

// Asks the program about a city file: the page's own, or one opened, whose answer goes to
// then, not to the page, until the page takes it.
function ask(source = city_file.source, then = null) {
  const request = { id: ++asked, cities: source, then, at: performance.now(), walk: { ...walk } };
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
  message.asked_walk = request.walk;
  if (request.then)
    request.then(message);
  else
    show_answer(message);
}

// Whether the answer's walk goes back to its start: the programs' tour and every closed
// tour do; an open path and a path to a chosen end stop at their last city.
function tour_is_closed(answer) {
  return !answer.read || answer.walk.end === CLOSED;
}

// Whether the library gave the walk asked for: every walk it can search, infinitely long
// ones too, but not one whose table it had no memory for.
function walk_found(answer) {
  return answer.walk.status === 0 || answer.walk.status === 7;
}

// The start of the walk on the page: the ring on the plane goes round it.
function shown_start() {
  return shown_answer && shown_answer.read ? shown_answer.walk.start : 0;
}

// A double's 64 bits, as hexadecimal: the length exactly, for whoever needs more than its
// six decimals.
function bits_of(value) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, value);
  return view.getBigUint64(0).toString(16).padStart(16, '0');
}

// An answer asked for apart, about a file opened, taken as the page's latest: any older one
// still on its way is passed over.
function take_answer(answer) {
  answer.id = latest = ++asked;
  show_answer(answer);
}

function show_answer(answer) {
  if (shown_answer && answer.id < shown_answer.id)
    return;
  shown_answer = answer;
  if (answer.id === latest) {
    take_cities_read(answer);
    take_walk(answer);
  }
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
  if (shown_answer === null || shown_answer.id < id)
    $('timing').textContent = words().working;
}

function render_answer() {
  const answer = shown_answer;
  if (!answer)
    return;
  const report = gbk.decode(answer.report);
  $('console').textContent = translated(report);
  const found = answer.read && walk_found(answer);
  $('length').textContent = !answer.read ? translated('读取文件失败') : found ? translated('最短行程') + answer.length
                                                                        : words().walk_failed;
  if (found)
    $('length').dataset.bits = bits_of(answer.exact_length);
  else
    delete $('length').dataset.bits;
  // The order as the report prints its numbers; a closed tour's back to its start.
  const order = found ? [...answer.order].map(city_number) : [];
  const steps = tour_is_closed(answer) ? [...order, order[0]] : order;
  $('order').textContent = order.length ? words().order + steps.join(' → ') : '';
  // Another walk than the programs': the console and result.txt are still theirs.
  $('walk-note').hidden = !(answer.read && !answer.walk.programs);
  $('walk-note').textContent = $('walk-note').hidden ? '' : words().walk_note(walk_of(answer));
  // With no tour to try, the length is the search's start value: a line says why.
  $('few').hidden = !(answer.read && answer.cities.length <= 2);
  $('few').textContent = $('few').hidden ? '' : answer.id === latest && city_file.blank ? words().few_none : words().few_one;
  const picture = $('picture');
  if (picture_url) {
    picture.src = picture_url;
    picture.alt = answer.walk.programs ? words().picture_alt : words().walk_picture_alt(walk_of(answer));
    picture.hidden = false;
  } else {
    picture.removeAttribute('src');
    picture.hidden = true;
  }
  const message = $('picture-message');
  message.hidden = !(found && !answer.drawn);
  message.textContent = message.hidden ? '' : translated(gbk.decode(answer.picture)).trim();
  $('save-result').disabled = !answer.read;
  $('save-picture').disabled = $('save-png').disabled = !(answer.read && answer.drawn);
  $('answer').dataset.id = answer.id;
  render_walk();
  document.body.dataset.answered = answer.id === latest ? 'latest' : 'behind';
}

// How long the latest answer took, once it is on the page.
function render_timing() {
  const answer = shown_answer;
  if (!answer || answer.page_milliseconds === undefined)
    return;
  $('timing').textContent = words().timing(answer.page_milliseconds.toFixed(1), answer.milliseconds.toFixed(1));
  $('timing').dataset.milliseconds = answer.page_milliseconds.toFixed(3);
}

function save_result() {
  if (shown_answer && shown_answer.read)
    save('result.txt', shown_answer.result, 'text/plain');
}

function save_picture() {
  if (shown_answer && shown_answer.drawn)
    save('tour.svg', shown_answer.picture, 'image/svg+xml');
}

// The picture as PNG: the SVG drawn by the browser at twice its size, for sharper pixels.
async function save_png() {
  if (!(shown_answer && shown_answer.drawn && picture_url))
    return;
  const image = new Image();
  image.src = picture_url;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = 2 * image.naturalWidth;
  canvas.height = 2 * image.naturalHeight;
  canvas.getContext('2d').drawImage(image, 0, 0, canvas.width, canvas.height);
  canvas.toBlob((png) => save('tour.png', png, 'image/png'), 'image/png');
}

// The page's city file asked about again in the language now, for the picture's words.
function ask_in_language() {
  if (shown_answer)
    ask();
}
