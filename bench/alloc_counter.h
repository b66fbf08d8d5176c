// Counts calls of the global operator new in this program (every form),
// from any thread, to show that a path allocates nothing.
#pragma once

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench
