// SPDX-License-Identifier: MIT
// The converting writers of the console's output on POSIX systems, which the key wait uses too.
#pragma once

#include <cstdio>

// Writes a GBK text to stdout or stderr in the encoding of where that stream goes, and makes
// it visible at once.
void write_converted(std::FILE* stream, const char* gbk_text);

// Writes a GBK text to the controlling terminal itself, in its encoding.
void show_on_terminal(const char* gbk_text);
