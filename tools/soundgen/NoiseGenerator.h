#pragma once

#include <cstdint>

namespace soundgen {

/// White noise from a small seeded pseudo-random generator (xorshift64*), so every build
/// writes byte-identical sounds. Two generators with the same seed give the same sequence.
class NoiseGenerator {
 public:
  explicit NoiseGenerator(std::uint64_t seed);

  /// The next sample, uniform in [-1, 1).
  double next();

 private:
  std::uint64_t state_;
};

}  // namespace soundgen
