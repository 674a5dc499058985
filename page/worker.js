// SPDX-License-Identifier: MIT
// The page's worker: runs the module (the program's reader, search and picture, and the
// library's walks) off the page's thread, one city file at a time, and sends back what the
// program makes of it.
'use strict';

// The parts the module makes, by their numbers in page_module.cpp.
const REPORT = 0, RESULT_FILE = 1, LENGTH = 2, PICTURE = 3;
// What the module's C library asks of the system and the page does not give: "not supported".
const ENOSYS = 52;
const EBADF = 8;

let program = null;
let memory = null;
// The city file of the run under way, and how far the reader has read it.
let source = null;
let read_so_far = 0;
const file_reader = new FileReaderSync();

// The bytes the reader asks for next, read from the file's blob a window at a time, so that
// a file of any size takes no more memory than the window.
function read_city_file(buffer, capacity) {
  if (read_so_far >= source.size)
    return 0;
  const piece = file_reader.readAsArrayBuffer(source.slice(read_so_far, read_so_far + capacity));
  new Uint8Array(memory.buffer, buffer, piece.byteLength).set(new Uint8Array(piece));
  read_so_far += piece.byteLength;
  return piece.byteLength;
}

// The little of the system the module uses: the clock for the report's timing line, and no
// arguments, environment or open folders. Anything else its C library links is answered
// "not supported".
function system_calls() {
  const view = () => new DataView(memory.buffer);
  return {
    clock_time_get(clock, precision, at) {
      view().setBigUint64(at, BigInt(Date.now()) * 1000000n, true);
      return 0;
    },
    args_sizes_get(count, size) {
      view().setUint32(count, 0, true);
      view().setUint32(size, 0, true);
      return 0;
    },
    environ_sizes_get(count, size) {
      view().setUint32(count, 0, true);
      view().setUint32(size, 0, true);
      return 0;
    },
    args_get() { return 0; },
    environ_get() { return 0; },
    // No folders are open to it: the C library asks at start, and this says "none".
    fd_prestat_get() { return EBADF; },
    proc_exit(status) { throw new Error('the module ended with status ' + status); },
  };
}

function imports_for(module) {
  const given = system_calls();
  const imports = { page: { read_city_file } };
  for (const wanted of WebAssembly.Module.imports(module)) {
    if (wanted.kind !== 'function' || wanted.module !== 'wasi_snapshot_preview1')
      continue;
    imports.wasi_snapshot_preview1 ??= {};
    imports.wasi_snapshot_preview1[wanted.name] = given[wanted.name] ?? (() => ENOSYS);
  }
  return imports;
}

async function start(module_bytes) {
  const module = await WebAssembly.compile(module_bytes);
  const instance = await WebAssembly.instantiate(module, imports_for(module));
  program = instance.exports;
  memory = program.memory;
  program._initialize();
}

function part(which) {
  return new Uint8Array(memory.buffer, program.part_data(which), program.part_size(which)).slice();
}

// One run of the program on a city file (a blob of its bytes), and the walk between the
// ends asked for (the library's: -1 a closed tour, -2 an open path, or the end city), its
// picture in the page's language.
function answer(request) {
  source = request.cities;
  read_so_far = 0;
  const began = performance.now();
  const read = program.run(request.language === 'en' ? 1 : 0, request.start, request.end) === 1;
  const milliseconds = performance.now() - began;
  const count = read ? program.cities_read() : 0;
  return {
    id: request.id,
    read,
    report: part(REPORT),
    result: part(RESULT_FILE),
    length: new TextDecoder().decode(part(LENGTH)),
    picture: part(PICTURE),
    drawn: program.picture_is_drawn() === 1,
    cities: read ? new Float64Array(memory.buffer, program.city_table(), 2 * count).slice() : new Float64Array(0),
    // The walk shown, the programs' or the one asked for: its order, its exact length, its
    // ends as the run took them, whether it is the programs' answer, the library's status.
    order: read ? new Int32Array(memory.buffer, program.walk_order(), count).slice() : new Int32Array(0),
    exact_length: program.walk_length(),
    walk: { start: program.walk_start(), end: program.walk_end(), programs: program.walk_is_programs() === 1,
            status: program.walk_status() },
    stopped_at: program.reader_stopped_at(),
    size: source.size,
    milliseconds,
  };
}

let started = null;
self.onmessage = async (event) => {
  const request = event.data;
  if (request.module) {
    started = start(request.module);
    try {
      await started;
      self.postMessage({ ready: true });
    } catch (error) {
      self.postMessage({ failed: String(error) });
    }
    return;
  }
  await started;
  const made = answer(request);
  self.postMessage(made, [made.report.buffer, made.result.buffer, made.picture.buffer, made.cities.buffer, made.order.buffer]);
};
