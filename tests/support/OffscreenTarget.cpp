/*
 * Gives tests a software renderer that draws into a surface in memory, and compares pictures taken
 * from it. The surface takes the screen's size at construction and keeps it, so the screen has to
 * be set up first. pixels() returns a copy, so pictures from before and after a drawing step can
 * go to differences().
 */
#include "tests/support/OffscreenTarget.h"

#include <algorithm>
#include <stdexcept>

#include "platform/device/Screen.h"

OffscreenTarget::OffscreenTarget()
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, engine::Screen::width(), engine::Screen::height(), 32,
                                              SDL_PIXELFORMAT_RGBA32)) {
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (!renderer_) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer draws into the surface, so it is destroyed first.
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

ScreenPixels OffscreenTarget::pixels() const {
  // SDL may batch draw calls; without the flush the copy could miss the latest ones.
  SDL_RenderFlush(renderer_);
  return ScreenPixels::fromSurface(surface_);
}

SDL_Rect OffscreenTarget::differences(const ScreenPixels& a, const ScreenPixels& b) {
  int left = a.width(), top = a.height(), right = -1, bottom = -1;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      const SDL_Color p = a.at(x, y), q = b.at(x, y);
      // Alpha is left out: two pixels that differ only there count as equal.
      if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {0, 0, 0, 0};
  // Both edges are inclusive, so differences in columns 3 to 5 give a width of 3.
  return {left, top, right - left + 1, bottom - top + 1};
}

std::string OffscreenTarget::describe(const SDL_Rect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + " at " + std::to_string(r.x) + "," + std::to_string(r.y);
}
