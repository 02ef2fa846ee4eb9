// A small seeded generator with the same sequence on every platform and standard library (the
// standard distributions are not specified that tightly), so a seed names the same levels anywhere.
#pragma once

#include <cstdint>

namespace exitrow::levels {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  // SplitMix64.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, bound) for bound > 0 (the bias of a 64-bit remainder is far below notice).
  int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

  // Uniform in [low, high].
  int Between(int low, int high) { return low + Below(high - low + 1); }

  // The seed of the index-th independent stream of a base seed.
  static std::uint64_t Stream(std::uint64_t seed, std::uint64_t index) {
    Random mix(seed ^ (index * 0xD1B54A32D192ED03ull));
    mix.Next();
    return mix.Next();
  }

 private:
  std::uint64_t state_;
};

}  // namespace exitrow::levels
