#include "platform/MemoryPages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vexa::platform {

#if defined(__linux__)

namespace {

// Advises the whole pages of `pageSize` (a power of two) in [begin, end); returns where the
// pages advised end, or 0 when there were none or the system refused.
std::uintptr_t AdviseWholePages(const char* begin, const char* end, std::uintptr_t pageSize,
                                int advice) {
  const std::uintptr_t first =
      (reinterpret_cast<std::uintptr_t>(begin) + pageSize - 1) & ~(pageSize - 1);
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(pageSize - 1);
  if (last <= first) return 0;
  return madvise(reinterpret_cast<void*>(first), last - first, advice) == 0 ? last : 0;
}

}  // namespace

void AdviseLargePages(const char* memory, std::size_t bytes) {
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  AdviseWholePages(memory, memory + bytes, kLargePage, MADV_HUGEPAGE);
}

const char* GiveBackPages(const char* begin, const char* end) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t last = AdviseWholePages(begin, end, page, MADV_DONTNEED);
  return last != 0 ? reinterpret_cast<const char*>(last) : begin;
}

#else

void AdviseLargePages(const char*, std::size_t) {}

const char* GiveBackPages(const char* begin, const char*) {
  return begin;
}

#endif

}  // namespace vexa::platform
