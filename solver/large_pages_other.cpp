// SPDX-License-Identifier: MIT
// Large pages elsewhere: Windows gives them only to programs with a privilege that users
// do not have, so the table keeps the usual pages.
#include "solver/large_pages.h"

void prefer_large_pages(void*, std::size_t)
{
}
