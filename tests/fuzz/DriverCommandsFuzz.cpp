// The scripted driver's command reader on the real game: any bytes, read as lines and run as
// commands. Every line is answered in one line or a list; a bad one with "error:". Commands that only take long
// (many frames, long waits) run only with small counts here, and screenshots, which write
// where they are told, are left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/shell/Driver.h"
#include "platform/shell/GameLoop.h"
#include "scenes/Scenes.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct Game {
  engine::HeadlessBackend backend;
  std::unique_ptr<engine::GameLoop> loop;
  std::unique_ptr<engine::Driver> driver;
};

Game& game() {
  static Game made;
  return made;
}

/// False for lines the target does not run: long frame counts and waits, and screenshots.
bool runnable(const std::string& line) {
  std::istringstream words(line);
  std::string command, argument;
  words >> command >> argument;
  if (command == "screenshot") return false;
  if (command == "frames" || command == "wait") {
    const double amount = std::strtod(argument.c_str(), nullptr);
    return !(amount > (command == "frames" ? 30.0 : 1.0));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  registerScenes();
  return 0;
}

// Every input plays a game of its own, started as the program starts it and shut down as the
// program ends it, on an empty settings store: an input that breaks a promise does so alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Game& g = game();
  engine::KeyValueStore::DeleteAll();
  engine::Engine::start("MainScene");
  g.backend.setFrameSeconds(1.0 / 60.0);
  g.loop = std::make_unique<engine::GameLoop>(g.backend);
  g.loop->runFrame();
  g.driver = std::make_unique<engine::Driver>(*g.loop, &g.backend);
  std::istringstream in{std::string(fuzz::text(data, size))};
  std::string line;
  for (engine::Driver::LineRead read; (read = engine::Driver::readLine(in, line)) != engine::Driver::LineRead::End;) {
    if (read == engine::Driver::LineRead::TooLong) continue;
    if (!runnable(line)) continue;
    const auto answers = g.driver->execute(line);
    for (const auto& answer : answers) fuzz::require(answer.find('\n') == std::string::npos, "one line an answer");
    if (engine::Application::isQuitRequested()) break;
  }
  g.driver.reset();
  g.loop.reset();
  engine::Engine::shutdown();
  // A quit asked for by the input ends only its own game.
  engine::Application::configure(engine::Application::config());
  fuzz::forgetRecords();
  return 0;
}
