// SPDX-License-Identifier: MIT
// Asks the system to back a large table with large pages where it can: a search's first
// touch of its table in small pages takes a page fault for every one of them. One
// implementation file per system; the build picks it.
#pragma once

#include <cstddef>

void prefer_large_pages(void* start, std::size_t size);
