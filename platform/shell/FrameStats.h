#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/render/Backend.h"

namespace engine {

/// Frame statistics for measuring tools (`--frame-stats FILE`), one tab-separated line each:
///   frame  INDEX START END BUSY_MS DRAWN PIXELS RASTERISED
///   first-present  TIME PEAK_KIB
///   mark  INDEX TIME TEXT
/// A frame's busy time leaves out the wait for the next frame; PIXELS are the screen pixels
/// it drew again and RASTERISED the pictures it rasterised. The first drawn frame also gives
/// the process's peak memory so far. A mark (the driver's `mark` command) comes before the
/// frame INDEX it precedes. Times are seconds of the system's monotonic clock, the one a
/// tool on the same machine reads as its own (Python's time.monotonic on Linux).
class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  /// Opens `file` for writing, replacing it; throws std::runtime_error when it cannot.
  explicit FrameStats(const std::filesystem::path& file);
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  /// One frame: `busySeconds` of work between `start` and `end`, and what its present did.
  void frame(Clock::time_point start, Clock::time_point end, double busySeconds, const Backend::Presented& presented);
  /// Notes `text` (one line) before the next frame.
  void mark(const std::string& text);
  /// Writes what is buffered to the file.
  void flush();

  std::int64_t frames() const { return frames_; }

  /// Seconds of the monotonic clock.
  static double seconds(Clock::time_point when);
  /// The process's peak resident memory so far in KiB (VmHWM); -1 when unknown.
  static long peakMemoryKiB();

 private:
  std::FILE* file_ = nullptr;
  std::int64_t frames_ = 0;
  bool presented_ = false;
  std::uint64_t rasterisedBefore_ = 0;
};

}  // namespace engine
