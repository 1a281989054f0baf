/*
 * Converts between screen pixels and canvas units. The relative viewport, taken from an
 * installable source, becomes whole pixels, and from these a single scale is worked out that the
 * size and point conversions share. Nothing is cached, so a changed screen size or viewport takes
 * effect at the next call.
 */
#include "platform/engine/CanvasSpace.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Screen.h"

namespace engine {
namespace {

// Returns a reference to the stored function pointer, so the setter can assign through the call.
Rect (*&viewportSource())() {
  static Rect (*source)() = nullptr;
  return source;
}

}  // namespace

Rect CanvasSpace::viewport() {
  auto source = viewportSource();
  return source ? source() : Rect{0, 0, 1, 1};
}

void CanvasSpace::setViewportSource(Rect (*source)()) { viewportSource() = source; }

Rect CanvasSpace::pixelsOf(Rect r) {
  const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
  auto edge = [](float value, float limit) { return std::clamp(std::round(value), 0.0f, limit); };
  // Edges are rounded, not sizes, so rectangles sharing an edge meet without a gap. The y axis is
  // flipped: on a 540 x 960 screen the lower half {0, 0, 1, 0.5} gets y from 480 to 960.
  float x0 = edge(r.x * width, width), x1 = edge((r.x + r.width) * width, width);
  float y0 = edge((1 - r.y - r.height) * height, height), y1 = edge((1 - r.y) * height, height);
  // Never empty: the canvas keeps a size, and a one-pixel viewport shows as good as nothing.
  x0 = std::min(x0, width - 1), y0 = std::min(y0, height - 1);
  return {x0, y0, std::max(1.0f, x1 - x0), std::max(1.0f, y1 - y0)};
}

Rect CanvasSpace::viewportPixels() { return pixelsOf(viewport()); }

namespace {

/// The viewport in pixels and the canvas scale in it, worked out once per question.
struct Placement {
  Rect pixels;
  float scale;
};

Placement placement() {
  Rect pixels = CanvasSpace::viewportPixels();
  float byWidth = pixels.width / CanvasSpace::referenceSize.x;
  float byHeight = pixels.height / CanvasSpace::referenceSize.y;
  // The geometric mean of both ratios. A 1920 x 1080 viewport gives 1.78 and 0.5625, whose mean is
  // 1, hence a 1920 x 1080 canvas. The logarithms stay finite because pixelsOf never returns a
  // side below one pixel.
  return {pixels, std::exp2((std::log2(byWidth) + std::log2(byHeight)) / 2.0f)};
}

}  // namespace

float CanvasSpace::scaleFactor() { return placement().scale; }

Vector2 CanvasSpace::size() {
  auto [pixels, scale] = placement();
  return {pixels.width / scale, pixels.height / scale};
}

Vector2 CanvasSpace::screenToCanvas(Vector2 pixel) {
  auto [pixels, scale] = placement();
  // Measured up from the viewport's bottom edge, since pixel y grows downward and canvas y upward.
  return {(pixel.x - pixels.x) / scale, (pixels.y + pixels.height - pixel.y) / scale};
}

Vector2 CanvasSpace::canvasToScreen(Vector2 point) {
  auto [pixels, scale] = placement();
  return {pixels.x + point.x * scale, pixels.y + pixels.height - point.y * scale};
}

}  // namespace engine
