#pragma once

namespace engine {

class Backend;

/// Runs frames: device events, the engine's frame, drawing.
class GameLoop {
 public:
  explicit GameLoop(Backend& backend) : backend_(backend) {}

  /// One frame of the backend's frame duration; returns its duration in seconds.
  double runFrame();
  /// Frames until the game asks to quit.
  void run();
  Backend& backend() { return backend_; }

 private:
  Backend& backend_;
};

}  // namespace engine
