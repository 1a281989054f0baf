#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

/// The device's wall clock: the current UTC time and the local calendar date, for day counts,
/// pacing, file names and the times kept beside stored records. It follows the system clock
/// until it is set to another moment (`--now`, the driver's `clock set`) or moved (`clock
/// advance`); from then on it runs on in real time from that moment, so that day counts and
/// pacing can be tried without waiting. Tests can also hold it still. The game clock (`Time`)
/// is separate: it is game time, this is the date and hour the device shows.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  /// The current time (UTC).
  static TimePoint now();
  /// The local calendar date of `now()`, in the device's time zone.
  static std::chrono::year_month_day localDate();
  /// The local calendar date of `moment`.
  static std::chrono::year_month_day localDateOf(TimePoint moment);

  /// Makes `moment` the current time; the clock runs on from it.
  static void set(TimePoint moment);
  /// Moves the clock by `seconds` (negative: back).
  static void advance(std::chrono::duration<double> seconds);
  /// Holds the clock still at `time` (tests that need an exact second); `set` and `advance`
  /// then move it and it stays held. Nothing: it follows the system clock again, as `reset`.
  static void hold(std::optional<TimePoint> time);
  /// Follows the system clock again.
  static void reset();

  /// `time` in the device's time zone, written with the strftime `format`.
  static std::string formatLocal(TimePoint time, const char* format);
  /// Whole seconds since 1970-01-01 UTC, fractions dropped.
  static long long toUnixSeconds(TimePoint time);

  /// Reads "2027-01-01T00:00:00Z" (UTC, whole seconds); nothing for any other form or an
  /// impossible date.
  static std::optional<TimePoint> parse(const std::string& text);
  /// Writes `moment` in that form, fractions of a second dropped.
  static std::string format(TimePoint moment);
};

}  // namespace engine
