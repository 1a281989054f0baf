#pragma once

#include <functional>
#include <memory>

namespace engine {

/// How the SDK stand-ins answer: on the main thread on a later frame, as a phone SDK
/// delivers, never inside the call that asked.
class StandInDelivery {
 public:
  /// Runs `callback` at the start of the next frame.
  static void nextFrame(std::function<void()> callback);
  /// Runs `callback` once the stand-ins' latency (`StandInAnswers::latency`, real time) has
  /// passed, at the earliest at the next frame: the time a load takes over the network.
  static void afterLatency(std::function<void()> callback);
  /// The same, skipped when `alive` has expired by then (the asking object is gone).
  static void nextFrame(std::weak_ptr<void> alive, std::function<void()> callback);
  static void afterLatency(std::weak_ptr<void> alive, std::function<void()> callback);
};

}  // namespace engine
