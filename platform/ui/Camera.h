#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"

namespace engine {

/// A camera: the part of the screen it draws into (relative, origin bottom left), its
/// depth among cameras, the colour it clears to and the layers it draws.
class Camera : public Component {
 public:
  Rect rect{0, 0, 1, 1};
  float depth = 0;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
  int cullingMask = -1;

  /// The first active camera tagged "MainCamera", or null.
  static Camera* main();
};

}  // namespace engine
