#pragma once

namespace engine {

class Backend;
class FrameStats;

/// Runs frames: device events, the engine's frame, drawing.
class GameLoop {
 public:
  explicit GameLoop(Backend& backend) : backend_(backend) {}

  /// One frame of the backend's frame duration; returns its duration in seconds. While the
  /// backend is paused no frame runs: it waits a little for device events and returns 0.
  double runFrame();
  /// Frames until the game asks to quit.
  void run();
  Backend& backend() { return backend_; }

  /// Records every frame in `stats` from now on (null: no more); it must outlive the loop's
  /// use of it.
  void setFrameStats(FrameStats* stats) { stats_ = stats; }
  FrameStats* frameStats() const { return stats_; }

 private:
  Backend& backend_;
  FrameStats* stats_ = nullptr;
};

}  // namespace engine
