/*
 * Adds, removes and moves out child pointers by working directly on the slots of one heap block.
 * Slots below Count hold live pointers and those from Count up to Room are raw memory, so a new
 * last entry is constructed in place while earlier ones are assigned. The adding methods secure
 * room first, the one step that can throw, and only then touch entries, Count and Version. Growing
 * replaces the block, so entry addresses must be fetched after it.
 */
#include "xml/XmlChildList.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace vexa::xml {
namespace {

// The count is 32 bits wide: a text of at most 1 GB cannot hold 4 billion elements.
constexpr std::size_t kMaxRoom = std::numeric_limits<uint32_t>::max();

}  // namespace

void TXmlChildList::Reserve(std::size_t room) {
  if (room > Room()) Grow(room);
}

void TXmlChildList::Grow(std::size_t room) {
  if (room > kMaxRoom) throw std::length_error("child list");
  void* memory = ::operator new(sizeof(TBlock) + room * sizeof(IXmlNodePtr));
  auto* grown = new (memory) TBlock{0, static_cast<uint32_t>(room), 0};
  if (FBlock) {
    IXmlNodePtr* entries = Entries(FBlock);
    std::uninitialized_move_n(entries, FBlock->Count, Entries(grown));
    std::destroy_n(entries, FBlock->Count);
    grown->Count = FBlock->Count;
    // The version carries over because moving to a larger block changes no entry.
    grown->Version = FBlock->Version;
    ::operator delete(FBlock);
  }
  FBlock = grown;
}

void TXmlChildList::MakeRoomForOne() {
  const std::size_t count = size();
  if (count < Room()) return;
  if (count == kMaxRoom) throw std::length_error("child list");
  // A full list of 4 gets room for 8; an empty one starts at 1, since doubling 0 would give no
  // room.
  Grow(count == 0 ? 1 : std::min(2 * count, kMaxRoom));
}

void TXmlChildList::PushBack(IXmlNodePtr node) {
  MakeRoomForOne();
  new (Entries(FBlock) + FBlock->Count) IXmlNodePtr(std::move(node));
  ++FBlock->Count;
  ++FBlock->Version;
}

void TXmlChildList::Append(std::span<IXmlNodePtr> nodes) {
  if (nodes.empty()) return;
  Reserve(size() + nodes.size());
  std::uninitialized_move(nodes.begin(), nodes.end(), Entries(FBlock) + FBlock->Count);
  FBlock->Count += static_cast<uint32_t>(nodes.size());
  ++FBlock->Version;
}

void TXmlChildList::Insert(std::size_t index, IXmlNodePtr node) {
  MakeRoomForOne();
  IXmlNodePtr* entries = Entries(FBlock);
  const std::size_t count = FBlock->Count;
  if (index == count) {
    new (entries + count) IXmlNodePtr(std::move(node));
  } else {
    // With 4 entries and index 1, entry 3 is constructed in raw slot 4, entries 1 and 2 shift to 2
    // and 3, and slot 1 takes the node.
    new (entries + count) IXmlNodePtr(std::move(entries[count - 1]));
    std::move_backward(entries + index, entries + count - 1, entries + count);
    entries[index] = std::move(node);
  }
  ++FBlock->Count;
  ++FBlock->Version;
}

void TXmlChildList::Erase(std::size_t index) {
  IXmlNodePtr* entries = Entries(FBlock);
  const std::size_t count = FBlock->Count;
  const IXmlNodePtr erased = std::move(entries[index]);
  std::move(entries + index + 1, entries + count, entries + index);
  std::destroy_at(entries + count - 1);
  --FBlock->Count;
  ++FBlock->Version;
}

void TXmlChildList::MoveTo(std::vector<IXmlNodePtr>& to) {
  if (!FBlock) return;
  IXmlNodePtr* entries = Entries(FBlock);
  std::move(entries, entries + FBlock->Count, std::back_inserter(to));
  Release();
}

void TXmlChildList::Release() noexcept {
  if (!FBlock) return;
  // The list is already empty when the entries' destructors run.
  TBlock* block = std::exchange(FBlock, nullptr);
  std::destroy_n(Entries(block), block->Count);
  ::operator delete(block);
}

}  // namespace vexa::xml
