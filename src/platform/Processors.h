#pragma once

// The processors that the program may use.
namespace vexa::platform {

// The number of processors this process may run on, as its affinity allows (what `taskset`
// leaves it, not all the machine has); at least 1.
int AvailableProcessors();

}  // namespace vexa::platform
