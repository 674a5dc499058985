// SPDX-License-Identifier: MIT
// The walk the page shows: the programs' closed tour from city 00, or a closed tour from
// another start, an open path, or a path to a chosen end, which the library's search finds;
// its controls, and its place in the page's address.
'use strict';

// The library's ends of a walk: back to the start, anywhere, or a city.
const CLOSED = -1, OPEN = -2;

// The walk chosen: its kind ('closed', 'open' or 'to'), its start and its end (for 'to').
// A start or an end that is no city of the answer gives way to what the run took instead.
const walk = { kind: 'closed', start: 0, end: 1 };

function walk_end_of(chosen) {
  return chosen.kind === 'closed' ? CLOSED : chosen.kind === 'open' ? OPEN : chosen.end;
}

function same_walk(a, b) {
  return a.kind === b.kind && a.start === b.start && (a.kind !== 'to' || a.end === b.end);
}

// The walk an answer shows, as a choice: its kind from its ends.
function walk_of(answer) {
  const end = answer.walk.end;
  return { kind: end === CLOSED ? 'closed' : end === OPEN ? 'open' : 'to', start: answer.walk.start, end };
}

function city_number(k) {
  return String(k).padStart(2, '0');
}

// The choice in the page's address, after the city file's bytes: "&walk=open,3",
// "&walk=to,2,5", "&walk=closed,4"; none for the programs' closed tour from 00, so that
// such links stay as they were. No city file's bytes in the address hold a bare "&".
const WALK_IN_LINK = /&walk=(closed|open|to),(\d{1,2})(?:,(\d{1,2}))?$/;

function walk_link_text() {
  if (walk.kind === 'closed' && walk.start === 0)
    return '';
  return `&walk=${walk.kind},${walk.start}${walk.kind === 'to' ? ',' + walk.end : ''}`;
}

// The choice a link's fragment ends with, and the fragment before it; a link without one
// (every link made before there was a choice) is the closed tour from 00.
function walk_from_link(text) {
  const found = WALK_IN_LINK.exec(text);
  if (!found || (found[1] === 'to') !== (found[3] !== undefined))
    return { rest: text, chosen: { kind: 'closed', start: 0, end: 1 } };
  const start = Number(found[2]), end = found[3] === undefined ? (start === 0 ? 1 : 0) : Number(found[3]);
  return { rest: text.slice(0, found.index), chosen: { kind: found[1], start, end } };
}

// The latest answer taken: where the choice it was asked with had a start or an end that
// is no city of it, the choice becomes what it shows.
function take_walk(answer) {
  if (!answer.read || answer.cities.length < 4 || !same_walk(answer.asked_walk, walk))
    return;
  const shown = walk_of(answer);
  if (!same_walk(shown, walk)) {
    walk.start = shown.start;
    if (walk.kind === 'to')
      walk.end = shown.end;
    write_link();
  }
}

// The controls for the cities of the answer shown: a start among them, and for a path to
// a chosen end, an end other than the start.
function render_walk() {
  const answer = shown_answer;
  const count = answer && answer.read ? answer.cities.length / 2 : 0;
  const fill = (select, cities, chosen) => {
    const numbers = cities.map(city_number);
    if ([...select.options].map((o) => o.value).join() !== cities.join()) {
      select.replaceChildren(...cities.map((k, i) => {
        const option = document.createElement('option');
        option.value = String(k);
        option.textContent = numbers[i];
        return option;
      }));
    }
    select.value = String(chosen);
    select.disabled = cities.length < 2;
  };
  const all = Array.from({ length: Math.max(1, count) }, (_, k) => k);
  $('walk-kind').value = walk.kind;
  fill($('walk-start'), all, all.includes(walk.start) ? walk.start : 0);
  fill($('walk-end'), all.filter((k) => k !== walk.start), walk.end);
  $('walk-end-field').hidden = walk.kind !== 'to';
}

// A choice made with the controls: the program asked again, the address written anew.
function choose_walk() {
  const kind = $('walk-kind').value;
  const start = Number($('walk-start').value) || 0;
  let end = Number($('walk-end').value);
  if (kind === 'to' && (!Number.isInteger(end) || end === start || $('walk-end').value === ''))
    end = walk.end !== start ? walk.end : start === 0 ? 1 : 0;
  Object.assign(walk, { kind, start, end });
  render_walk();
  ask();
  write_link();
}
