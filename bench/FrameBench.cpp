// One frame of the idle main menu: the engine's frame as the headless game runs it, a
// warm draw into a software renderer's surface (what the window pays per drawn frame on a
// machine that draws on the CPU) and a whole offscreen screenshot (fresh textures and PNG).
// One frame of a round with its clock running: the engine's frame and its drawing, only
// where it changed (as the window draws it) or whole.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/Configuration.h"
#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/shell/Driver.h"
#include "platform/ui/Input.h"
#include "scenes/Scenes.h"
#include "toolkit/Logs.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// The game started on its main menu in a temporary data folder, on a screen of the given
/// size, and left idle long enough for the menu's entrance to settle.
class IdleMenu {
 public:
  IdleMenu(int width, int height) {
    std::string pattern = (std::filesystem::temp_directory_path() / "krasp-frame-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    engine::Application::Config config;
    config.dataDir = root_ / "data";
    config.language = "en";
    config.headless = true;
    config.mute = true;
    config.seed = 7u;
    engine::Application::configure(config);
    engine::Debug::setEcho(false);
    Logs::isDebug = false;
    engine::Screen::setSize(width, height);
    // The menu's publisher dialogs fetch from the configured service: none here.
    std::ofstream(root_ / "offline.conf") << "notification_url =\nimage_url =\nmore_games_url =\n";
    Configuration::load(root_ / "offline.conf");
    static const bool registered = (registerScenes(), true);
    (void)registered;
    engine::Engine::start("MainScene");
    for (int i = 0; i < 180; ++i) engine::Engine::frame(kFrame);
  }
  ~IdleMenu() {
    engine::Engine::shutdown();
    engine::KeyValueStore::close();
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  IdleMenu(const IdleMenu&) = delete;
  IdleMenu& operator=(const IdleMenu&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

void BM_IdleMenuEngineFrame(benchmark::State& state) {
  IdleMenu menu(540, 960);
  for (auto _ : state) engine::Engine::frame(kFrame);
}
BENCHMARK(BM_IdleMenuEngineFrame)->Unit(benchmark::kMicrosecond);

/// Arguments: the screen's width and height in pixels.
void BM_IdleMenuSoftwareDraw(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  IdleMenu menu(width, height);
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
  SDL_Renderer* software = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
  if (!software) {
    state.SkipWithError("no software renderer");
    return;
  }
  {
    engine::Renderer renderer(software);
    renderer.draw();  // pictures and texts rasterised once, as the window does
    SDL_RenderFlush(software);
    for (auto _ : state) {
      renderer.draw();
      SDL_RenderFlush(software);
      benchmark::DoNotOptimize(surface->pixels);
    }
  }
  SDL_DestroyRenderer(software);
}
BENCHMARK(BM_IdleMenuSoftwareDraw)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

/// The menu's "10 bombs" clicked and the round played until its clock runs.
void startRound() {
  engine::GameObject* button = engine::Driver::resolve("ButtonMode10");
  if (!button) return;
  engine::Input::queueClick(*button);
  for (int i = 0; i < 150; ++i) engine::Engine::frame(kFrame);
}

/// Argument: 1 draws only what changed, 0 draws every frame whole.
void BM_RoundFrameSoftware(benchmark::State& state) {
  IdleMenu menu(540, 960);
  startRound();
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
  SDL_Renderer* software = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
  if (!software) {
    state.SkipWithError("no software renderer");
    return;
  }
  const bool inPlace = state.range(0) == 1;
  {
    engine::Renderer renderer(software);
    renderer.drawChanges();
    for (auto _ : state) {
      engine::Engine::frame(kFrame);
      if (inPlace) {
        benchmark::DoNotOptimize(renderer.drawChanges());
      } else {
        renderer.draw();
      }
      SDL_RenderFlush(software);
    }
  }
  SDL_DestroyRenderer(software);
}
// Fifteen seconds of the round, within its twenty-second clock.
BENCHMARK(BM_RoundFrameSoftware)->Arg(1)->Arg(0)->Iterations(900)->Unit(benchmark::kMicrosecond);

void BM_IdleMenuScreenshot(benchmark::State& state) {
  IdleMenu menu(540, 960);
  const auto file = menu.root() / "menu.png";
  for (auto _ : state) {
    if (!engine::Renderer::renderToPng(file)) {
      state.SkipWithError("the screenshot failed");
      break;
    }
  }
}
BENCHMARK(BM_IdleMenuScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace
