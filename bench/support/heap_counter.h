#pragma once
// Counts C++ heap allocations (the global operator new; SDL's own mallocs are not seen), so
// that a benchmark can show that a steady frame allocates nothing. Linking a benchmark that
// calls HeapAllocations() replaces the program's operator new and delete.
#include <cstddef>

// operator new calls in the whole program so far.
std::size_t HeapAllocations();
