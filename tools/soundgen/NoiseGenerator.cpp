#include "NoiseGenerator.h"

namespace soundgen {

NoiseGenerator::NoiseGenerator(std::uint64_t seed) : state_(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

double NoiseGenerator::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const std::uint64_t value = state_ * 0x2545F4914F6CDD1Dull;
  // The top 53 bits as a double in [0, 1), then moved to [-1, 1).
  return static_cast<double>(value >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

}  // namespace soundgen
