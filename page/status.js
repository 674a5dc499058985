// SPDX-License-Identifier: MIT
// The status line under the plane: what the page last did or refused, else what the
// cities are like (none yet, not readable and where, outside the view); the line after it
// on records the program does not read; and the count of cities.
'use strict';

let status_said = null;  // [word, argument, warning], or null: the cities speak for themselves

function say(word, argument, warning = false) {
  status_said = [word, argument, warning];
  render_status();
}

function unsay() {
  status_said = null;
}

function render_status() {
  const status = $('status');
  let text = '';
  let warning = false;
  if (status_said) {
    const [word, argument, is_warning] = status_said;
    text = typeof words()[word] === 'function' ? words()[word](argument) : words()[word];
    warning = is_warning;
  } else if (!city_file.readable) {
    text = words().unreadable_text(city_file.stop);
    warning = true;
  } else if (!city_file.whole) {
    text = words().large;
  } else if (city_file.blank) {
    text = words().blank;
  } else if (city_file.cities.some((c) => !Number.isFinite(c.x) || !Number.isFinite(c.y))) {
    text = words().not_finite;
  } else if (city_file.cities.some((c) => !inside_view(c))) {
    text = words().outside;
  } else if (too_fine_to_draw()) {
    text = words().too_fine;
  }
  status.textContent = text;
  status.classList.toggle('warning', warning);
  $('file-note').textContent = city_file.readable && city_file.ignored ? words().ignored(city_file.ignored) : '';
  $('capacity').textContent = words().capacity(city_file.readable ? city_file.cities.length : 0);
}
