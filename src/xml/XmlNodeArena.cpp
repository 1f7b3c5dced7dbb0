#include "xml/XmlNodeArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/Sanitizers.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if ZEZ_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
// A released node is marked unusable until its region goes, so that a use after release is
// caught.
#define ZEZ_POISON(memory, bytes) ASAN_POISON_MEMORY_REGION(memory, bytes)
#define ZEZ_UNPOISON(memory, bytes) ASAN_UNPOISON_MEMORY_REGION(memory, bytes)
#else
#define ZEZ_POISON(memory, bytes) ((void)(memory), (void)(bytes))
#define ZEZ_UNPOISON(memory, bytes) ((void)(memory), (void)(bytes))
#endif

namespace vexa::xml {
namespace {

// Large enough that taking a block is rare, small enough that a block freed by its last node is
// a small loss while its neighbours live on.
constexpr std::size_t kBlockSize = 64 * 1024;
// Blocks are cut from regions taken from the system, each twice the last up to the size of a
// large page: a small tree takes one block, a large one its memory in few large pieces.
constexpr std::size_t kLargestRegion = 2 * 1024 * 1024;

thread_local TNodeArena* tCurrentArena = nullptr;

std::size_t RoundUp(std::size_t bytes, std::size_t alignment) {
  return (bytes + alignment - 1) & ~(alignment - 1);
}

// The leak checker reads the heap for pointers, not mapped memory: under it the regions come
// from the heap, so that the nodes' own allocations stay reachable through them.
#if defined(__linux__) && !ZEZ_ADDRESS_SANITIZER

// Memory of `bytes` aligned to `alignment` (both powers of two, at least a page). A region of
// the largest size is offered to the system for a large page: a large tree then takes its
// memory in one fault per 2 MB instead of one per 4 KB page.
void* TakeRegionMemory(std::size_t bytes, std::size_t alignment) {
  const std::size_t mapped = bytes + alignment;
  void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(memory);
  const std::uintptr_t aligned = RoundUp(start, alignment);
  if (aligned > start) munmap(memory, aligned - start);
  munmap(reinterpret_cast<void*>(aligned + bytes), start + mapped - aligned - bytes);
  void* region = reinterpret_cast<void*>(aligned);
  if (bytes == kLargestRegion) madvise(region, bytes, MADV_HUGEPAGE);
  return region;
}

void GiveRegionMemoryBack(void* region, std::size_t bytes) noexcept {
  munmap(region, bytes);
}

#else

void* TakeRegionMemory(std::size_t bytes, std::size_t alignment) {
  void* memory = std::aligned_alloc(alignment, bytes);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void GiveRegionMemoryBack(void* region, std::size_t) noexcept {
  std::free(region);
}

#endif

}  // namespace

// Its holders: the nodes in it, and the arena while it fills it. The block at the start of a
// region also keeps the region's own count: its blocks that have holders, and the arena while it
// cuts blocks from it.
struct TNodeArena::TBlock {
  explicit TBlock(TBlock* regionStart, std::size_t regionBytes = 0)
      : RegionStart(regionStart ? regionStart : this), RegionBytes(regionBytes) {}
  std::atomic<std::size_t> Holders{0};
  TBlock* RegionStart;
  std::atomic<std::size_t> RegionHolders{1};
  std::size_t RegionBytes;
};

TNodeArena::~TNodeArena() {
  if (FBlock) LetGo(FBlock);
  if (FRegion) LetGoOfRegion(FRegion);
}

TNodeArena::TScope::TScope(TNodeArena& arena) : FPrevious(tCurrentArena) {
  tCurrentArena = &arena;
}

TNodeArena::TScope::~TScope() {
  tCurrentArena = FPrevious;
}

void* TNodeArena::Allocate(std::size_t bytes, std::size_t alignment) {
  if (!tCurrentArena) throw std::logic_error("no node arena in scope");
  return tCurrentArena->Take(bytes, alignment);
}

void* TNodeArena::Take(std::size_t bytes, std::size_t alignment) {
  const std::size_t header = RoundUp(sizeof(TBlock), alignof(std::max_align_t));
  std::size_t at = RoundUp(FUsed, alignment);
  if (!FBlock || at + bytes > kBlockSize) {
    NextBlock();
    at = RoundUp(header, alignment);
  }
  FUsed = at + bytes;
  FBlock->Holders.fetch_add(1, std::memory_order_relaxed);
  return reinterpret_cast<char*>(FBlock) + at;
}

void TNodeArena::NextBlock() {
  if (!FRegion || FRegionUsed == FRegion->RegionBytes) NextRegion();
  void* memory = reinterpret_cast<char*>(FRegion) + FRegionUsed;
  TBlock* block = FRegionUsed == 0 ? FRegion : new (memory) TBlock(FRegion);
  block->Holders.store(1, std::memory_order_relaxed);
  FRegion->RegionHolders.fetch_add(1, std::memory_order_relaxed);
  FRegionUsed += kBlockSize;
  if (FBlock) LetGo(FBlock);
  FBlock = block;
}

void TNodeArena::NextRegion() {
  const std::size_t bytes =
      FRegion ? std::min(2 * FRegion->RegionBytes, kLargestRegion) : kBlockSize;
  TBlock* region = new (TakeRegionMemory(bytes, bytes)) TBlock(nullptr, bytes);
  if (FRegion) LetGoOfRegion(FRegion);
  FRegion = region;
  FRegionUsed = 0;
}

void TNodeArena::Release(void* memory, std::size_t bytes) noexcept {
  ZEZ_POISON(memory, bytes);
  const auto address = reinterpret_cast<std::uintptr_t>(memory);
  LetGo(reinterpret_cast<TBlock*>(address & ~(kBlockSize - 1)));
}

void TNodeArena::LetGo(TBlock* block) noexcept {
  if (block->Holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  LetGoOfRegion(block->RegionStart);
}

void TNodeArena::LetGoOfRegion(TBlock* start) noexcept {
  if (start->RegionHolders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  const std::size_t bytes = start->RegionBytes;
  ZEZ_UNPOISON(start, bytes);
  GiveRegionMemoryBack(start, bytes);
}

}  // namespace vexa::xml
