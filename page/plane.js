// SPDX-License-Identifier: MIT
// The plane: the cities drawn where they lie, with the grid of the view and the latest
// tour. A click or a tap adds a city, a drag moves one, a right-click, a long press or
// Delete removes one; the keys move a cursor or the chosen city, add and choose cities.
'use strict';

const SVG = 'http://www.w3.org/2000/svg';
const LARGEST = Number.MAX_VALUE;
// A pixel at least this share of the coordinates' size, so that doubles tell its cities
// apart: some 64 units in the last place of the largest coordinate in view.
const FINEST = 2 ** -46;
const LONG_PRESS = 600;   // milliseconds a finger rests on a city to remove it
const TAP_REACH = 10;     // pixels a finger may slip in a tap; further is a swipe
const KEY_PIXELS = 10;    // an arrow key's step, in pixels of the view

// The view: the plane's left and top edges in city coordinates, and the units a pixel.
let view = { left: 0, top: 460, unit: 1 };
let selected = -1;        // the city chosen on the plane, or -1
let press = null;         // the pointer held down on the plane: {city, from, moved, touch, timer}
let cursor = null;        // the keys' cursor, in city coordinates
let pointer_kind = matchMedia('(pointer: coarse)').matches ? 'touch' : 'mouse';
let drawn_size = null;    // the plane's size when it was last drawn
let long_pressed_at = -Infinity;

function plane_size() {
  const box = $('plane').getBoundingClientRect();
  return { width: Math.max(1, box.width), height: Math.max(1, box.height) };
}

// (b - a) in pixels of the view, for any two doubles: where b - a is beyond the doubles,
// the difference of their halves in half pixels.
function pixels_apart(a, b) {
  const d = b - a;
  return Number.isFinite(d) ? d / view.unit : (b / 2 - a / 2) / (view.unit / 2);
}

function to_pixels(c) {
  return { x: pixels_apart(view.left, c.x), y: pixels_apart(c.y, view.top) };
}

function inside_view(c, size = plane_size()) {
  const p = to_pixels(c);
  return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

// The plane's size follows the window: the view keeps its middle and its scale, and where
// it showed every city before, it is fitted to them again if some no longer show.
function follow_size(size) {
  const before = drawn_size;
  drawn_size = size;
  if (!before || before.width === size.width && before.height === size.height)
    return false;
  const drawn = city_file.cities.filter((c) => Number.isFinite(c.x) && Number.isFinite(c.y));
  const all_shown = drawn.every((c) => inside_view(c, before));
  view = { left: clamped(view.left + (before.width - size.width) / 2 * view.unit),
           top: clamped(view.top - (before.height - size.height) / 2 * view.unit), unit: view.unit };
  if (all_shown && !drawn.every((c) => inside_view(c, size))) {
    fit_view();
    return true;
  }
  return false;
}

function clamped(value) {
  return Math.min(LARGEST, Math.max(-LARGEST, value));
}

// The view's edges: right and bottom too.
function edges() {
  const size = plane_size();
  return { left: view.left, top: view.top, right: clamped(view.left + size.width * view.unit),
           bottom: clamped(view.top - size.height * view.unit) };
}

// Whether the view's pixels are finer than doubles can tell apart where it stands: far
// from 0 against its scale, neighbouring pixels would hold the same coordinates.
function too_fine_to_draw() {
  const e = edges();
  return view.unit < Math.max(Math.abs(e.left), Math.abs(e.right), Math.abs(e.top), Math.abs(e.bottom)) * FINEST;
}

// The step a click rounds to: the power of ten nearest to a pixel, so that a click at the
// first view gives whole numbers.
function click_step() {
  return Math.pow(10, Math.floor(Math.log10(view.unit) + 0.5));
}

// A value rounded to a multiple of the step, with no more digits than that takes.
function rounded(value, step) {
  const multiple = Math.round(value / step);
  if (multiple === 0)
    return 0;
  const digits = Math.ceil(Math.log10(Math.abs(multiple) + 1)) + 1;
  return clamped(Number((multiple * step).toPrecision(Math.min(17, Math.max(1, digits)))));
}

function to_cities(p) {
  const step = click_step();
  return { x: rounded(clamped(view.left + p.x * view.unit), step), y: rounded(clamped(view.top - p.y * view.unit), step) };
}

// The first view: whole numbers at a click, 0, 0 at the bottom left.
function first_view() {
  drawn_size = plane_size();
  view = { left: 0, top: drawn_size.height, unit: 1 };
}

function fit_view() {
  const drawn = city_file.cities.filter((c) => Number.isFinite(c.x) && Number.isFinite(c.y));
  const size = plane_size();
  if (drawn.length === 0)
    return;
  let [left, right, bottom, top] = [drawn[0].x, drawn[0].x, drawn[0].y, drawn[0].y];
  for (const c of drawn) {
    left = Math.min(left, c.x); right = Math.max(right, c.x);
    bottom = Math.min(bottom, c.y); top = Math.max(top, c.y);
  }
  const margin = 40;
  // Halves, whose difference no pair of doubles takes beyond the largest.
  const extent = 2 * Math.max((right / 2 - left / 2) / Math.max(1, size.width - 2 * margin),
                              (top / 2 - bottom / 2) / Math.max(1, size.height - 2 * margin));
  const middle_x = left / 2 + right / 2, middle_y = bottom / 2 + top / 2;
  const largest = Math.max(Math.abs(left), Math.abs(right), Math.abs(bottom), Math.abs(top));
  // One spot alone keeps the scale it has, coarse enough for doubles to tell pixels apart.
  const unit = Math.max(extent > 0 ? extent : view.unit, largest * 2 * FINEST, Number.MIN_VALUE);
  view = { left: clamped(middle_x - unit / 2 * size.width), top: clamped(middle_y + unit / 2 * size.height), unit };
  drawn_size = size;
  cursor = null;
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

// The grid's values on one axis from one edge to the other, by count: never by adding to a
// double, which stops moving where the step falls below a unit in its last place.
function grid_values(from, to, step) {
  const first = Math.ceil(from / step), count = Math.floor(to / step) - first;
  if (!(count >= 0 && count <= 200))
    return [];
  return Array.from({ length: count + 1 }, (_, k) => (first + k) * step);
}

function element(name, attributes, parent) {
  const made = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes))
    made.setAttribute(key, String(value));
  parent.append(made);
  return made;
}

function draw_grid(plane, size) {
  const step = nice_step(view.unit);
  if (!(Number.isFinite(step) && step > 0) || too_fine_to_draw())
    return;
  const grid = element('g', {}, plane);
  const e = edges();
  // A value written only where it clears the one before it (long numbers far from 0).
  let free_from = -Infinity;
  for (const value of grid_values(e.left, e.right, step)) {
    const x = to_pixels({ x: value, y: 0 }).x;
    element('line', { x1: x, y1: 0, x2: x, y2: size.height, class: value === 0 ? 'axis' : 'grid' }, grid);
    const text = String(rounded(value, step));
    if (x + 2 >= free_from) {
      element('text', { x: x + 2, y: size.height - 3, class: 'scale' }, grid).textContent = text;
      free_from = x + 2 + 7 * text.length + 6;
    }
  }
  for (const value of grid_values(e.bottom, e.top, step)) {
    const y = to_pixels({ x: 0, y: value }).y;
    element('line', { x1: 0, y1: y, x2: size.width, y2: y, class: value === 0 ? 'axis' : 'grid' }, grid);
    element('text', { x: 2, y: y - 2, class: 'scale' }, grid).textContent = String(rounded(value, step));
  }
}

function draw_plane() {
  const plane = $('plane');
  const size = plane_size();
  if (follow_size(size))
    return;
  plane.setAttribute('viewBox', `0 0 ${size.width} ${size.height}`);
  plane.replaceChildren();
  draw_grid(plane, size);
  const cities = city_file.readable ? city_file.cities : [];
  const answer = shown_answer;
  // The tour, in the order of the latest answer, where it has as many cities as the plane;
  // closed, back to the start, as every tour is (a path would end at its last city).
  if (answer && answer.read && cities.length > 1) {
    const order = utf8.decode(answer.result).split('\n').filter((line) => line !== '').map(Number);
    if (order.length === cities.length && order.every((c) => c < cities.length)) {
      const points = order.map((c) => to_pixels(cities[c]));
      const shape = tour_is_closed(answer) ? 'polygon' : 'polyline';
      if (points.every((p) => Number.isFinite(p.x) && Number.isFinite(p.y)))
        element(shape, { points: points.map((p) => `${p.x.toFixed(1)},${p.y.toFixed(1)}`).join(' '), class: 'tour' }, plane);
    }
  }
  cities.forEach((c, k) => {
    const p = to_pixels(c);
    if (!Number.isFinite(p.x) || !Number.isFinite(p.y))
      return;
    const group = element('g', { 'data-city': k }, plane);
    if (k === selected)
      element('circle', { cx: p.x, cy: p.y, r: 12, class: 'chosen' }, group);
    if (k === 0)
      element('circle', { cx: p.x, cy: p.y, r: 9, class: 'ring' }, group);
    element('circle', { cx: p.x, cy: p.y, r: 5, class: 'city' }, group);
    element('text', { x: p.x + 8, y: p.y - 8, class: 'label' }, group).textContent = String(k).padStart(2, '0');
  });
  // The keys' cursor, while the plane has the keys.
  if (cursor && document.activeElement === plane && selected < 0) {
    const p = to_pixels(cursor);
    if (Number.isFinite(p.x) && Number.isFinite(p.y))
      element('path', { d: `M${p.x - 9} ${p.y}h18M${p.x} ${p.y - 9}v18`, class: 'cursor' }, plane);
  }
  $('remove').disabled = !(selected >= 0 && selected < cities.length);
  render_status();
}

// The city under a point of the plane, the nearest within reach, or -1.
function city_at(p) {
  let found = -1, nearest = 12;
  city_file.cities.forEach((c, k) => {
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

// ---- The pointer: a mouse, a pen or a finger ----

function render_hint() {
  $('hint').textContent = pointer_kind === 'touch' ? words().how_touch : words().how_mouse;
}

function pressed(event) {
  const kind = event.pointerType === 'touch' ? 'touch' : 'mouse';
  if (kind !== pointer_kind) {
    pointer_kind = kind;
    render_hint();
  }
  if (event.button !== 0)
    return;
  const spot = pointer_spot(event);
  press = { city: city_file.readable ? city_at(spot) : -1, from: spot, moved: false, touch: kind === 'touch', timer: 0 };
  if (press.touch && press.city >= 0) {
    const held = press;
    held.timer = setTimeout(() => {
      if (press === held && !held.moved) {
        press = null;
        long_pressed_at = performance.now();
        remove_city(held.city);
      }
    }, LONG_PRESS);
  }
  // A finger on an empty spot may be scrolling the page: the browser decides, and takes the
  // pointer if it is.
  if (!press.touch || press.city >= 0)
    $('plane').setPointerCapture(event.pointerId);
  if (!press.touch)
    $('plane').focus({ preventScroll: true });
}

function moved(event) {
  if (!press)
    return;
  const spot = pointer_spot(event);
  const reach = Math.hypot(spot.x - press.from.x, spot.y - press.from.y);
  if (!press.moved && reach < (press.touch ? TAP_REACH : 3))
    return;
  press.moved = true;
  clearTimeout(press.timer);
  if (press.city < 0)
    return;
  selected = press.city;
  unsay();
  const cities = city_file.cities.slice();
  cities[press.city] = to_cities(spot);
  set_cities(cities, 'drag');
}

function released(event) {
  if (!press)
    return;
  const was = press;
  press = null;
  clearTimeout(was.timer);
  edit_done();
  // A drag, or a swipe over an empty spot, adds nothing.
  if (was.moved)
    return;
  if (was.city >= 0) {
    choose(was.city);
    return;
  }
  add_city(to_cities(pointer_spot(event)));
}

function let_go() {
  if (press)
    clearTimeout(press.timer);
  press = null;
  edit_done();
}

// A finger that lands on a city holds it: the page does not scroll under a drag.
function touch_started(event) {
  const touch = event.changedTouches[0];
  if (city_file.readable && city_at(pointer_spot(touch)) >= 0)
    event.preventDefault();
}

// ---- Edits ----

function add_city(c) {
  if (!city_file.readable) {
    say('unreadable_text', city_file.stop, true);
    return;
  }
  if (city_file.cities.length >= MAX_CITIES) {
    say('full', null, true);
    return;
  }
  unsay();
  selected = -1;
  set_cities([...city_file.cities, c]);
}

function choose(k) {
  selected = k;
  if (k >= 0) {
    cursor = city_file.cities[k];
    say('chosen', { k, c: city_file.cities[k] });
  } else {
    unsay();
  }
  draw_plane();
}

function remove_city(k) {
  if (k < 0 || k >= city_file.cities.length)
    return;
  selected = -1;
  set_cities(city_file.cities.filter((_, j) => j !== k));
  say('removed', k);
}

function clear_cities() {
  selected = -1;
  unsay();
  first_view();
  cursor = null;
  set_cities([]);
}

// As many cities as asked for, at random in the middle of the view, rounded as clicks are.
function random_cities() {
  const count = Math.min(MAX_CITIES, Math.max(1, Math.round(Number($('random-count').value)) || 1));
  $('random-count').value = count;
  if (too_fine_to_draw())
    fit_view();
  const size = plane_size();
  const cities = Array.from({ length: count }, () =>
    to_cities({ x: size.width * (0.1 + 0.8 * Math.random()), y: size.height * (0.1 + 0.8 * Math.random()) }));
  selected = -1;
  unsay();
  set_cities(cities, 'random');
}

// ---- The keys ----

// The view moved just enough to show a spot that left it.
function show_spot(c) {
  const p = to_pixels(c);
  const size = plane_size();
  if (!(Number.isFinite(p.x) && Number.isFinite(p.y)))
    return;
  const dx = p.x < 20 ? p.x - 20 : p.x > size.width - 20 ? p.x - size.width + 20 : 0;
  const dy = p.y < 20 ? p.y - 20 : p.y > size.height - 20 ? p.y - size.height + 20 : 0;
  view = { left: clamped(view.left + dx * view.unit), top: clamped(view.top - dy * view.unit), unit: view.unit };
}

const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };

// The keys' cursor, at first in the middle of the view.
function cursor_now() {
  const size = plane_size();
  cursor ??= to_cities({ x: size.width / 2, y: size.height / 2 });
  return cursor;
}

function plane_key(event) {
  const cities = city_file.cities;
  if (ARROWS[event.key] && !event.ctrlKey && !event.metaKey && !event.altKey) {
    const [dx, dy] = ARROWS[event.key];
    const step = click_step() * KEY_PIXELS * (event.shiftKey ? 10 : 1);
    const from = selected >= 0 ? cities[selected] : cursor_now();
    if (!(Number.isFinite(from.x) && Number.isFinite(from.y)))
      return event.preventDefault();
    const to = { x: rounded(clamped(from.x + dx * step), click_step()), y: rounded(clamped(from.y + dy * step), click_step()) };
    cursor = to;
    show_spot(to);
    if (selected >= 0 && city_file.readable) {
      const moved_cities = cities.slice();
      moved_cities[selected] = to;
      set_cities(moved_cities, 'keys');
      say('chosen', { k: selected, c: to });
    } else {
      say('cursor', to);
      draw_plane();
    }
  } else if (event.key === 'Enter') {
    add_city(cursor_now());
  } else if ((event.key === 'PageDown' || event.key === ']') && cities.length) {
    choose((selected + 1) % cities.length);
  } else if ((event.key === 'PageUp' || event.key === '[') && cities.length) {
    choose((selected <= 0 ? cities.length : selected) - 1);
  } else if (event.key === 'Escape' && selected >= 0) {
    choose(-1);
  } else if ((event.key === 'Delete' || event.key === 'Backspace') && selected >= 0) {
    remove_city(selected);
  } else {
    return;
  }
  event.preventDefault();
}

function listen_to_plane() {
  const plane = $('plane');
  plane.addEventListener('pointerdown', pressed);
  plane.addEventListener('pointermove', moved);
  plane.addEventListener('pointerup', released);
  plane.addEventListener('pointercancel', let_go);
  plane.addEventListener('touchstart', touch_started, { passive: false });
  plane.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    // A finger's long press, which some browsers tell before the page's own time is up.
    if (press && press.touch) {
      const held = press;
      let_go();
      long_pressed_at = performance.now();
      remove_city(held.city);
    } else if (performance.now() - long_pressed_at > 1000) {
      remove_city(city_at(pointer_spot(event)));
    }
  });
  plane.addEventListener('keydown', plane_key);
  plane.addEventListener('focus', draw_plane);
  plane.addEventListener('blur', draw_plane);
  window.addEventListener('resize', draw_plane);
  first_view();
}
