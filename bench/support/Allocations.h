// Every heap allocation of a benchmark program is counted: Allocations.cpp, compiled into the
// program, replaces the allocation functions. A measurement reads the count before and after.
#pragma once

#include <cstddef>

namespace bench {

size_t Allocations();

}  // namespace bench
