// Open-addressed hash map from a packed board key to a 32-bit index. Buffers stay allocated between
// uses: Clear() only resets the slots that were filled, so many small searches cost no more than
// their own size.
#pragma once

#include <cstdint>
#include <vector>

namespace exitrow::levels {

class KeySet {
 public:
  // No packed key sets all 64 bits: keys use at most 3 bits for each of 18 blocks.
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static constexpr std::uint32_t kMissing = ~std::uint32_t{0};

  KeySet();

  // Inserts key with value; returns false (and leaves the value) when the key is already present.
  bool Insert(std::uint64_t key, std::uint32_t value) {
    if ((size_ + 1) * 2 > keys_.size()) Grow();
    std::size_t slot = SlotOf(key);
    while (keys_[slot] != kEmpty) {
      if (keys_[slot] == key) return false;
      slot = (slot + 1) & mask_;
    }
    keys_[slot] = key;
    values_[slot] = value;
    used_.push_back(static_cast<std::uint32_t>(slot));
    ++size_;
    return true;
  }

  std::uint32_t Find(std::uint64_t key) const {
    std::size_t slot = SlotOf(key);
    while (keys_[slot] != kEmpty) {
      if (keys_[slot] == key) return values_[slot];
      slot = (slot + 1) & mask_;
    }
    return kMissing;
  }

  std::size_t Size() const { return size_; }
  void Clear();

 private:
  std::size_t SlotOf(std::uint64_t key) const {
    // Fibonacci hashing spreads the low-entropy packed keys over the table.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Grow();

  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> values_;
  std::vector<std::uint32_t> used_;
  std::size_t mask_ = 0;
  int shift_ = 0;
  std::size_t size_ = 0;
};

}  // namespace exitrow::levels
