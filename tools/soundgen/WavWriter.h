#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

/// Writes mono 16-bit PCM WAV files (a plain RIFF/WAVE header and one data chunk).
/// Samples are in [-1, 1]; anything outside is clamped.
class WavWriter {
 public:
  /// The whole file as bytes, little-endian.
  static std::vector<std::uint8_t> encode(const std::vector<double>& samples, std::uint32_t sampleRate);

  /// Writes the file; on failure returns false and says why in `error`.
  static bool write(const std::filesystem::path& file, const std::vector<double>& samples, std::uint32_t sampleRate,
                    std::string& error);
};

}  // namespace soundgen
