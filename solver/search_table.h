// SPDX-License-Identifier: MIT
// The room a search works in: the table of the states of partial walks, one dead bit for
// each set of free cities, and the steps of the search under way. A search reads and writes
// nothing else, so searches in different tables run at once, one table to a thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "solver/state_table.h"

struct search_table {
    double* entries = nullptr;  // aligned as table_alignment says
    uint64_t* dead = nullptr;
    int capacity = 0;           // the most free cities a search in it may have
    void* owned = nullptr;      // the storage of a table grown by fit_table, or null
    bool large_pages_asked = false;
    search_steps steps;
};

// Large pages of 2 MiB: touching a large table for the first time in pages of 4 KiB takes
// a page fault for every 4 KiB. From this many free cities on, the table asks for them:
// below, clearing a whole large page when it is first touched costs as much as the page
// faults of the few rows a search uses, or more.
constexpr std::size_t LARGE_PAGE = std::size_t(1) << 21;
constexpr int LARGE_PAGE_FREE = 13;

// Where a table's entries start: on a large page where it asks for them, else on a line of
// the cache.
constexpr std::size_t table_alignment(int capacity)
{
    return capacity >= LARGE_PAGE_FREE ? LARGE_PAGE : 64;
}

// The bytes of storage a table for so many free cities takes: its entries, its dead bits
// and the room to start the entries where they start.
constexpr std::size_t table_entries(int free_count)
{
    return free_count > 0 ? std::size_t(free_count) << (free_count - 1) : 0;
}
constexpr std::size_t dead_words(int free_count)
{
    return ((std::size_t(1) << free_count) + 63) / 64;
}
constexpr std::size_t table_bytes(int free_count)
{
    return table_entries(free_count) * sizeof(double) + dead_words(free_count) * sizeof(uint64_t) +
           table_alignment(free_count);
}

// A table on storage of the caller's, of table_bytes(capacity) bytes or more, which must
// live as long as the table.
search_table table_on(void* storage, int capacity);

// Grows a table of its own (one that table_on did not make) to room for free_count free
// cities, where it has less. False where the memory cannot be had; the table is then as
// it was.
bool fit_table(search_table& table, int free_count);

// Gives back the storage a table grown by fit_table holds; the table is then empty.
void release_table(search_table& table);
