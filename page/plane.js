// SPDX-License-Identifier: MIT
// The plane: the view, and the cities drawn in it where they lie, with its grid, the latest
// walk and the keys' cursor. The pointer and the keys act on it in plane_pointer.js and
// plane_keys.js, through the edits of plane_edits.js.
'use strict';

const SVG = 'http://www.w3.org/2000/svg';
const LARGEST = Number.MAX_VALUE;
// A pixel at least this share of the coordinates' size, so that doubles tell its cities
// apart: some 64 units in the last place of the largest coordinate in view.
const FINEST = 2 ** -46;

// The view: the plane's left and top edges in city coordinates, and the units a pixel.
let view = { left: 0, top: 460, unit: 1 };
let selected = -1;        // the city chosen on the plane, or -1
let drawn_size = null;    // the plane's size when it was last drawn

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
  // The walk, in the order of the latest answer, where it has as many cities as the plane:
  // closed, back to the start, or open, ending at its last city.
  if (answer && answer.read && walk_found(answer) && cities.length > 1) {
    const order = [...answer.order];
    if (order.length === cities.length && order.every((c) => c < cities.length)) {
      const points = order.map((c) => to_pixels(cities[c]));
      const shape = tour_is_closed(answer) ? 'polygon' : 'polyline';
      if (points.every((p) => Number.isFinite(p.x) && Number.isFinite(p.y)))
        element(shape, { points: points.map((p) => `${p.x.toFixed(1)},${p.y.toFixed(1)}`).join(' '), class: 'tour' }, plane);
    }
  }
  const start = shown_start();
  cities.forEach((c, k) => {
    const p = to_pixels(c);
    if (!Number.isFinite(p.x) || !Number.isFinite(p.y))
      return;
    const group = element('g', { 'data-city': k }, plane);
    if (k === selected)
      element('circle', { cx: p.x, cy: p.y, r: 12, class: 'chosen' }, group);
    if (k === start)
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
