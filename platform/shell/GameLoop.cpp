#include "platform/shell/GameLoop.h"

#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/render/Backend.h"

namespace engine {

double GameLoop::runFrame() {
  backend_.pollEvents();
  if (backend_.isPaused()) {
    backend_.waitWhilePaused();
    return 0;
  }
  double seconds = backend_.nextFrame();
  Engine::frame(seconds);
  backend_.present();
  return seconds;
}

void GameLoop::run() {
  while (!Application::isQuitRequested()) runFrame();
}

}  // namespace engine
