/*
 * Connects a command to the static answer store, choosing by argument count alone, and turns both
 * ways the store refuses, an exception on reading and a returned reason on writing, into error
 * answers.
 */
#include "platform/shell/SdkCommands.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdk/StandInAnswers.h"
#include "platform/shell/Driver.h"

namespace engine {

void addSdkCommands(Driver& driver) {
  driver.addCommand("sdk", [](const std::vector<std::string>& args) {
    using Answer = Driver::Answer;
    if (args.empty()) {
      std::vector<std::string> lines;
      for (const auto& key : StandInAnswers::keys()) lines.push_back(key.name + " " + StandInAnswers::get(key.name));
      return Answer::list(std::move(lines));
    }
    if (args.size() == 1) {
      try {
        return Answer::line(StandInAnswers::get(args[0]));
      } catch (const std::out_of_range& e) {
        return Answer::error(e.what());
      }
    }
    // A value may hold a space ("1200 EUR").
    std::string value = args[1];
    // Joins the remaining arguments with single spaces: "1200" and "EUR" become "1200 EUR".
    for (std::size_t i = 2; i < args.size(); ++i) value += " " + args[i];
    if (auto refused = StandInAnswers::set(args[0], value)) return Answer::error("bad argument: " + *refused);
    return Answer::line("ok");
  });
}

}  // namespace engine
