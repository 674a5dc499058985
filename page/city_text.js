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

function text_of(cities) {
  return cities.map((c) => `${coordinate_text(c.x)}, ${coordinate_text(c.y)}\n`).join('');
}

// The cities changed on the plane: the text is written anew from them.
function set_cities(cities) {
  city_file.cities = cities;
  city_file.blank = cities.length === 0;
  city_file.readable = true;
  const text = text_of(cities);
  show_text(text);
  city_file.head = new TextEncoder().encode(text);
  city_file.source = new Blob([city_file.head]);
  draw_plane();
  ask();
}

function typed() {
  city_file.head = new TextEncoder().encode($('text').value);
  city_file.source = new Blob([city_file.head]);
  city_file.from_text = true;
  ask();
}

// A file opened: its bytes as they are, for the program's reader to take or refuse. One
// it refuses changes nothing on the page.
function open_file(file) {
  ask(file, async (answer) => {
    if (!answer.read) {
      say('refused', file.name, true);
      return;
    }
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
  city_file.source = source;
  city_file.head = new Uint8Array(await source.slice(0, SHOWN).arrayBuffer());
  show_text(utf8.decode(city_file.head), source.size <= SHOWN);
  city_file.from_text = true;
  take_answer(answer);
  fit_view();
}

// The latest answer to the page's own city file: where the text is what the cities come
// from, the plane shows what the program read.
function take_cities_read(answer) {
  if (!city_file.from_text)
    return;
  city_file.from_text = false;
  city_file.readable = answer.read;
  if (!answer.read)
    return;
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
