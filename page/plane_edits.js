// SPDX-License-Identifier: MIT
// The edits of the plane, whatever asks for them (the pointer, the keys, the buttons): a city
// added, chosen or removed, all cleared, random ones put in the view.
'use strict';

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
