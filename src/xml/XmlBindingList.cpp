/*
 * Keeps the bindings of one repeated child element in step with the tree. Calls that need the
 * items load them from the owner's element if that has not happened yet. Edits then change the
 * tree first and the vector after it, and raise the version by which a typed list notices that its
 * cached items are stale. Reading works without an owner element, while inserting creates it and
 * needs a living owner.
 */
#include "xml/XmlBindingList.h"

#include <fmt/format.h>

#include <stdexcept>

#include "xml/XmlBinding.h"
#include "xml/XmlBindingOrder.h"

namespace vexa::xml {

TXmlBindingItems::TXmlBindingItems(const std::shared_ptr<TXmlBinding>& owner,
                                   const TDeclaredElement& element)
    : FOwner(owner), FElement(element) {}

const std::string& TXmlBindingItems::Name() const {
  return FElement.Name;
}

std::shared_ptr<TXmlBinding> TXmlBindingItems::Owner() const {
  std::shared_ptr<TXmlBinding> owner = FOwner.lock();
  if (!owner) {
    throw EBindingException(fmt::format("The owner of the list \"{}\" is gone", FElement.Name));
  }
  return owner;
}

void TXmlBindingItems::EnsureLoaded() {
  if (FLoaded) return;
  const std::shared_ptr<TXmlBinding> owner = FOwner.lock();
  const IXmlNodePtr ownerElement = owner ? owner->Node() : nullptr;
  // An absent element leaves FLoaded false, so the list counts as empty and the next call looks
  // again.
  if (!ownerElement) return;
  for (const auto& child : ownerElement->Childs()) {
    // Local names are compared, so the prefix used in the document does not matter.
    if (child->IsTagNode() && child->LocalName() == FElement.LocalName) {
      FItems.push_back(TXmlBinding::Create(FElement.BindingClass, child, owner));
    }
  }
  FLoaded = true;
  ++FVersion;
}

void TXmlBindingItems::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) {
    throw std::out_of_range(
        fmt::format("Argument out of range: index {} of the list \"{}\"", index, FElement.Name));
  }
}

int TXmlBindingItems::Count() {
  EnsureLoaded();
  return static_cast<int>(FItems.size());
}

IXmlBindingPtr TXmlBindingItems::Add() {
  return Insert(Count());
}

IXmlBindingPtr TXmlBindingItems::Insert(int index) {
  // Checked before EnsureNode, so that a bad index creates no element. With 3 items, index 3
  // appends and index 4 raises.
  CheckIndex(index, Count() + 1);
  const std::shared_ptr<TXmlBinding> owner = Owner();
  const IXmlNodePtr ownerElement = owner->EnsureNode();
  if (!ownerElement) {
    throw EBindingException(fmt::format("No element can hold the list \"{}\"", FElement.Name));
  }
  // Must run before the new element enters the tree, or the load would pick it up and list it
  // twice.
  EnsureLoaded();
  // Before the item at index, or, for a new last item, at the element's schema place.
  const auto position = static_cast<std::size_t>(index);
  const IXmlNodePtr next = position < FItems.size() ? FItems[position]->Node() : nullptr;
  const std::size_t nextIndex = next ? ownerElement->IndexOfChild(next.get()) : std::string::npos;
  TOrderOfTags& order = owner->OrderOfTags();
  const IXmlNodePtr element = nextIndex == std::string::npos
                                  ? order.InsertElement(ownerElement, FElement.Name)
                                  : order.InsertElement(ownerElement, FElement.Name, nextIndex);
  IXmlBindingPtr item = TXmlBinding::Create(FElement.BindingClass, element, owner);
  FItems.insert(FItems.begin() + index, item);
  ++FVersion;
  return item;
}

void TXmlBindingItems::Delete(int index) {
  CheckIndex(index, Count());
  const auto position = FItems.begin() + index;
  // An item whose element is absent or already detached still leaves the list.
  if (const IXmlNodePtr element = (*position)->Node()) {
    if (const IXmlNodePtr parent = element->Parent()) parent->RemoveChild(element.get());
  }
  FItems.erase(position);
  ++FVersion;
}

bool TXmlBindingItems::Remove(const IXmlBinding* item) {
  EnsureLoaded();
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i].get() == item) {
      Delete(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

// The reference points into the vector, so it holds only until the next insertion or deletion.
const IXmlBindingPtr& TXmlBindingItems::Item(int index) {
  CheckIndex(index, Count());
  return FItems[static_cast<std::size_t>(index)];
}

}  // namespace vexa::xml
