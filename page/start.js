// SPDX-License-Identifier: MIT
// The start of the page: its parts wired to the buttons and the text, the worker started,
// and the sample city file that comes with the program to begin with. The page's scripts
// are joined into one, words, status, city text, answer, plane and this one last, so each
// sees the others' names; nothing runs before start().
'use strict';

function $(id) {
  return document.getElementById(id);
}

function start() {
  listen_to_plane();
  $('fit').addEventListener('click', fit_view);
  $('remove').addEventListener('click', () => remove_city(selected));
  $('clear').addEventListener('click', clear_cities);
  $('text').addEventListener('input', () => { unsay(); typed(); });
  $('open').addEventListener('change', () => {
    const file = $('open').files[0];
    $('open').value = '';
    if (file)
      open_file(file);
  });
  $('save-cities').addEventListener('click', () => save('citys.txt', city_file.source, 'text/plain'));
  $('save-result').addEventListener('click', save_result);
  $('save-picture').addEventListener('click', save_picture);
  $('language').addEventListener('click', () => {
    language = language === 'zh' ? 'en' : 'zh';
    render_words();
  });
  render_words();
  draw_plane();
  start_worker();
  const sample = new Blob([$('sample').textContent]);
  ask(sample, (answer) => take_file(sample, answer));
}

start();
