#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

// A shared pointer one pointer wide, for an object that very many small owners keep alive (every
// node of a tree keeps its document's context): the count lives in the object, which derives
// TRefCounted. The count is atomic, so owners may let go on any thread.
namespace vexa::platform {

template <class T>
class TRefPtr;

class TRefCounted {
 public:
  TRefCounted(const TRefCounted&) = delete;
  TRefCounted& operator=(const TRefCounted&) = delete;

 protected:
  TRefCounted() = default;
  ~TRefCounted() = default;

 private:
  template <class T>
  friend class TRefPtr;
  mutable std::atomic<std::size_t> FOwners{0};
};

template <class T>
class TRefPtr {
 public:
  TRefPtr() noexcept = default;
  TRefPtr(std::nullptr_t) noexcept {}
  // Takes a share of an object made with new (see MakeRef).
  explicit TRefPtr(T* object) noexcept : FObject(object) { Share(); }
  TRefPtr(const TRefPtr& other) noexcept : FObject(other.FObject) { Share(); }
  TRefPtr(TRefPtr&& other) noexcept : FObject(std::exchange(other.FObject, nullptr)) {}
  TRefPtr& operator=(TRefPtr other) noexcept {
    std::swap(FObject, other.FObject);
    return *this;
  }
  ~TRefPtr() { LetGo(); }

  T* get() const noexcept { return FObject; }
  T& operator*() const noexcept { return *FObject; }
  T* operator->() const noexcept { return FObject; }
  explicit operator bool() const noexcept { return FObject != nullptr; }

  friend bool operator==(const TRefPtr& a, const TRefPtr& b) noexcept {
    return a.FObject == b.FObject;
  }
  friend bool operator==(const TRefPtr& a, std::nullptr_t) noexcept { return !a.FObject; }

 private:
  void Share() noexcept {
    if (FObject) FObject->FOwners.fetch_add(1, std::memory_order_relaxed);
  }
  // The last owner sees every other owner's writes before the object goes.
  void LetGo() noexcept {
    if (FObject && FObject->FOwners.fetch_sub(1, std::memory_order_acq_rel) == 1) delete FObject;
  }

  T* FObject = nullptr;
};

template <class T, class... TArguments>
TRefPtr<T> MakeRef(TArguments&&... arguments) {
  return TRefPtr<T>(new T(std::forward<TArguments>(arguments)...));
}

}  // namespace vexa::platform
