#include "platform/shell/WebCommands.h"

#include <chrono>
#include <thread>

#include "platform/device/Application.h"
#include "platform/net/WebTransfers.h"
#include "platform/shell/Driver.h"
#include "platform/shell/GameLoop.h"

namespace engine {

void addWebCommands(Driver& driver, GameLoop& loop) {
  driver.addCommand("web", [&loop](const std::vector<std::string>& args) {
    using Answer = Driver::Answer;
    if (args.empty()) return Answer::line(std::to_string(WebTransfers::running()));
    if (args.size() != 1 || args[0] != "wait") return Answer::error("bad argument: web | web wait");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A transfer may start a second one when it completes (a picture after a notification),
    // so a frame runs after each completion before the count is read again.
    do {
      loop.runFrame();
      if (WebTransfers::running() == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < deadline && !Application::isQuitRequested());
    if (WebTransfers::running() > 0) return Answer::error("web transfers still running after 30 s");
    return Answer::line("ok");
  });
}

}  // namespace engine
