/*
 * Appends tab-separated records to one stdio stream, which the constructor opens and the
 * destructor closes. Frame records carry a running index and the growth of the picture loader's
 * counter since the previous frame, and both are advanced only after the line is written. The
 * first frame that was drawn adds a record of its own.
 */
#include "platform/shell/FrameStats.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/render/PictureLoader.h"

namespace engine {

FrameStats::FrameStats(const std::filesystem::path& file) : file_(std::fopen(file.c_str(), "w")) {
  if (!file_) throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
  std::fprintf(file_, "krasp-frame-stats\t1\n");
  // Starting from the current count keeps pictures rasterised before this point out of the first
  // frame's figure.
  rasterisedBefore_ = PictureLoader::rasterisations();
}

FrameStats::~FrameStats() {
  if (file_) std::fclose(file_);
}

double FrameStats::seconds(Clock::time_point when) {
  return std::chrono::duration<double>(when.time_since_epoch()).count();
}

long FrameStats::peakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // strtol skips the blanks after the six characters of the label and stops at the unit, so
    // "VmHWM:   5120 kB" gives 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

void FrameStats::frame(Clock::time_point start, Clock::time_point end, double busySeconds,
                       const Backend::Presented& presented) {
  const std::uint64_t rasterised = PictureLoader::rasterisations();
  std::fprintf(file_, "frame\t%lld\t%.6f\t%.6f\t%.3f\t%d\t%lld\t%llu\n", static_cast<long long>(frames_),
               seconds(start), seconds(end), busySeconds * 1000, presented.drawn ? 1 : 0,
               static_cast<long long>(presented.pixels),
               static_cast<unsigned long long>(rasterised - rasterisedBefore_));
  rasterisedBefore_ = rasterised;
  ++frames_;
  if (presented.drawn && !presented_) {
    presented_ = true;
    std::fprintf(file_, "first-present\t%.6f\t%ld\n", seconds(end), peakMemoryKiB());
    // A tool may read the first present while the game goes on.
    std::fflush(file_);
  }
}

void FrameStats::mark(const std::string& text) {
  std::string line = text;
  // A tab or line break in the text would break the record apart, so each becomes a space.
  for (char& c : line) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  std::fprintf(file_, "mark\t%lld\t%.6f\t%s\n", static_cast<long long>(frames_), seconds(Clock::now()), line.c_str());
}

void FrameStats::flush() { std::fflush(file_); }

}  // namespace engine
