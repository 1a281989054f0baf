#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

/// The device's calendar clock (not the game clock): what time it is, for file names and
/// the times kept beside stored records. Tests can hold it at a chosen instant.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint now();
  /// Holds the clock at `time`; nothing lets it follow the system clock again.
  static void hold(std::optional<TimePoint> time);
  /// `time` in the device's time zone, written with the strftime `format`.
  static std::string formatLocal(TimePoint time, const char* format);
  /// Whole seconds since 1970-01-01 UTC.
  static long long toUnixSeconds(TimePoint time);
};

}  // namespace engine
