#pragma once

#include "platform/render/Backend.h"

namespace engine {

/// No display and no audio device: a virtual clock advanced by the caller, nothing drawn
/// except for screenshots, which are rendered offscreen.
class HeadlessBackend : public Backend {
 public:
  static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

  /// Lets the game read the screen's pixels (rendered offscreen when asked).
  HeadlessBackend();
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  void pollEvents() override {}
  void present() override {}
  double nextFrame() override { return frameSeconds_; }
  bool resize(int width, int height) override;
  bool screenshot(const std::filesystem::path& file) override;

  void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
  double frameSeconds() const { return frameSeconds_; }

 private:
  double frameSeconds_ = kDefaultFrameSeconds;
};

}  // namespace engine
