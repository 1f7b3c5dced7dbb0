#include "platform/Processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace vexa::platform {

int AvailableProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

}  // namespace vexa::platform
