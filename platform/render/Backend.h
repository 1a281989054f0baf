#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

/// What the game loop needs from a device: events, a picture, frame pacing, screenshots.
class Backend {
 public:
  /// What the last present did to the screen.
  struct Presented {
    bool drawn = false;       ///< false: nothing had changed, the screen was left alone
    std::int64_t pixels = 0;  ///< screen pixels drawn again
  };

  virtual ~Backend() = default;
  /// Delivers pending device events to `Input`; a closed window asks the game to quit.
  virtual void pollEvents() = 0;
  /// Draws the current state (never changes it).
  virtual void present() = 0;
  /// Waits until the next frame is due and returns its duration in seconds.
  virtual double nextFrame() = 0;
  /// Makes the screen `width` x `height` pixels: the headless screen's size, or the window's.
  /// Returns false when it cannot.
  virtual bool resize(int width, int height) = 0;
  /// Writes the current picture to a PNG file; false when that failed.
  virtual bool screenshot(const std::filesystem::path& file) = 0;
  /// What the last present did; a backend without a screen never draws.
  virtual Presented lastPresent() const { return {}; }
  /// True while the system holds the application paused (its window hidden or minimised,
  /// as a phone pauses an app sent to the background): no frames run meanwhile.
  virtual bool isPaused() const { return false; }
  /// While paused: waits a short while for a device event instead of running a frame.
  virtual void waitWhilePaused() {}
};

}  // namespace engine
