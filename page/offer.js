// SPDX-License-Identifier: MIT
// The offer to write a pasted table as the program's "x, y" lines: two columns separated by
// tabs (a spreadsheet's copy), semicolons, full-width commas or blanks, with or without a
// heading line. Only offered, and only where the program reads the lines it would give;
// taken, they are the text, and what is saved is what the program reads.
'use strict';

const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

let offered = null;  // {form, text}: the lines offered for the text that stands now

// The text as "x, y" lines, and the form it had; null where it is not a table of two
// columns of numbers, or already the program's own.
function rewrite_as_records(text) {
  const lines = text.replace(/^\ufeff/, '').split(/\r\n|\r|\n/).map((line) => line.trim()).filter((line) => line !== '');
  if (lines.length === 0)
    return null;
  const pairs = [];
  let form = null, heading = false;
  const forms = [['tab', /\t/], ['wide_comma', /，/], ['semicolon', /[;；]/]];
  for (const [k, line] of lines.entries()) {
    const fields = line.split(/\s*[\t,;，；]\s*|\s+/).filter((field) => field !== '');
    if (fields.length !== 2 || !fields.every((field) => NUMBER.test(field))) {
      // A first line of words is the columns' heading.
      if (k === 0 && /\p{L}/u.test(line)) {
        heading = true;
        continue;
      }
      return null;
    }
    form ??= (forms.find(([, separator]) => separator.test(line)) ?? [/,/.test(line) ? 'comma' : 'blank'])[0];
    pairs.push(fields);
  }
  if (pairs.length === 0 || form === 'comma' && !heading)
    return null;
  return { form: form === 'comma' ? 'heading' : form, text: pairs.map(([x, y]) => `${x}, ${y}\n`).join('') };
}

// A text the program refused: where it is a table it could read written so, the offer.
function consider_offer(answer) {
  const text = $('text').value;
  const rewritten = city_file.whole ? rewrite_as_records(text) : null;
  if (!rewritten)
    return;
  ask(new Blob([rewritten.text]), (check) => {
    if (check.read && $('text').value === text && !city_file.readable) {
      offered = rewritten;
      render_offer();
    }
  });
}

function withdraw_offer() {
  offered = null;
  render_offer();
}

function take_offer() {
  if (!offered)
    return;
  const text = offered.text;
  remember('offer');
  offered = null;
  take_text(text);
  $('text').focus();
}

function render_offer() {
  $('offer').hidden = !offered;
  if (!offered)
    return;
  $('offer-words').textContent = words().offer(words().offer_forms[offered.form]);
  const lines = offered.text.split('\n').filter((line) => line !== '');
  $('offer-lines').textContent = lines.slice(0, 6).join('\n') + (lines.length > 6 ? '\n…' : '');
}
