#pragma once

#include <cstddef>
#include <new>

// Memory for the many small nodes of a tree being built. The nodes are packed in blocks aligned
// to their size, so that a node's block is found from its address: the allocator is empty and
// adds nothing to a node, and taking memory is a step forward in the current block. Blocks are
// cut from larger regions, in large pages where the system has them, so that building a large
// tree does not stop at every fresh page; a region goes back to the system when the last node in
// its blocks is released and the arena no longer cuts from it. Nodes may be released in any
// order, on any thread, before or after the arena ends.
namespace vexa::xml {

class TNodeArena {
 public:
  TNodeArena() = default;
  ~TNodeArena();
  TNodeArena(const TNodeArena&) = delete;
  TNodeArena& operator=(const TNodeArena&) = delete;

  // Makes the arena the one that TNodeAllocator takes from on this thread while it lives.
  class TScope {
   public:
    explicit TScope(TNodeArena& arena);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

   private:
    TNodeArena* FPrevious;
  };

  static constexpr std::size_t kMaxBytes = 1024;

  // From the arena in scope; std::logic_error without one.
  static void* Allocate(std::size_t bytes, std::size_t alignment);
  static void Release(void* memory, std::size_t bytes) noexcept;

 private:
  struct TBlock;
  void* Take(std::size_t bytes, std::size_t alignment);
  void NextBlock();
  void NextRegion();
  static void LetGo(TBlock* block) noexcept;
  static void LetGoOfRegion(TBlock* regionStart) noexcept;

  TBlock* FBlock = nullptr;
  std::size_t FUsed = 0;
  // The block at the start of the region that blocks are cut from, and how much is cut.
  TBlock* FRegion = nullptr;
  std::size_t FRegionUsed = 0;
};

// For std::allocate_shared: the node and its control block in one piece of the arena in scope.
template <class T>
class TNodeAllocator {
 public:
  using value_type = T;
  static_assert(sizeof(T) <= TNodeArena::kMaxBytes, "an arena takes small objects only");

  TNodeAllocator() = default;
  // Implicit: the standard library rebinds allocators by conversion.
  template <class U>
  TNodeAllocator(const TNodeAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count != 1) throw std::bad_array_new_length();
    return static_cast<T*>(TNodeArena::Allocate(sizeof(T), alignof(T)));
  }
  void deallocate(T* memory, std::size_t count) noexcept {
    TNodeArena::Release(memory, count * sizeof(T));
  }

  template <class U>
  bool operator==(const TNodeAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace vexa::xml
