#pragma once

#include "platform/base/Math.h"

namespace engine {

/// The space screen objects are placed in. The interface is laid out on a 1080 x 1920
/// reference canvas scaled to the screen (matching width and height halfway), so a
/// landscape screen gets a 1920 x 1080 canvas. Transforms place root objects in it and
/// pointer input is mapped into it.
class CanvasSpace {
 public:
  static constexpr Vector2 referenceSize{1080, 1920};
  /// Pixels per canvas unit for the current screen.
  static float scaleFactor();
  /// The canvas in canvas units for the current screen.
  static Vector2 size();
  /// A screen pixel (origin top left) in canvas units (origin bottom left).
  static Vector2 screenToCanvas(Vector2 pixel);
};

}  // namespace engine
