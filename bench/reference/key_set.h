// The visited map of the reference solver (bench/reference/board_solver.h), kept unchanged.
// Open-addressed hash map from a packed board key to a 32-bit index. Buffers stay allocated between
// uses: Clear() only resets the slots that were filled and starts again on a small prefix of the
// table, so a small search after a large one stays in cache instead of spreading over the whole.
#pragma once

#include <cstdint>
#include <vector>

namespace exitrow::levels::reference {

class KeySet {
 public:
  // No packed key sets all 64 bits: keys use at most 3 bits for each of 18 blocks.
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static constexpr std::uint32_t kMissing = ~std::uint32_t{0};

  KeySet();

  // Room for `count` keys without growing, so a caller can prefetch before inserting.
  void Reserve(std::size_t count) {
    while ((size_ + count) * 2 > mask_ + 1) Grow();
  }

  // Hints the cache about the slot a later call for key will probe first.
  void Prefetch(std::uint64_t key) const { __builtin_prefetch(&slots_[SlotOf(key)]); }

  // Inserts key with value and returns value, or returns the value already stored for key.
  std::uint32_t FindOrInsert(std::uint64_t key, std::uint32_t value) {
    if ((size_ + 1) * 2 > mask_ + 1) Grow();
    std::size_t slot = SlotOf(key);
    while (slots_[slot].key != kEmpty) {
      if (slots_[slot].key == key) return slots_[slot].value;
      slot = (slot + 1) & mask_;
    }
    slots_[slot] = {key, value};
    used_.push_back(static_cast<std::uint32_t>(slot));
    ++size_;
    return value;
  }

  std::uint32_t Find(std::uint64_t key) const {
    std::size_t slot = SlotOf(key);
    while (slots_[slot].key != kEmpty) {
      if (slots_[slot].key == key) return slots_[slot].value;
      slot = (slot + 1) & mask_;
    }
    return kMissing;
  }

  std::size_t Size() const { return size_; }
  void Clear();

 private:
  // Key and value side by side: one cache line per probe.
  struct Slot {
    std::uint64_t key;
    std::uint32_t value;
  };

  std::size_t SlotOf(std::uint64_t key) const {
    // Fibonacci hashing: measured at about 1.3 probes per lookup on real searches.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Grow();

  std::vector<Slot> slots_;  // the first mask_ + 1 are in use
  std::vector<std::uint32_t> used_;
  std::vector<Slot> moving_;  // scratch for Grow
  std::size_t mask_ = 0;
  int shift_ = 0;
  std::size_t size_ = 0;
};

}  // namespace exitrow::levels::reference
