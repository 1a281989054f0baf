/*
 * Gives the current time either from the system clock or from an anchor that was set, and converts
 * moments to and from text and local dates. The anchor pairs a wall time with a steady-clock
 * reading, and the current time is the wall time plus the steady time elapsed since. Methods that
 * touch this shared state take its mutex and then use the helpers ending in Locked, which take no
 * lock themselves. The conversions work on their arguments alone.
 */
#include "platform/device/WallClock.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

using std::chrono::duration_cast;
using std::chrono::steady_clock;
using std::chrono::system_clock;

/// Set: the moment the clock was set to and when (on the steady clock), so that it runs on
/// from there without following later changes of the system clock.
struct State {
  std::mutex mutex;
  bool overridden = false;
  // Consulted only while overridden is true.
  bool held = false;
  WallClock::TimePoint anchor{};
  steady_clock::time_point steadyAnchor{};
};

State& state() {
  static State clock;
  return clock;
}

// The caller must hold the mutex. With an anchor of 12:00:00 set five steady seconds ago the
// result is 12:00:05, or still 12:00:00 when held.
WallClock::TimePoint currentLocked(const State& s) {
  if (!s.overridden) return system_clock::now();
  if (s.held) return s.anchor;
  return s.anchor + duration_cast<system_clock::duration>(steady_clock::now() - s.steadyAnchor);
}

// The caller must hold the mutex. Both anchors change together, or time elapsed before the move
// would be counted again. The held flag is left alone, which is why a held clock stays held after
// set and advance.
void anchorLocked(State& s, WallClock::TimePoint moment) {
  s.overridden = true;
  s.anchor = moment;
  s.steadyAnchor = steady_clock::now();
}

/// The digits of text[from, from + count) as a number; false when any is not a digit.
bool digits(const std::string& text, std::size_t from, std::size_t count, int& value) {
  value = 0;
  // The range must lie inside the text; parse ensures this by checking the length first. At most
  // four digits are asked for, so the int cannot overflow.
  for (std::size_t i = from; i < from + count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

WallClock::TimePoint WallClock::now() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return currentLocked(s);
}

std::chrono::year_month_day WallClock::localDate() { return localDateOf(now()); }

std::chrono::year_month_day WallClock::localDateOf(TimePoint moment) {
  // Flooring, unlike truncation, keeps moments before 1970 in their own second: -0.5 s becomes -1,
  // not 0.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(moment);
  std::time_t whole = system_clock::to_time_t(system_clock::time_point(seconds));
  std::tm local{};
  // If the local conversion fails, the UTC date is used instead.
  if (!localtime_r(&whole, &local)) return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(moment));
  // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 mean January 2027.
  return std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                     std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                     std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

void WallClock::set(TimePoint moment) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  anchorLocked(s, moment);
}

void WallClock::advance(std::chrono::duration<double> seconds) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The present time is read before the anchors are replaced. Calling now() here would lock the
  // same non-recursive mutex twice.
  anchorLocked(s, currentLocked(s) + duration_cast<system_clock::duration>(seconds));
}

void WallClock::hold(std::optional<TimePoint> time) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!time) {
    s.overridden = false;
    s.held = false;
    return;
  }
  anchorLocked(s, *time);
  // Set after anchoring, under the same lock, so no other thread sees the new moment running.
  s.held = true;
}

void WallClock::reset() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The old anchors may stay, since they are not read until anchorLocked has replaced them.
  s.overridden = false;
  s.held = false;
}

std::string WallClock::formatLocal(TimePoint time, const char* format) {
  std::time_t seconds = system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[128];
  // strftime returns 0 when the text does not fit the buffer, and the result is then an empty
  // string.
  std::size_t written = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, written);
}

long long WallClock::toUnixSeconds(TimePoint time) {
  // Truncates toward zero, so -1.5 s gives -1, whereas format floors it to -2.
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

std::optional<WallClock::TimePoint> WallClock::parse(const std::string& text) {
  // 2027-01-01T00:00:00Z
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text[19] != 'Z') {
    return std::nullopt;
  }
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!digits(text, 0, 4, year) || !digits(text, 5, 2, month) || !digits(text, 8, 2, day) ||
      !digits(text, 11, 2, hour) || !digits(text, 14, 2, minute) || !digits(text, 17, 2, second)) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // date.ok() refuses days such as 2027-02-30 and knows leap years. Year 0 needs its own test
  // because chrono accepts it, and a leap second (60) is refused.
  if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return TimePoint(std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                   std::chrono::seconds(second));
}

std::string WallClock::format(TimePoint moment) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(moment);
  const auto days = std::chrono::floor<std::chrono::days>(seconds);
  const std::chrono::year_month_day date(days);
  // Because days was floored, the remainder is never negative: one second before 1970 is written
  // as 1969-12-31T23:59:59Z.
  const std::chrono::hh_mm_ss<std::chrono::seconds> time(seconds - days);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace engine
