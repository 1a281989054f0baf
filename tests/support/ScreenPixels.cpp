/*
 * Turns a PNG file or an SDL surface into a plain array of RGBA pixels and answers questions about
 * areas of it. Both ways in go through fromSurface(), which fixes the byte order and drops row
 * padding, so the rest can index by y * width + x. The area queries first cut their rectangle to
 * the picture with clipped(), then visit its pixels through at(). pixelsOf() and centreOf() supply
 * such rectangles and points from canvas coordinates.
 */
#include "tests/support/ScreenPixels.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/device/Screen.h"
#include "platform/engine/CanvasSpace.h"
#include "platform/ui/Canvas.h"

std::optional<ScreenPixels> ScreenPixels::load(const std::filesystem::path& png) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return std::nullopt;
  ScreenPixels pixels = fromSurface(loaded);
  SDL_FreeSurface(loaded);
  return pixels;
}

ScreenPixels ScreenPixels::fromSurface(SDL_Surface* surface) {
  ScreenPixels result;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  // A failed conversion gives a picture of size 0 x 0, not an error.
  if (!rgba) return result;
  result.width_ = rgba->w;
  result.height_ = rgba->h;
  result.pixels_.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are found by pitch, since SDL may pad them beyond four bytes per pixel.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      result.pixels_[static_cast<std::size_t>(y * rgba->w + x)] = {row[4 * x], row[4 * x + 1], row[4 * x + 2],
                                                                   row[4 * x + 3]};
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return result;
}

SDL_Rect ScreenPixels::pixelsOf(engine::Rect r) {
  // Canvas y grows upwards and screen y downwards, so the top edge is y + height.
  engine::Vector2 topLeft = engine::CanvasSpace::canvasToScreen({r.x, r.y + r.height});
  engine::Vector2 bottomRight = engine::CanvasSpace::canvasToScreen({r.x + r.width, r.y});
  int x0 = static_cast<int>(std::lround(topLeft.x)), y0 = static_cast<int>(std::lround(topLeft.y));
  // The edges are rounded, not the size, so neighbouring rectangles meet without a gap or overlap:
  // edges at 10.4 and 20.6 become 10 and 21, a width of 11.
  int x1 = static_cast<int>(std::lround(bottomRight.x)), y1 = static_cast<int>(std::lround(bottomRight.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Point ScreenPixels::centreOf(engine::Rect r) {
  SDL_Rect p = pixelsOf(r);
  return {p.x + p.w / 2, p.y + p.h / 2};
}

SDL_Color ScreenPixels::at(int x, int y) const {
  // Outside the picture every point reads as transparent black, so callers need no range check of
  // their own.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

SDL_Rect ScreenPixels::clipped(SDL_Rect area) const {
  int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  // An area from x = -5 with width 20 keeps columns 0 to 14. One wholly outside gets size zero,
  // and the loops over it do nothing.
  int x1 = std::min(area.x + area.w, width_), y1 = std::min(area.y + area.h, height_);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

int ScreenPixels::countDark(SDL_Rect area, int threshold) const {
  SDL_Rect a = clipped(area);
  int count = 0;
  for (int y = a.y; y < a.y + a.h; ++y) {
    for (int x = a.x; x < a.x + a.w; ++x) {
      SDL_Color c = at(x, y);
      // The limit itself is not dark: with 110, a channel of 109 passes and 110 does not.
      if (c.r < threshold && c.g < threshold && c.b < threshold) ++count;
    }
  }
  return count;
}

SDL_Rect ScreenPixels::darkBounds(SDL_Rect area, int threshold) const {
  return boundsWhere(area, [threshold](SDL_Color c) { return c.r < threshold && c.g < threshold && c.b < threshold; });
}

SDL_Rect ScreenPixels::boundsWhere(SDL_Rect area, const std::function<bool(SDL_Color)>& wanted) const {
  SDL_Rect a = clipped(area);
  // The bounds start inside out, so the first match sets all four; x1 still at -1 means nothing
  // matched.
  int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
  for (int y = a.y; y < a.y + a.h; ++y) {
    for (int x = a.x; x < a.x + a.w; ++x) {
      if (wanted(at(x, y))) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

double ScreenPixels::brightness(SDL_Rect area) const {
  SDL_Rect a = clipped(area);
  // Avoids dividing zero by zero for an area without pixels.
  if (a.w == 0 || a.h == 0) return 0;
  double sum = 0;
  for (int y = a.y; y < a.y + a.h; ++y) {
    for (int x = a.x; x < a.x + a.w; ++x) {
      SDL_Color c = at(x, y);
      sum += (c.r + c.g + c.b) / 3.0;
    }
  }
  return sum / (static_cast<double>(a.w) * a.h);
}

bool ScreenPixels::sameIn(const ScreenPixels& other, SDL_Rect area) const {
  // The area is cut to this picture only. Where `other` is smaller, its missing pixels read as
  // black; an empty area counts as the same.
  SDL_Rect a = clipped(area);
  for (int y = a.y; y < a.y + a.h; ++y) {
    for (int x = a.x; x < a.x + a.w; ++x) {
      SDL_Color p = at(x, y), q = other.at(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
    }
  }
  return true;
}
