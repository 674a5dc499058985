// SPDX-License-Identifier: MIT
// Search tables: placed on the caller's storage, or grown on the heap to the search asked.
#include "solver/search_table.h"

#include <cstdlib>

namespace {

// The entries from the first boundary of their alignment in the storage, the dead bits
// after them.
void place(search_table& table, void* storage, int capacity)
{
    const std::uintptr_t alignment = table_alignment(capacity);
    auto at = reinterpret_cast<std::uintptr_t>(storage);
    at = (at + alignment - 1) & ~(alignment - 1);
    table.entries = reinterpret_cast<double*>(at);
    table.dead = reinterpret_cast<uint64_t*>(table.entries + table_entries(capacity));
    table.capacity = capacity;
    table.large_pages_asked = false;
}

}  // namespace

search_table table_on(void* storage, int capacity)
{
    search_table table;
    place(table, storage, capacity);
    return table;
}

bool fit_table(search_table& table, int free_count)
{
    if (table.owned && table.capacity >= free_count)
        return true;
    // The pages of the storage are the system's until a search first touches them.
    void* storage = std::malloc(table_bytes(free_count));
    if (!storage)
        return false;
    release_table(table);
    table.owned = storage;
    place(table, storage, free_count);
    return true;
}

void release_table(search_table& table)
{
    std::free(table.owned);
    table.owned = nullptr;
    table.entries = nullptr;
    table.dead = nullptr;
    table.capacity = 0;
}
