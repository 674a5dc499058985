// SPDX-License-Identifier: MIT
// Undo and redo of every edit of the city file, on the plane or in the text: each edit
// kept as the city file before it. Typing and moving a city by the keys go on one edit
// until a pause, and a drag is one edit from press to release.
'use strict';

const KEPT_EDITS = 200;
const TYPING_PAUSE = 1000;  // milliseconds

const edits = { back: [], ahead: [], last_kind: null, last_at: 0 };

function city_file_now() {
  return { source: city_file.source, head: city_file.head, whole: city_file.whole, text: $('text').value };
}

// Called before each edit, with its kind: typing and a drag go on the edit before them.
function remember(kind) {
  const now = performance.now();
  const goes_on = kind === edits.last_kind &&
                  (kind === 'drag' || (kind === 'typing' || kind === 'keys') && now - edits.last_at < TYPING_PAUSE);
  edits.last_kind = kind;
  edits.last_at = now;
  if (goes_on)
    return;
  // What the text area shows while typing is the edit already; the file before it is the
  // one the program was last given.
  const before = city_file_now();
  if (kind === 'typing')
    before.text = utf8.decode(city_file.head);
  edits.back.push(before);
  if (edits.back.length > KEPT_EDITS)
    edits.back.shift();
  edits.ahead = [];
  render_edits();
}

// Ends an edit that goes on (a drag, at release), so the next one is an edit of its own.
function edit_done() {
  edits.last_kind = null;
}

function go_back(from, to, nothing) {
  if (from.length === 0) {
    say(nothing);
    return;
  }
  to.push(city_file_now());
  const earlier = from.pop();
  edits.last_kind = null;
  city_file.source = earlier.source;
  city_file.head = earlier.head;
  show_text(earlier.text, earlier.whole);
  city_file.from_text = true;
  unsay();
  changed();
  render_edits();
}

function undo() {
  go_back(edits.back, edits.ahead, 'nothing_to_undo');
}

function redo() {
  go_back(edits.ahead, edits.back, 'nothing_to_redo');
}

function render_edits() {
  $('undo').disabled = edits.back.length === 0;
  $('redo').disabled = edits.ahead.length === 0;
}

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y anywhere on the page, the text area too, whose own undo
// would know nothing of the plane's edits.
function undo_keys(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || event.isComposing)
    return;
  const key = event.key.toLowerCase();
  if (key === 'z' || event.code === 'KeyZ')
    event.shiftKey ? redo() : undo();
  else if (key === 'y' || event.code === 'KeyY')
    redo();
  else
    return;
  event.preventDefault();
}
