/*
 * Builds a complete WAV image in memory, then saves it in one go. Header fields and samples are
 * appended through the put helpers, which emit the low byte first whatever the host's byte order;
 * write adds the file handling and turns stream failures into a message.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// The fifth array element is the literal's terminating zero, which is left out.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> WavWriter::encode(const std::vector<double>& samples, std::uint32_t sampleRate) {
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBits = 16;
  constexpr std::uint16_t kBlockAlign = kChannels * kBits / 8;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // This size excludes the tag and the size field itself: 44 header bytes less 8, plus the data.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, kChannels);
  put32(out, sampleRate);
  // Bytes per second: at 44100 Hz, two bytes a sample give 88200.
  put32(out, sampleRate * kBlockAlign);
  put16(out, kBlockAlign);
  put16(out, kBits);
  putTag(out, "data");
  put32(out, dataBytes);
  for (double sample : samples) {
    const double clamped = std::clamp(sample, -1.0, 1.0);
    // Scaling by 32767 keeps both ends within 16 bits: 1.0 gives 32767 and -1.0 gives -32767.
    const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
    put16(out, static_cast<std::uint16_t>(value));
  }
  return out;
}

bool WavWriter::write(const std::filesystem::path& file, const std::vector<double>& samples, std::uint32_t sampleRate,
                      std::string& error) {
  const std::vector<std::uint8_t> bytes = encode(samples, sampleRate);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot open " + file.string() + " for writing";
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also catches errors that appear only then, such
  // as a full disk.
  out.close();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace soundgen
