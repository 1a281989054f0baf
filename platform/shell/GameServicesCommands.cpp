/*
 * Registers one command that fetches the current game service on each call, requires it to be the
 * desktop one, and then matches the arguments by count and word, ending in the usage error when no
 * form fits.
 */
#include "platform/shell/GameServicesCommands.h"

#include "platform/sdk/DesktopGameServices.h"
#include "platform/sdk/DesktopGameServicesScreen.h"
#include "platform/shell/Driver.h"

namespace engine {

void GameServicesCommands::addTo(Driver& driver) {
  driver.addCommand("gameservices", [](const std::vector<std::string>& args) {
    using Answer = Driver::Answer;
    // Looked up per call rather than captured, so the command follows whichever service is
    // current.
    auto* local = dynamic_cast<DesktopGameServices*>(&GameServices::current());
    if (!local) return Answer::error("the game service is not the local one");
    // The count is tested first, so args[1] is read only when it exists.
    if (args.size() == 2 && args[0] == "signin" && (args[1] == "fail" || args[1] == "succeed")) {
      local->setSignInFails(args[1] == "fail");
      return Answer::line("ok");
    }
    if (args.size() == 1 && args[0] == "status") {
      auto name = local->playerName();
      return Answer::line(name ? "signed in as " + *name : "signed out");
    }
    if (args.size() == 1 && args[0] == "screen") {
      DesktopGameServicesScreen* shown = DesktopGameServicesScreen::shown();
      return Answer::line(shown ? shown->kind() : "none");
    }
    return Answer::error("bad argument: gameservices signin fail|succeed | gameservices status | gameservices screen");
  });
}

}  // namespace engine
