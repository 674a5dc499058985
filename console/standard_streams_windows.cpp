// SPDX-License-Identifier: MIT
// The standard streams on Windows: the C library keeps descriptors 0 to 2 for them even where
// they have no handle, and the console is written through the standard handles, which a
// file opened later never becomes; so there is nothing to fill in.
#include "console/console.h"

void fill_closed_standard_streams()
{
}
