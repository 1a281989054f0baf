#pragma once

#include <cstdint>

namespace engine {

/// The game clock. Game time advances by the frame's duration, capped and scaled by the
/// global time scale; a time scale of 0 freezes it.
class Time {
 public:
  static constexpr float fixedDeltaTime = 0.02f;
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;

  /// Game time since start, in seconds.
  static double time();
  /// The frame's duration in game time; inside a fixed step, the fixed step's length.
  static float deltaTime();
  static float unscaledDeltaTime();
  static double unscaledTime();
  static std::int64_t frameCount();
  static float timeScale();
  static void setTimeScale(float scale);

  /// Starts a frame of `unscaledSeconds` real (or virtual) duration.
  static void beginFrame(double unscaledSeconds);
  static void setInFixedStep(bool inFixedStep);
  static void reset();
};

}  // namespace engine
