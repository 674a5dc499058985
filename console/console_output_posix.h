// SPDX-License-Identifier: MIT
// The converting writer the console's output and the status line share on POSIX systems.
#pragma once

#include <cstdio>

// Writes a GBK text to stdout or stderr in the encoding of where that stream goes, and makes
// it visible at once.
void write_converted(std::FILE* stream, const char* gbk_text);
