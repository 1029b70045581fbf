#pragma once

#include <cstddef>

// How many heap allocations the bench binary has made so far. Every operator new of the binary
// counts here (AllocationCounter.cpp replaces them once for all benchmarks), so a benchmark shows
// that a step allocates nothing by comparing two readings.
size_t AllocationCount();
