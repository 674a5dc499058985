// SPDX-License-Identifier: MIT
// The standard streams on POSIX systems: a descriptor from 0 to 2 that is closed at start
// would be the one the next open takes, and the report would go into a file or onto the
// terminal in its place.
#include "console/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void fill_closed_standard_streams()
{
    // open takes the lowest free descriptor, so each closed one gets its null device in
    // turn; a system without one leaves them closed, and there is nothing better to do.
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        int null_device = open("/dev/null", O_RDWR);
        if (null_device >= 0 && null_device != descriptor)
            close(null_device);
    }
}
