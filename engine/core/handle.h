// Weak handles to objects and components.
//
// A `Ref<T>` names an object or component by slot and generation. Once its target is destroyed it
// reads as none, so game code can hold references across frames and scene reloads safely.
// Copying a component while cloning a subtree registers every Ref copied with it, so the clone can
// re-point references that pointed inside the copied subtree at the copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace sb {

class Object;
class Component;

namespace detail {

// Process-wide table of live objects and components. Slot 0 is never used (the null handle).
// It is the process's, not an engine's, because a Ref names no engine: with one table a Ref
// always finds its own target or none, whichever engine is current, and a Ref kept past its
// engine reads as none (a table per engine would let it name an object of the next engine).
class HandleTable {
 public:
  static uint32_t Alloc(void* ptr, uint32_t* genOut);
  static void Free(uint32_t slot);
  static void* Get(uint32_t slot, uint32_t gen);
};

class RefBase;
// While a subtree is being copied, every RefBase copy-constructed lands here.
struct RefCollector {
  std::vector<RefBase*> refs;
};
// The collector of the clone the current engine is making, or null (engine.cpp).
RefCollector* ActiveRefCollector();

class RefBase {
 public:
  RefBase() = default;
  RefBase(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
  RefBase(const RefBase& o) : slot_(o.slot_), gen_(o.gen_) {
    if (RefCollector* c = ActiveRefCollector()) c->refs.push_back(this);
  }
  RefBase& operator=(const RefBase& o) = default;
  uint32_t Slot() const { return slot_; }
  uint32_t Gen() const { return gen_; }
  void Repoint(uint32_t slot, uint32_t gen) { slot_ = slot; gen_ = gen; }
  void* Raw() const { return slot_ ? HandleTable::Get(slot_, gen_) : nullptr; }

 protected:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace detail

// Objects and components carry the identity a Ref points at.
class Identity {
 public:
  uint32_t HandleSlot() const { return slot_; }
  uint32_t HandleGen() const { return gen_; }

 protected:
  Identity();
  Identity(const Identity&);  // a copy is a new identity
  Identity& operator=(const Identity&) = delete;
  ~Identity();
  void* self_ = nullptr;

 private:
  friend class Object;
  friend class Component;
  void Register(void* self);
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

template <class T>
class Ref : public detail::RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* p) : RefBase(p ? p->HandleSlot() : 0, p ? p->HandleGen() : 0) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& o) : RefBase(o) {}
  Ref(const Ref&) = default;
  Ref& operator=(const Ref&) = default;
  Ref& operator=(const T* p) {
    slot_ = p ? p->HandleSlot() : 0;
    gen_ = p ? p->HandleGen() : 0;
    return *this;
  }

  T* Get() const;
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  void Reset() { slot_ = gen_ = 0; }
};

}  // namespace sb
