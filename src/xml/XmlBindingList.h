#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xml/XmlBindingInterface.h"
#include "xml/XmlNodeValue.h"

// Repeated children of a bound element, reached as live lists of their bindings.
namespace vexa::xml {

class TXmlBinding;
struct TDeclaredElement;

// Common ancestor of the list interfaces.
class IXmlBindingList {
 public:
  virtual ~IXmlBindingList() = default;
};
using IXmlBindingListPtr = std::shared_ptr<IXmlBindingList>;

// The repeated structured children of one element, in document order. Indexes are zero-based;
// an index outside the list raises std::out_of_range and changes nothing.
template <class T>
class IXmlBindingComplexList : public IXmlBindingList {
 public:
  using TItem = std::shared_ptr<T>;

  virtual int Count() = 0;
  // A new element at its schema place (after the existing items), bound and returned.
  virtual TItem Add() = 0;
  // A new element just before the item at index (index Count adds), bound and returned.
  virtual TItem Insert(int index) = 0;
  // Takes the item's element, with its subtree, out of the tree.
  virtual void Delete(int index) = 0;
  // As Delete for an item of the list; nothing for anything else.
  virtual void Remove(const TItem& item) = 0;
  virtual TItem GetItem(int index) = 0;
  // A snapshot: later edits do not show in it.
  virtual std::vector<TItem> AsReadOnlyList() = 0;
};

// The repeated text-only children of one element; items are the values of their elements.
template <class T>
class IXmlBindingSimpleList : public IXmlBindingList {
 public:
  virtual int Count() = 0;
  virtual Node<T> Add() = 0;
  virtual Node<T> Insert(int index) = 0;
  virtual void Delete(int index) = 0;
  // Removes the item whose element is the element of the value given.
  virtual void Remove(const Node<T>& item) = 0;
  virtual Node<T> GetItem(int index) = 0;
  virtual std::vector<Node<T>> AsReadOnlyList() = 0;
};

// The items of one declared repeated element of one owner binding: one per owner and element,
// shared by every typed list handed out for it. The items are read from the tree once, when
// the owner's element is first known; from then on the list changes only through its own
// edits, which change the tree with it. Holds its owner weakly.
class TXmlBindingItems {
 public:
  TXmlBindingItems(const std::shared_ptr<TXmlBinding>& owner, const TDeclaredElement& element);

  int Count();
  IXmlBindingPtr Add();
  IXmlBindingPtr Insert(int index);
  void Delete(int index);
  // False when item is not in the list.
  bool Remove(const IXmlBinding* item);
  const IXmlBindingPtr& Item(int index);
  // The declared element name, for messages.
  const std::string& Name() const;
  // Changes whenever the items do (a load, an insertion, a deletion).
  uint64_t Version() const { return FVersion; }

 private:
  std::shared_ptr<TXmlBinding> Owner() const;
  void EnsureLoaded();
  void CheckIndex(int index, int limit) const;

  std::weak_ptr<TXmlBinding> FOwner;
  const TDeclaredElement& FElement;
  std::vector<IXmlBindingPtr> FItems;
  bool FLoaded = false;
  uint64_t FVersion = 0;
};

// A typed list over the items: each item queried as T once, and kept until the items change.
template <class T>
class TXmlBindingComplexList final : public IXmlBindingComplexList<T> {
 public:
  using TItem = typename IXmlBindingComplexList<T>::TItem;

  explicit TXmlBindingComplexList(std::shared_ptr<TXmlBindingItems> items)
      : FItems(std::move(items)) {}

  int Count() override { return FItems->Count(); }
  TItem Add() override { return AsItem(FItems->Add()); }
  TItem Insert(int index) override { return AsItem(FItems->Insert(index)); }
  void Delete(int index) override { FItems->Delete(index); }
  void Remove(const TItem& item) override {
    if (item) FItems->Remove(item.get());
  }
  TItem GetItem(int index) override {
    const IXmlBindingPtr& binding = FItems->Item(index);
    if (FTypedVersion != FItems->Version()) {
      FTyped.clear();
      FTypedVersion = FItems->Version();
    }
    const auto position = static_cast<std::size_t>(index);
    if (position >= FTyped.size()) FTyped.resize(static_cast<std::size_t>(FItems->Count()));
    TItem& typed = FTyped[position];
    if (!typed) typed = AsItem(binding);
    return typed;
  }
  std::vector<TItem> AsReadOnlyList() override {
    std::vector<TItem> items;
    const int count = Count();
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items.push_back(GetItem(i));
    return items;
  }

 private:
  TItem AsItem(const IXmlBindingPtr& binding) const {
    TItem item = std::dynamic_pointer_cast<T>(binding);
    if (binding && !item) {
      throw EBindingException("Binding class of \"" + FItems->Name() +
                              "\" does not implement the list's item interface");
    }
    return item;
  }

  std::shared_ptr<TXmlBindingItems> FItems;
  // The items as T, by index, for the items' version FTypedVersion; empty until asked for.
  std::vector<TItem> FTyped;
  uint64_t FTypedVersion = 0;
};

// The list of a repeated element that the file's version does not have: always empty, never
// raises, creates nothing; Add, Insert and GetItem give an empty reference.
template <class T>
class TInexistentBindingComplexList final : public IXmlBindingComplexList<T> {
 public:
  using TItem = typename IXmlBindingComplexList<T>::TItem;

  int Count() override { return 0; }
  TItem Add() override { return nullptr; }
  TItem Insert(int) override { return nullptr; }
  void Delete(int) override {}
  void Remove(const TItem&) override {}
  TItem GetItem(int) override { return nullptr; }
  std::vector<TItem> AsReadOnlyList() override { return {}; }
};

// Values over a complex list of the items' bindings. A value is named after its element.
template <class T>
class TXmlBindingSimpleList : public IXmlBindingSimpleList<T> {
 public:
  explicit TXmlBindingSimpleList(std::shared_ptr<IXmlBindingComplexList<IXmlBinding>> list)
      : FXmlBindingComplexList(std::move(list)) {}

  int Count() override { return FXmlBindingComplexList->Count(); }
  Node<T> Add() override { return AsValue(FXmlBindingComplexList->Add()); }
  Node<T> Insert(int index) override { return AsValue(FXmlBindingComplexList->Insert(index)); }
  void Delete(int index) override { FXmlBindingComplexList->Delete(index); }
  void Remove(const Node<T>& item) override {
    const IXmlNodePtr element = item.XmlNode();
    if (!element) return;
    for (int i = 0, count = Count(); i < count; ++i) {
      const IXmlBindingPtr binding = FXmlBindingComplexList->GetItem(i);
      if (binding->Node() == element) {
        FXmlBindingComplexList->Delete(i);
        return;
      }
    }
  }
  Node<T> GetItem(int index) override { return AsValue(FXmlBindingComplexList->GetItem(index)); }
  std::vector<Node<T>> AsReadOnlyList() override {
    std::vector<Node<T>> items;
    const int count = Count();
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items.push_back(GetItem(i));
    return items;
  }

 private:
  // An empty reference (from a null list) becomes a null value, so that it cannot be written.
  static Node<T> AsValue(const IXmlBindingPtr& binding) {
    if (!binding) return Node<T>::Inexistent("");
    const IXmlNodePtr element = binding->Node();
    return Node<T>(binding, element ? element->Name() : std::string());
  }

  std::shared_ptr<IXmlBindingComplexList<IXmlBinding>> FXmlBindingComplexList;
};

// The simple list of a repeated element that the file's version does not have: always empty.
template <class T>
class TInexistentBindingSimpleList final : public TXmlBindingSimpleList<T> {
 public:
  TInexistentBindingSimpleList()
      : TXmlBindingSimpleList<T>(std::make_shared<TInexistentBindingComplexList<IXmlBinding>>()) {}
};

}  // namespace vexa::xml
