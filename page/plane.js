// SPDX-License-Identifier: MIT
// The plane: the cities drawn where they lie, with the grid of the view and the latest
// tour; clicks add a city, drags move one, a right-click or Delete removes one.
'use strict';

const SVG = 'http://www.w3.org/2000/svg';

// The view: the plane's left and top edges in city coordinates, and the units a pixel.
let view = { left: 0, top: 460, unit: 1 };
let selected = -1;   // the city chosen on the plane, or -1
let press = null;    // the pointer held down on the plane: {city, from, moved}

function plane_size() {
  const box = $('plane').getBoundingClientRect();
  return { width: Math.max(1, box.width), height: Math.max(1, box.height) };
}

function to_pixels(c) {
  return { x: (c.x - view.left) / view.unit, y: (view.top - c.y) / view.unit };
}

function inside_view(c) {
  const p = to_pixels(c);
  const size = plane_size();
  return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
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
  return Number((multiple * step).toPrecision(Math.min(17, Math.max(1, digits))));
}

function to_cities(p) {
  const step = click_step();
  return { x: rounded(view.left + p.x * view.unit, step), y: rounded(view.top - p.y * view.unit, step) };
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
  const extent = Math.max((right - left) / Math.max(1, size.width - 2 * margin),
                          (top - bottom) / Math.max(1, size.height - 2 * margin));
  // One spot alone keeps the scale it has.
  const unit = extent > 0 && Number.isFinite(extent) ? extent : view.unit;
  const middle_x = left / 2 + right / 2, middle_y = bottom / 2 + top / 2;
  view = { left: middle_x - unit * size.width / 2, top: middle_y + unit * size.height / 2, unit };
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
  const step = nice_step(view.unit);
  if (Number.isFinite(step) && step > 0) {
    const grid = element('g', {}, plane);
    const first_x = Math.ceil(view.left / step), last_x = Math.floor((view.left + size.width * view.unit) / step);
    const first_y = Math.ceil((view.top - size.height * view.unit) / step), last_y = Math.floor(view.top / step);
    if (last_x - first_x < 200 && last_y - first_y < 200) {
      for (let k = first_x; k <= last_x; ++k) {
        const x = (k * step - view.left) / view.unit;
        element('line', { x1: x, y1: 0, x2: x, y2: size.height, class: k === 0 ? 'axis' : 'grid' }, grid);
        element('text', { x: x + 2, y: size.height - 3, class: 'scale' }, grid).textContent = String(rounded(k * step, step));
      }
      for (let k = first_y; k <= last_y; ++k) {
        const y = (view.top - k * step) / view.unit;
        element('line', { x1: 0, y1: y, x2: size.width, y2: y, class: k === 0 ? 'axis' : 'grid' }, grid);
        element('text', { x: 2, y: y - 2, class: 'scale' }, grid).textContent = String(rounded(k * step, step));
      }
    }
  }
  const cities = city_file.readable ? city_file.cities : [];
  const answer = shown_answer;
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
    if (k === selected)
      element('circle', { cx: p.x, cy: p.y, r: 12, class: 'chosen' }, group);
    if (k === 0)
      element('circle', { cx: p.x, cy: p.y, r: 9, class: 'ring' }, group);
    element('circle', { cx: p.x, cy: p.y, r: 5, class: 'city' }, group);
    element('text', { x: p.x + 8, y: p.y - 8, class: 'label' }, group).textContent = String(k).padStart(2, '0');
  });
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

function pressed(event) {
  if (event.button !== 0)
    return;
  const spot = pointer_spot(event);
  press = { city: city_file.readable ? city_at(spot) : -1, from: spot, moved: false };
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
  selected = press.city;
  unsay();
  const cities = city_file.cities.slice();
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
    selected = was.city;
    unsay();
    draw_plane();
    return;
  }
  if (!city_file.readable) {
    say('unreadable_text', null, true);
    return;
  }
  if (city_file.cities.length >= MAX_CITIES) {
    say('full', null, true);
    return;
  }
  unsay();
  selected = -1;
  set_cities([...city_file.cities, to_cities(pointer_spot(event))]);
}

function remove_city(k) {
  if (k < 0 || k >= city_file.cities.length)
    return;
  selected = -1;
  unsay();
  set_cities(city_file.cities.filter((_, j) => j !== k));
}

function clear_cities() {
  selected = -1;
  unsay();
  set_cities([]);
}

function listen_to_plane() {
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
    if ((event.key === 'Delete' || event.key === 'Backspace') && selected >= 0) {
      event.preventDefault();
      remove_city(selected);
    }
  });
  window.addEventListener('resize', draw_plane);
  const size = plane_size();
  view = { left: 0, top: size.height, unit: 1 };
}
