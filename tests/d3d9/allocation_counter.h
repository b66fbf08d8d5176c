// A replaced global operator new that counts, for the tests that show a hot
// path allocates nothing. Link allocation_counter.cpp into the test's own
// executable: the replacement is process-wide.
#pragma once

namespace d3d9_test {

// Allocations through operator new since the program started.
long AllocationCount();

}  // namespace d3d9_test
