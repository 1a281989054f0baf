#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"

namespace engine {

/// A camera: the part of the screen it draws into (its viewport, relative, origin bottom
/// left), its depth among cameras, the colour it clears its viewport to and the layers it
/// draws (0: none, it only clears). The interface is drawn by the main camera, inside its
/// viewport; `CanvasSpace` follows that viewport.
class Camera : public Component {
 public:
  static constexpr int kEverything = -1;

  Rect rect{0, 0, 1, 1};
  float depth = 0;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
  int cullingMask = kEverything;

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The first active and enabled camera tagged "MainCamera", or null.
  static Camera* main();
  /// Every active and enabled camera in drawing order: lowest depth first, then in the
  /// order they became active.
  static std::vector<Camera*> allCameras();
};

}  // namespace engine
