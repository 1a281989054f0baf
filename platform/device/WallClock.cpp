#include "platform/device/WallClock.h"

#include <ctime>

namespace engine {
namespace {

std::optional<WallClock::TimePoint>& held() {
  static std::optional<WallClock::TimePoint> time;
  return time;
}

}  // namespace

WallClock::TimePoint WallClock::now() { return held() ? *held() : std::chrono::system_clock::now(); }

void WallClock::hold(std::optional<TimePoint> time) { held() = time; }

std::string WallClock::formatLocal(TimePoint time, const char* format) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[128];
  std::size_t written = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, written);
}

long long WallClock::toUnixSeconds(TimePoint time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace engine
