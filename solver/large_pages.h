// SPDX-License-Identifier: MIT
// Asks the system to back a large table with large pages where it can: touching 40 MiB for
// the first time in pages of 4 KiB takes ten thousand page faults, a third of a search's
// time. One implementation file per system; the build picks it.
#pragma once

#include <cstddef>

void prefer_large_pages(void* start, std::size_t size);
