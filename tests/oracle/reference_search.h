// SPDX-License-Identifier: MIT
// The search written exactly as its plain steps go, one tour at a time: the reference the
// engine is held to, in the tests and the benchmark.
#pragma once

#include <cstdint>

void reference_search_tours(int32_t depth);
