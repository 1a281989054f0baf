#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/Math.h"

/// A picture of the screen read back as RGBA pixels, for tests that check what was drawn.
/// Rectangles are in pixels with the origin at the top left, as on the screen.
class ScreenPixels {
 public:
  static std::optional<ScreenPixels> load(const std::filesystem::path& png);
  static ScreenPixels fromSurface(SDL_Surface* surface);
  /// The pixels a canvas rectangle covers on the current screen (inside the viewport).
  static SDL_Rect pixelsOf(engine::Rect canvasRect);
  /// The middle pixel of a canvas rectangle.
  static SDL_Point centreOf(engine::Rect canvasRect);

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Color at(int x, int y) const;
  /// Pixels in `area` whose three channels are all below `threshold`.
  int countDark(SDL_Rect area, int threshold = 110) const;
  /// The smallest rectangle holding the dark pixels of `area`; zero size when there are none.
  SDL_Rect darkBounds(SDL_Rect area, int threshold = 110) const;
  /// The smallest rectangle holding the pixels of `area` that `wanted` picks; zero size
  /// when there are none.
  SDL_Rect boundsWhere(SDL_Rect area, const std::function<bool(SDL_Color)>& wanted) const;
  /// Mean of (r + g + b) / 3 over `area`.
  double brightness(SDL_Rect area) const;
  /// True when `area` holds the same pixels here and in `other`.
  bool sameIn(const ScreenPixels& other, SDL_Rect area) const;

 private:
  SDL_Rect clipped(SDL_Rect area) const;
  int width_ = 0;
  int height_ = 0;
  std::vector<SDL_Color> pixels_;
};
