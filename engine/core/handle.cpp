/*
 * Backs weak handles with one process-wide slot table: the slot index finds an entry and the
 * generation tells whether its target is still the same one. Identity takes a slot in Register and
 * gives it back on destruction.
 */
#include "engine/core/handle.h"

namespace sb {
namespace detail {
namespace {
struct Slot {
  void* ptr = nullptr;
  uint32_t gen = 0;
};
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is the null handle
  return slots;
}
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

uint32_t HandleTable::Alloc(void* ptr, uint32_t* genOut) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = uint32_t(slots.size());
    slots.push_back({});
  }
  slots[slot].ptr = ptr;
  *genOut = slots[slot].gen;
  return slot;
}

void HandleTable::Free(uint32_t slot) {
  auto& slots = Slots();
  if (slot == 0 || slot >= slots.size()) return;
  slots[slot].ptr = nullptr;
  // Handles holding the old generation now fail the match in Get, even after the slot is reused.
  ++slots[slot].gen;
  FreeList().push_back(slot);
}

void* HandleTable::Get(uint32_t slot, uint32_t gen) {
  auto& slots = Slots();
  if (slot >= slots.size()) return nullptr;
  const Slot& s = slots[slot];
  return s.gen == gen ? s.ptr : nullptr;
}

}  // namespace detail

Identity::Identity() = default;
// Leaves slot_ at 0; sharing the source's slot would make both destructors free it.
Identity::Identity(const Identity&) {}
Identity::~Identity() {
  if (slot_) detail::HandleTable::Free(slot_);
}
void Identity::Register(void* self) {
  self_ = self;
  slot_ = detail::HandleTable::Alloc(self, &gen_);
}

}  // namespace sb
