/*
 * Sets up 4096 slots and doubles them when Insert would fill more than half, keeping mask_ and
 * shift_ in step with the size.
 */
#include "key_set.h"

namespace exitrow::levels {

namespace {
constexpr int kInitialBits = 12;
}

KeySet::KeySet() {
  keys_.assign(std::size_t{1} << kInitialBits, kEmpty);
  values_.assign(keys_.size(), 0);
  mask_ = keys_.size() - 1;
  shift_ = 64 - kInitialBits;
}

void KeySet::Clear() {
  // Old values may stay, since they are read only after their key matches.
  for (std::uint32_t slot : used_) keys_[slot] = kEmpty;
  used_.clear();
  size_ = 0;
}

void KeySet::Grow() {
  std::vector<std::uint64_t> oldKeys(keys_.size() * 2, kEmpty);
  std::vector<std::uint32_t> oldValues(keys_.size() * 2, 0);
  oldKeys.swap(keys_);
  oldValues.swap(values_);
  mask_ = keys_.size() - 1;
  // Twice the slots need one more hash bit: 8192 slots shift by 51, not 52.
  --shift_;
  used_.clear();
  size_ = 0;
  for (std::size_t slot = 0; slot < oldKeys.size(); ++slot) {
    // The old entries fill at most a quarter of the new table, so Insert does not call Grow again.
    if (oldKeys[slot] != kEmpty) Insert(oldKeys[slot], oldValues[slot]);
  }
}

}  // namespace exitrow::levels
