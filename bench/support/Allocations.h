#pragma once
// Heap allocations of the whole process, counted through a replaced global
// operator new (bench/support/Allocations.cpp), so a benchmark can report
// how many allocations one frame or one event costs.

namespace bench {

long allocations();

}  // namespace bench
