/*
 * Tests a process-wide clock that can be set, held, moved and reset, along with its UTC text form
 * and its local dates. Fixed UTC moments go in and exact texts or dates are expected, while
 * comparisons with running time leave some slack.
 */
#include "platform/device/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

using engine::WallClock;
using namespace std::chrono_literals;

namespace {

/// Sets the process's time zone for one test (POSIX zone strings need no zone files).
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    // Leaves TZ unset, so the system's default zone applies after the block. tzset is needed each
    // time for the C library to take up the change.
    unsetenv("TZ");
    tzset();
  }
};

TEST(WallClockTest, ParsesAndFormatsUtcSeconds) {
  auto moment = WallClock::parse("2027-01-01T00:00:00Z");
  ASSERT_TRUE(moment);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(moment->time_since_epoch()).count(), 1798761600);
  EXPECT_EQ(WallClock::format(*moment), "2027-01-01T00:00:00Z");
  // 2024 is a leap year, so one second after the end of 29 February is 1 March.
  EXPECT_EQ(WallClock::format(*WallClock::parse("2024-02-29T23:59:59Z") + 1s), "2024-03-01T00:00:00Z");
  // This moment is -1 s + 0.5 s = -0.5 s from 1970. Cutting towards zero would give
  // 1970-01-01T00:00:00Z.
  EXPECT_EQ(WallClock::format(*WallClock::parse("1969-12-31T23:59:59Z") + 500ms), "1969-12-31T23:59:59Z")
      << "fractions are dropped towards the past, also before 1970";
}

TEST(WallClockTest, RefusesOtherFormsAndImpossibleDates) {
  // Covers missing parts, a wrong separator, out-of-range fields, 29 February in a common year,
  // year 0, a numeric offset, a letter O among the digits and a fraction.
  for (const char* bad :
       {"", "2027-01-01", "2027-01-01T00:00:00", "2027-01-01 00:00:00Z", "2027-13-01T00:00:00Z", "2027-02-29T00:00:00Z",
        "2027-01-01T24:00:00Z", "2027-01-01T00:60:00Z", "0000-01-01T00:00:00Z", "2027-01-01T00:00:00+01",
        "2O27-01-01T00:00:00Z", "2027-01-01T00:00:00.5Z"}) {
    EXPECT_FALSE(WallClock::parse(bad)) << bad;
  }
}

TEST(WallClockTest, RunsOnFromTheMomentItIsSetTo) {
  WallClock::set(*WallClock::parse("2027-01-01T00:00:00Z"));
  std::this_thread::sleep_for(20ms);
  auto elapsed = WallClock::now() - *WallClock::parse("2027-01-01T00:00:00Z");
  EXPECT_GE(elapsed, 20ms);
  EXPECT_LT(elapsed, 60s) << "the set clock follows real time, not the system date";
  // The clock is shared by the whole process, so a set time would otherwise carry over into later
  // tests.
  WallClock::reset();
  EXPECT_LT(std::chrono::abs(WallClock::now() - std::chrono::system_clock::now()), 5s);
}

TEST(WallClockTest, AdvancesBothWaysAndHolds) {
  WallClock::hold(*WallClock::parse("2027-01-01T00:00:00Z"));
  // The half second stays in the clock although format drops it: after +2 days and -3 days the
  // held time is 2026-12-31T00:00:00.5, which the exact comparison below confirms.
  WallClock::advance(std::chrono::duration<double>(2 * 86400 + 0.5));
  EXPECT_EQ(WallClock::format(WallClock::now()), "2027-01-03T00:00:00Z");
  WallClock::advance(std::chrono::duration<double>(-3 * 86400));
  EXPECT_EQ(WallClock::format(WallClock::now()), "2026-12-31T00:00:00Z");
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(WallClock::now(), *WallClock::parse("2026-12-31T00:00:00Z") + 500ms) << "a held clock stands still";
  WallClock::hold(std::nullopt);
  EXPECT_LT(std::chrono::abs(WallClock::now() - std::chrono::system_clock::now()), 5s) << "released: the system's";
}

TEST(WallClockTest, LocalDateFollowsTheTimeZone) {
  const auto evening = *WallClock::parse("2027-03-10T20:00:00Z");
  {
    TimeZone utc("UTC0");
    EXPECT_EQ(WallClock::localDateOf(evening), std::chrono::year_month_day(2027y / 3 / 10));
  }
  {
    // POSIX zone strings count westwards, so -10 means ahead of UTC: 20:00 + 10 h is 06:00 on the
    // 11th.
    TimeZone east("XST-10");  // ten hours ahead of UTC: already the next day
    EXPECT_EQ(WallClock::localDateOf(evening), std::chrono::year_month_day(2027y / 3 / 11));
    WallClock::set(evening);
    EXPECT_EQ(WallClock::localDate(), std::chrono::year_month_day(2027y / 3 / 11));
  }
  {
    TimeZone west("YST9");  // nine hours behind
    // 05:00 - 9 h is 20:00 on the 9th.
    EXPECT_EQ(WallClock::localDateOf(*WallClock::parse("2027-03-10T05:00:00Z")),
              std::chrono::year_month_day(2027y / 3 / 9));
  }
}

}  // namespace
