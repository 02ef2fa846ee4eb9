/*
 * Sets up, empties and doubles the slot table behind the inline lookups; used_ lists the filled
 * slots, so neither Clear nor Grow has to scan the whole table.
 */
#include "reference/key_set.h"

namespace exitrow::levels::reference {

namespace {
constexpr int kInitialBits = 12;
}

KeySet::KeySet() {
  slots_.assign(std::size_t{1} << kInitialBits, Slot{kEmpty, 0});
  mask_ = slots_.size() - 1;
  shift_ = 64 - kInitialBits;
}

void KeySet::Clear() {
  for (std::uint32_t slot : used_) slots_[slot].key = kEmpty;
  used_.clear();
  size_ = 0;
  mask_ = (std::size_t{1} << kInitialBits) - 1;
  shift_ = 64 - kInitialBits;
}

void KeySet::Grow() {
  moving_.clear();
  for (std::uint32_t slot : used_) {
    moving_.push_back(slots_[slot]);
    slots_[slot].key = kEmpty;
  }
  used_.clear();
  size_ = 0;
  mask_ = mask_ * 2 + 1;
  // The shift must follow the mask: 4096 slots go with 52, 8192 with 51.
  --shift_;
  if (slots_.size() < mask_ + 1) slots_.resize(mask_ + 1, Slot{kEmpty, 0});
  for (const Slot& slot : moving_) FindOrInsert(slot.key, slot.value);
}

}  // namespace exitrow::levels::reference
