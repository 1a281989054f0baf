#pragma once

#include "platform/base/Math.h"

namespace engine {

/// The space screen objects are placed in. The interface is laid out on a 1080 x 1920
/// reference canvas scaled to the part of the screen it is drawn in, the viewport
/// (matching width and height halfway), so a landscape viewport gets a 1920 x 1080 canvas.
/// Transforms place root objects in it and pointer input is mapped into it.
class CanvasSpace {
 public:
  static constexpr Vector2 referenceSize{1080, 1920};

  /// The viewport, relative to the screen (x, y, width, height; origin bottom left): the
  /// main camera's, or the whole screen until something provides one.
  static Rect viewport();
  /// Where the viewport comes from. The interface room installs the main camera's, so that
  /// the engine core needs nothing above it; null gives the whole screen.
  static void setViewportSource(Rect (*source)());
  /// A relative screen rectangle (origin bottom left) in whole screen pixels (origin top
  /// left), inside the screen and at least one pixel wide and high.
  static Rect pixelsOf(Rect relative);
  /// The viewport in screen pixels, as `pixelsOf` gives it.
  static Rect viewportPixels();

  /// Pixels per canvas unit for the current viewport.
  static float scaleFactor();
  /// The canvas in canvas units for the current viewport.
  static Vector2 size();
  /// A screen pixel (origin top left) in canvas units (origin bottom left, at the
  /// viewport's corner); pixels outside the viewport lie outside the canvas.
  static Vector2 screenToCanvas(Vector2 pixel);
  /// A canvas point as a screen pixel position (origin top left).
  static Vector2 canvasToScreen(Vector2 point);
};

}  // namespace engine
