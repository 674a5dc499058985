// SPDX-License-Identifier: MIT
// The link that keeps the cities: the page's address holds the city file's bytes exactly,
// in its fragment, which never leaves the browser, and after them the walk chosen, where it
// is another than the closed tour from 00; opened, the address gives the same cities and
// the same walk, with no server.
'use strict';

const LINK_PREFIX = '#citys.txt=';
// Addresses much longer than this are cut or refused by some browsers and mail programs.
const LINK_LIMIT = 32 * 1024;
// Bytes that stand for themselves in a fragment; every other is %XX.
const AS_THEY_ARE = /[A-Za-z0-9\-._~!$'()*+,;=:@/?]/;

let link_fits = true;

function fragment_of(bytes) {
  let text = '';
  for (const byte of bytes) {
    const c = String.fromCharCode(byte);
    text += AS_THEY_ARE.test(c) ? c : '%' + byte.toString(16).toUpperCase().padStart(2, '0');
  }
  return text;
}

// The bytes of the city file the address holds, or null where it holds none.
function link_bytes(address = location.hash) {
  if (!address.startsWith(LINK_PREFIX))
    return null;
  const text = walk_from_link(address.slice(LINK_PREFIX.length)).rest;
  const bytes = [];
  for (let k = 0; k < text.length; ++k) {
    if (text[k] === '%' && /^[0-9A-Fa-f]{2}$/.test(text.slice(k + 1, k + 3))) {
      bytes.push(parseInt(text.slice(k + 1, k + 3), 16));
      k += 2;
    } else {
      bytes.push(...new TextEncoder().encode(text[k]));
    }
  }
  return new Uint8Array(bytes);
}

// The address written anew for the city file as it stands, with no new entry in the
// browser's history: a page's edits are not pages to go back to.
async function write_link() {
  const source = city_file.source;
  link_fits = source.size <= LINK_LIMIT;
  let address = location.href.replace(/#.*$/, '');
  if (link_fits) {
    const bytes = source.size <= city_file.head.length ? city_file.head : new Uint8Array(await source.arrayBuffer());
    if (source !== city_file.source)
      return;
    address += LINK_PREFIX + fragment_of(bytes) + walk_link_text();
  }
  if (address !== location.href)
    history.replaceState(null, '', address);
  render_link_note();
}

function render_link_note() {
  $('link-note').textContent = link_fits ? words().link : words().link_too_large;
}

// A link opened, or an address changed in the address bar: its cities, as an edit.
function open_link(edit) {
  const bytes = link_bytes();
  if (!bytes)
    return false;
  Object.assign(walk, walk_from_link(location.hash.slice(LINK_PREFIX.length)).chosen);
  const source = new Blob([bytes]);
  ask(source, (answer) => {
    if (edit)
      remember('link');
    take_file(source, answer);
  });
  return true;
}
