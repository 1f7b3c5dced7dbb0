#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vexa::xml {

class TXmlNode;
using IXmlNodePtr = std::shared_ptr<TXmlNode>;

// The children of one node. A tree has a list per parent element, so the list is one pointer
// in the node and one block on the heap that holds the count, the room, the version and the
// entries together. It is read as a vector is (begin, end, size, operator[]...), so code written
// for one reads it unchanged; a reference to it sees every later change.
//
// A change that raises (no memory) leaves the list as it was: a growing list is moved into a
// complete new block before anything else changes.
class TXmlChildList {
 public:
  using value_type = IXmlNodePtr;
  using const_iterator = const IXmlNodePtr*;
  using iterator = const_iterator;

  TXmlChildList() noexcept = default;
  ~TXmlChildList() { Release(); }
  TXmlChildList(const TXmlChildList&) = delete;
  TXmlChildList& operator=(const TXmlChildList&) = delete;

  const IXmlNodePtr* begin() const noexcept { return FBlock ? Entries(FBlock) : nullptr; }
  const IXmlNodePtr* end() const noexcept { return begin() + size(); }
  std::size_t size() const noexcept { return FBlock ? FBlock->Count : 0; }
  bool empty() const noexcept { return size() == 0; }
  const IXmlNodePtr& operator[](std::size_t index) const noexcept { return Entries(FBlock)[index]; }
  const IXmlNodePtr& front() const noexcept { return (*this)[0]; }
  const IXmlNodePtr& back() const noexcept { return (*this)[size() - 1]; }

  std::size_t Room() const noexcept { return FBlock ? FBlock->Room : 0; }
  // Grows at every change of the entries; 0 while they never changed.
  uint64_t Version() const noexcept { return FBlock ? FBlock->Version : 0; }

  // Room for room entries exactly, when there is less.
  void Reserve(std::size_t room);
  // A full list doubles its room, so that adding one entry at a time costs constant time on
  // average.
  void PushBack(IXmlNodePtr node);
  // Moves the nodes to the end as one change; the list grows once, to fit exactly.
  void Append(std::span<IXmlNodePtr> nodes);
  // At index <= size().
  void Insert(std::size_t index, IXmlNodePtr node);
  // At index < size(). The entry is released when the list is whole again.
  void Erase(std::size_t index);
  // Moves the entries to the end of to and lets the block go: the list is as new. A subtree is
  // released through this without recursion.
  void MoveTo(std::vector<IXmlNodePtr>& to);

 private:
  // The entries follow the header in the same block.
  struct TBlock {
    uint32_t Count;
    uint32_t Room;
    uint64_t Version;
  };
  static_assert(sizeof(TBlock) % alignof(IXmlNodePtr) == 0, "the entries follow the header");

  static IXmlNodePtr* Entries(TBlock* block) noexcept {
    return reinterpret_cast<IXmlNodePtr*>(reinterpret_cast<std::byte*>(block) + sizeof(TBlock));
  }
  void Grow(std::size_t room);
  void MakeRoomForOne();
  void Release() noexcept;

  TBlock* FBlock = nullptr;
};

}  // namespace vexa::xml
