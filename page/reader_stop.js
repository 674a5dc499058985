// SPDX-License-Identifier: MIT
// Where the program's reader stopped in the city file, found from the byte it stopped at:
// the line and character of the byte it could not take and what kind of thing stands
// there, or where the records it does not read begin.
'use strict';

// Where the reader stopped in the city file, said in words once it is found: the line
// and character of the byte it could not take, or where the records it leaves begin.
async function find_stop(answer) {
  const source = city_file.source;
  city_file.stop = city_file.ignored = null;
  if (!answer.read) {
    const stop = await stop_in(source, answer.stopped_at);
    if (source === city_file.source)
      city_file.stop = stop;
  } else if (answer.cities.length === 2 * MAX_CITIES && answer.stopped_at < answer.size) {
    const at = await stop_in(source, answer.stopped_at);
    if (source === city_file.source && at.character !== '\x1a')
      city_file.ignored = at;
  }
  render_status();
}

// The place of a byte of the city file, and what kind of thing the reader met there. The
// reader stops at the first byte that does not fit its records: this tells the user what
// the byte is, and what stands before it, no more.
async function stop_in(source, offset) {
  const before = new Uint8Array(await source.slice(0, offset).arrayBuffer());
  const after = new Uint8Array(await source.slice(offset, offset + 256).arrayBuffer());
  let line = 1, line_start = 0;
  for (let k = 0; k < before.length; ++k) {
    if (before[k] === 0x0a) {
      ++line;
      line_start = k + 1;
    }
  }
  const column = [...utf8.decode(before.subarray(line_start)).replace(/^\ufeff/, '')].length + 1;
  const strict = new TextDecoder('utf-8', { fatal: true });
  let character = null;
  for (let n = 1; n <= Math.min(4, after.length) && character === null; ++n) {
    try {
      character = strict.decode(after.subarray(0, n));
    } catch {
      // not a whole character yet
    }
  }
  const stop = { line, column, character, kind: 'number_wanted' };
  const last = before.length ? String.fromCharCode(before[before.length - 1]) : '';
  if (character === null || /^[\x00-\x08\x0e-\x1f\x7f\ufeff]$/.test(character) && character !== '\x1a') {
    stop.kind = 'not_text';
    stop.character = after.length ? '0x' + after[0].toString(16).toUpperCase().padStart(2, '0') : '';
  } else if (character === '\uff0c') {
    stop.kind = 'wide_comma';
  } else if (/^\p{L}$/u.test(character)) {
    stop.kind = 'letter';
  } else if (character === ' ' || character === '\t') {
    const next = utf8.decode(after).replace(/^[ \t\n\v\f\r]*/, '');
    stop.kind = next.startsWith(',') ? 'blank_before_comma' : 'separator';
  } else if (/[0-9.]/.test(last)) {
    stop.kind = 'separator';
  }
  return stop;
}
