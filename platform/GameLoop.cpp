/*
 * Runs frames until a quit is requested, polling events before the engine step so that it works
 * with fresh input, and presenting last.
 */
#include "platform/GameLoop.h"

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Engine.h"

namespace engine {

double GameLoop::runFrame() {
  backend_.pollEvents();
  double seconds = backend_.nextFrame();
  Engine::frame(seconds);
  backend_.present();
  return seconds;
}

void GameLoop::run() {
  while (!Application::isQuitRequested()) runFrame();
}

}  // namespace engine
