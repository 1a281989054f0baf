/*
 * Keeps one clock for the process, which beginFrame advances once per frame in real and in game
 * time. The other methods read that state or set the scale and the fixed-step flag.
 */
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
  double time = 0;
  double unscaledTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

Clock& clock() {
  static Clock state;
  return state;
}

}  // namespace

double Time::time() { return clock().time; }
float Time::deltaTime() { return clock().inFixedStep ? fixedDeltaTime : clock().deltaTime; }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
double Time::unscaledTime() { return clock().unscaledTime; }
std::int64_t Time::frameCount() { return clock().frameCount; }
float Time::timeScale() { return clock().timeScale; }
void Time::setTimeScale(float scale) { clock().timeScale = std::max(0.0f, scale); }

void Time::beginFrame(double unscaledSeconds) {
  Clock& c = clock();
  unscaledSeconds = std::max(0.0, unscaledSeconds);
  ++c.frameCount;
  c.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
  c.unscaledTime += unscaledSeconds;
  // The cap applies before the scale: a 0.5 s frame at scale 2 advances game time by 2/3 s, while
  // unscaledTime still gains 0.5 s. A changed scale takes effect here, at the next frame.
  const double advance = std::min(unscaledSeconds, static_cast<double>(maximumDeltaTime)) * c.timeScale;
  c.deltaTime = static_cast<float>(advance);
  c.time += advance;
}

void Time::setInFixedStep(bool inFixedStep) { clock().inFixedStep = inFixedStep; }
void Time::reset() { clock() = Clock{}; }

}  // namespace engine
