// SPDX-License-Identifier: MIT
// The start of the page: its parts wired to the buttons, the keys and the text, the worker
// started, and the cities to begin with: the link's, or the sample that comes with the
// program. The page's scripts are joined into one, this one last, so each sees the
// others' names; nothing runs before start().
'use strict';

function $(id) {
  return document.getElementById(id);
}

function start() {
  listen_to_pointer();
  $('plane').addEventListener('keydown', plane_key);
  // The keys' cursor shows while the plane has the keys.
  $('plane').addEventListener('focus', draw_plane);
  $('plane').addEventListener('blur', draw_plane);
  window.addEventListener('resize', draw_plane);
  first_view();
  $('fit').addEventListener('click', fit_view);
  $('remove').addEventListener('click', () => remove_city(selected));
  $('clear').addEventListener('click', clear_cities);
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  $('random').addEventListener('click', random_cities);
  $('text').addEventListener('input', () => { unsay(); typed(); });
  $('offer-take').addEventListener('click', take_offer);
  $('open-button').addEventListener('click', () => $('open').click());
  $('open').addEventListener('change', () => {
    const file = $('open').files[0];
    $('open').value = '';
    if (file)
      open_file(file);
  });
  $('save-cities').addEventListener('click', () => save('citys.txt', city_file.source, 'text/plain'));
  $('save-result').addEventListener('click', save_result);
  $('save-picture').addEventListener('click', save_picture);
  $('save-png').addEventListener('click', save_png);
  for (const control of ['walk-kind', 'walk-start', 'walk-end'])
    $(control).addEventListener('change', choose_walk);
  $('language').addEventListener('click', () => {
    language = language === 'zh' ? 'en' : 'zh';
    render_words();
    ask_in_language();
  });
  document.addEventListener('keydown', undo_keys);
  window.addEventListener('hashchange', () => open_link(true));
  render_words();
  render_edits();
  draw_plane();
  start_worker();
  if (!open_link(false)) {
    const sample = new Blob([$('sample').textContent]);
    ask(sample, (answer) => take_file(sample, answer));
  }
}

start();
