#pragma once

#include <SDL.h>

#include <string>

#include "tests/support/ScreenPixels.h"

/// A software renderer drawing into a picture of the screen's size, kept from one frame to
/// the next as a window's pixels are: for tests that compare what the renderer draws.
class OffscreenTarget {
 public:
  OffscreenTarget();
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  /// What has been drawn so far.
  ScreenPixels pixels() const;

  /// The smallest rectangle holding every pixel that differs between `a` and `b` (of one
  /// size); zero size when none does.
  static SDL_Rect differences(const ScreenPixels& a, const ScreenPixels& b);
  static std::string describe(const SDL_Rect& r);

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};
