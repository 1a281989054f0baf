/*
 * Registers the single "clock" command, whose first argument picks between reading, setting and
 * moving the wall clock. An argument that does not parse leaves the clock as it was and is
 * answered with an error.
 */
#include "platform/shell/ClockCommands.h"

#include <cmath>
#include <cstdlib>

#include "platform/device/WallClock.h"
#include "platform/shell/Driver.h"

namespace engine {

void addClockCommands(Driver& driver) {
  driver.addCommand("clock", [](const std::vector<std::string>& args) {
    using Answer = Driver::Answer;
    if (args.empty()) return Answer::line(WallClock::format(WallClock::now()));
    if (args[0] == "set" && args.size() == 2) {
      auto moment = WallClock::parse(args[1]);
      if (!moment) return Answer::error("bad argument: clock set takes a UTC time such as 2027-01-01T00:00:00Z");
      WallClock::set(*moment);
      return Answer::line("ok");
    }
    if (args[0] == "advance" && args.size() == 2) {
      char* end = nullptr;
      // strtod stops at the first character it cannot use, so `end` has to reach the end of the
      // text: "90s" leaves it on the "s" and is refused. "nan" and "inf" parse in full and are
      // caught by isfinite.
      double seconds = std::strtod(args[1].c_str(), &end);
      // A hundred years either way is more than any rule of the game counts.
      if (args[1].empty() || end != args[1].c_str() + args[1].size() || !std::isfinite(seconds) ||
          std::fabs(seconds) > 100.0 * 366 * 86400) {
        return Answer::error("bad argument: clock advance takes seconds");
      }
      WallClock::advance(std::chrono::duration<double>(seconds));
      return Answer::line("ok");
    }
    return Answer::error("bad argument: clock | clock set TIME | clock advance SECONDS");
  });
}

}  // namespace engine
