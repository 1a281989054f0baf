/*
 * Polls the backend, asks it for the frame's duration, advances the engine by that much and
 * presents the result; run checks for a quit only between frames.
 */
#include "platform/shell/GameLoop.h"

#include <chrono>

#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/render/Backend.h"
#include "platform/shell/FrameStats.h"

namespace engine {

double GameLoop::runFrame() {
  // Timed for the statistics: the wait inside nextFrame is not work.
  using Clock = FrameStats::Clock;
  const Clock::time_point polling = Clock::now();
  backend_.pollEvents();
  const Clock::time_point polled = Clock::now();
  // A paused turn leaves before the engine and the statistics, so it gets no frame record.
  if (backend_.isPaused()) {
    backend_.waitWhilePaused();
    return 0;
  }
  double seconds = backend_.nextFrame();
  const Clock::time_point start = Clock::now();
  Engine::frame(seconds);
  backend_.present();
  const Clock::time_point end = Clock::now();
  if (stats_) {
    // With 1 ms of polling, 10 ms in nextFrame and 4 ms of engine and drawing, this records 5 ms.
    stats_->frame(start, end, std::chrono::duration<double>((polled - polling) + (end - start)).count(),
                  backend_.lastPresent());
  }
  return seconds;
}

void GameLoop::run() {
  while (!Application::isQuitRequested()) runFrame();
}

}  // namespace engine
