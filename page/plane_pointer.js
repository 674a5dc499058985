// SPDX-License-Identifier: MIT
// The pointer on the plane, a mouse, a pen or a finger: a click or a tap adds a city, a drag
// moves one, a right-click or a long press removes one; a swipe from an empty spot scrolls
// the page and adds nothing.
'use strict';

const LONG_PRESS = 600;   // milliseconds a finger rests on a city to remove it
const TAP_REACH = 10;     // pixels a finger may slip in a tap; further is a swipe

let press = null;         // the pointer held down on the plane: {city, from, moved, touch, timer}
let pointer_kind = matchMedia('(pointer: coarse)').matches ? 'touch' : 'mouse';
let long_pressed_at = -Infinity;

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

function listen_to_pointer() {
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
}
