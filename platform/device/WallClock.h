#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

/// The device's wall clock: the current UTC time and the local calendar date. It follows the
/// system clock until it is set to another moment (`--now`, the driver's `clock set`) or
/// moved (`clock advance`); from then on it runs on in real time from that moment, so that
/// day counts and pacing can be tried without waiting. The game clock (`Time`) is separate:
/// it is game time, this is the date and hour the device shows.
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
  /// Stops the clock where it is (tests that need an exact second), or lets it run again.
  static void hold(bool held);
  /// Follows the system clock again.
  static void reset();

  /// Reads "2027-01-01T00:00:00Z" (UTC, whole seconds); nothing for any other form or an
  /// impossible date.
  static std::optional<TimePoint> parse(const std::string& text);
  /// Writes `moment` in that form, fractions of a second dropped.
  static std::string format(TimePoint moment);
};

}  // namespace engine
