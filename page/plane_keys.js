// SPDX-License-Identifier: MIT
// The keys on the plane: the arrows move the keys' cursor or the chosen city, Enter adds a
// city at the cursor, Page Down and Page Up choose the next or the previous city, Escape
// lets go of it and Delete removes it.
'use strict';

const KEY_PIXELS = 10;    // an arrow key's step, in pixels of the view

let cursor = null;        // the keys' cursor, in city coordinates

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
