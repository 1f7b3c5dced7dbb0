#include "xml/XmlNodeArena.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A released node is marked unusable until its block goes, so that a use after release is caught.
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

thread_local TNodeArena* tCurrentArena = nullptr;

std::size_t RoundUp(std::size_t bytes, std::size_t alignment) {
  return (bytes + alignment - 1) & ~(alignment - 1);
}

}  // namespace

// Its holders: the nodes in it, and the arena while it fills it.
struct TNodeArena::TBlock {
  std::atomic<std::size_t> Holders{1};
};

TNodeArena::~TNodeArena() {
  if (FBlock) LetGo(FBlock);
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
    void* memory = std::aligned_alloc(kBlockSize, kBlockSize);
    if (!memory) throw std::bad_alloc();
    if (FBlock) LetGo(FBlock);
    FBlock = new (memory) TBlock;
    at = RoundUp(header, alignment);
  }
  FUsed = at + bytes;
  FBlock->Holders.fetch_add(1, std::memory_order_relaxed);
  return reinterpret_cast<char*>(FBlock) + at;
}

void TNodeArena::Release(void* memory, std::size_t bytes) noexcept {
  ZEZ_POISON(memory, bytes);
  const auto address = reinterpret_cast<std::uintptr_t>(memory);
  LetGo(reinterpret_cast<TBlock*>(address & ~(kBlockSize - 1)));
}

void TNodeArena::LetGo(TBlock* block) noexcept {
  if (block->Holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  block->~TBlock();
  ZEZ_UNPOISON(block, kBlockSize);
  std::free(block);
}

}  // namespace vexa::xml
