// SPDX-License-Identifier: MIT
// The city file: the text of citys.txt beside the plane, a file opened as it is, the cities
// the program read from it, and saving files. Whatever the program gets goes to it as the
// bytes of a city file; what it read comes back from it.
'use strict';

const utf8 = new TextDecoder('utf-8');

// The text area shows no more than a text area can take: a larger file is read whole by the
// program, shown in part and not edited here.
const SHOWN = 1 << 20;

const city_file = {
  // The city file as the program gets it: a file opened, as it is, or the text typed; a blob
  // either way, which the worker reads a window at a time, so that no file is too large.
  source: new Blob([]),
  // Its first bytes, the most the text area shows; all of it where the file is no longer.
  head: new Uint8Array(0),
  whole: true,         // the text area shows all of it
  // The text is what the cities come from, until the program has read it.
  from_text: false,
  cities: [],          // as the program read them: {x, y}
  blank: true,         // no record at all: the plane shows none (the program reads one at 0, 0)
  readable: true,
  stop: null,          // where the reader stopped in a text it refused, and why: {line, column, kind, character}
  ignored: null,       // where records past the last the program reads begin: {line}
};

const WHITE = /^[ \t\n\v\f\r]*$/;

// Whether the program finds no record at all in a city file: only white space, after a
// byte-order mark, up to a Ctrl-Z, which ends the text. Of a file longer than the text area
// shows, where the program read one city at 0, 0, as it reads a file of white space.
function holds_no_record() {
  const cities = city_file.cities;
  if (city_file.source.size > city_file.head.length &&
      !(cities.length === 1 && cities[0].x === 0 && cities[0].y === 0))
    return false;
  let text = utf8.decode(city_file.head);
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

// The text of each city as the text writes it now, where it holds one city a line (blank
// lines aside) and each line's two numbers are that city's: a city the plane leaves as it
// was keeps its line, digits and all.
function lines_of_cities() {
  const lines_kept = new Map();
  if (!city_file.whole || !city_file.readable || city_file.blank)
    return lines_kept;
  let text = $('text').value.replace(/^\ufeff/, '');
  if (text.includes('\x1a'))
    text = text.slice(0, text.indexOf('\x1a'));
  const lines = text.split('\n').map((line) => line.replace(/\r$/, '')).filter((line) => line.trim() !== '');
  const cities = city_file.cities;
  const same = (field, value) => /^[+-]?[0-9.]+([eE][+-]?[0-9]+)?$/.test(field) && Object.is(Number(field), value);
  const one_a_line = lines.length === cities.length && lines.every((line, k) => {
    const fields = /^\s*(\S+),\s*(\S+)\s*$/.exec(line);
    return fields && same(fields[1], cities[k].x) && same(fields[2], cities[k].y);
  });
  if (one_a_line)
    cities.forEach((c, k) => lines_kept.set(c, lines[k]));
  return lines_kept;
}

function text_of(cities, lines_kept = new Map()) {
  return cities.map((c) => `${lines_kept.get(c) ?? `${coordinate_text(c.x)}, ${coordinate_text(c.y)}`}\n`).join('');
}

// The cities changed on the plane: the text is written anew from them, each city left as it
// was in the words it had. A drag goes on changing the one edit it began.
function set_cities(cities, kind = 'plane') {
  remember(kind);
  const lines_kept = lines_of_cities();
  city_file.cities = cities;
  city_file.blank = cities.length === 0;
  city_file.readable = true;
  city_file.stop = city_file.ignored = null;
  const text = text_of(cities, lines_kept);
  show_text(text);
  city_file.head = new TextEncoder().encode(text);
  city_file.source = new Blob([city_file.head]);
  draw_plane();
  changed();
}

function typed() {
  remember('typing');
  take_text($('text').value);
}

// A text for the program to read as the city file, as it stands in the text area.
function take_text(text) {
  if ($('text').value !== text)
    show_text(text);
  city_file.head = new TextEncoder().encode(text);
  city_file.source = new Blob([city_file.head]);
  city_file.from_text = true;
  changed();
}

// Every change of the city file: the program asked about it, the page's address written.
function changed() {
  withdraw_offer();
  ask();
  write_link();
}

// A file opened: its bytes as they are, for the program's reader to take or refuse. One
// it refuses changes nothing on the page but the status line, which says where and why.
function open_file(file) {
  ask(file, async (answer) => {
    if (!answer.read) {
      const stop = await stop_in(file, answer.stopped_at);
      say('refused', { name: file.name, stop }, true);
      return;
    }
    remember('open');
    await take_file(file, answer);
    say('opened', file.name);
  });
}

function show_text(text, whole = true) {
  $('text').value = text;
  $('text').readOnly = !whole;
  city_file.whole = whole;
}

async function take_file(source, answer) {
  const head = new Uint8Array(await source.slice(0, SHOWN).arrayBuffer());
  city_file.source = source;
  city_file.head = head;
  show_text(utf8.decode(city_file.head), source.size <= SHOWN);
  city_file.from_text = true;
  withdraw_offer();
  take_answer(answer);
  fit_view();
  write_link();
}

// The latest answer to the page's own city file: where the text is what the cities come
// from, the plane shows what the program read; where the reader stopped, in a text it
// refused or before records it does not read, the page says so.
function take_cities_read(answer) {
  find_stop(answer);
  if (!city_file.from_text)
    return;
  city_file.from_text = false;
  city_file.readable = answer.read;
  if (!answer.read) {
    consider_offer(answer);
    return;
  }
  city_file.cities = [];
  for (let k = 0; k < answer.cities.length; k += 2)
    city_file.cities.push({ x: answer.cities[k], y: answer.cities[k + 1] });
  city_file.blank = holds_no_record();
  if (city_file.blank)
    city_file.cities = [];
  if (selected >= city_file.cities.length)
    selected = -1;
}

function save(name, bytes, type) {
  const link = document.createElement('a');
  link.download = name;
  link.href = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type }));
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}
