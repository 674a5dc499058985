// SPDX-License-Identifier: MIT
// Large pages on Linux: transparent huge pages for the whole 2 MiB pages within the range.
#include "solver/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

void prefer_large_pages(void* start, std::size_t size)
{
    constexpr uintptr_t HUGE_PAGE = uintptr_t(1) << 21;
    uintptr_t first = (reinterpret_cast<uintptr_t>(start) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(start) + size) & ~(HUGE_PAGE - 1);
    // A system without them says no, and the pages stay small: nothing else changes.
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
