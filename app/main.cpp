// The game's entry point: reads the command line, picks the backend, starts "MainScene"
// and runs the game loop, or the scripted driver with --drive.
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/media/AudioDevice.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/WindowBackend.h"
#include "platform/sdk/StandInAnswers.h"
#include "platform/shell/CommandLine.h"
#include "platform/shell/Driver.h"
#include "platform/shell/FrameStats.h"
#include "platform/shell/GameLoop.h"
#include "core/Configuration.h"
#include "scenes/Scenes.h"

namespace {
constexpr const char* kLogFileName = "krasp.log";
}  // namespace

int main(int argc, char** argv) {
  using namespace engine;
  CommandLine line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (line.error) {
    std::cerr << "krasp: " << *line.error << "\nTry 'krasp --help' for the options.\n";
    return 2;
  }
  if (line.help) {
    std::cout << CommandLine::usage();
    return 0;
  }
  if (line.version) {
    std::cout << Application::productName() << " " << Application::version() << "\n";
    return 0;
  }

  if (line.sdkFile) {
    try {
      StandInAnswers::load(*line.sdkFile);
    } catch (const std::exception& e) {
      std::cerr << "krasp: " << e.what() << "\n";
      return 2;
    }
  }
  Application::configure(line.toConfig());
  // Without a usable data folder every coin and level would be lost without a word.
  if (auto problem = Application::checkDataFolder()) {
    std::cerr << "krasp: cannot use the data folder " << Application::persistentDataPath().string() << ": " << *problem
              << "\n";
    return 1;
  }
  if (line.now) WallClock::set(*line.now);
  // The developer log is the developer's, not the player's: it goes to a small file in the
  // data folder, and to the terminal only when asked for.
  Debug::setEcho(line.verbose);
  Debug::setLogFile(Application::persistentDataPath() / kLogFileName);
  Screen::setSize(line.windowWidth, line.windowHeight);
  std::unique_ptr<FrameStats> stats;
  if (!line.frameStats.empty()) {
    try {
      stats = std::make_unique<FrameStats>(line.frameStats);
    } catch (const std::exception& e) {
      std::cerr << "krasp: " << e.what() << "\n";
      return 1;
    }
  }

  std::unique_ptr<Backend> backend;
  HeadlessBackend* headless = nullptr;
  if (line.headless) {
    auto virtualClock = std::make_unique<HeadlessBackend>();
    headless = virtualClock.get();
    backend = std::move(virtualClock);
  } else {
    try {
      backend = std::make_unique<WindowBackend>(line.windowWidth, line.windowHeight, line.fullscreen, line.renderer);
    } catch (const std::exception& e) {
      std::cerr << "krasp: cannot open the window: " << e.what() << "\nTry 'krasp --headless'.\n";
      return 1;
    }
  }

  Configuration::load(line.configFile);
  registerScenes();
  Engine::start("MainScene");
  GameLoop loop(*backend);
  loop.setFrameStats(stats.get());
  if (line.drive) {
    // The first frame runs the start-up steps, so the first command sees a started game.
    loop.runFrame();
    Driver driver(loop, headless);
    if (headless) {
      driver.run(std::cin, std::cout);
    } else {
      driver.runAlongside(std::cin, std::cout);
    }
  } else if (headless) {
    // Without a driver the virtual clock follows real time, so the game can be watched in
    // the log.
    while (!Application::isQuitRequested()) {
      loop.runFrame();
      std::this_thread::sleep_for(std::chrono::duration<double>(headless->frameSeconds()));
    }
  } else {
    loop.run();
  }
  Engine::shutdown();
  // The process ends here: the system closes the sound device faster than the mixer does.
  AudioDevice::release();
  return 0;
}
