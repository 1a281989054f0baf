#pragma once

#include <vector>

#include "platform/base/Math.h"

namespace engine {

class GameObject;

/// Draw order and pointer hit tests over the active objects of the loaded scenes.
class Raycaster {
 public:
  /// Every active object in drawing order: root layers by their canvas sorting order (in
  /// hierarchy order among equals), then depth first, parents before children.
  static std::vector<GameObject*> drawOrder();
  /// What a pointer press at `point` (canvas units) lands on: the topmost pressable button,
  /// pointer-press listener or press-taking image under it; null when nothing takes it.
  static GameObject* pointerTarget(Vector2 point);
  /// True when `point` lies inside the canvas, the object's rectangle and every clipping
  /// view above it.
  static bool isUnderPoint(const GameObject& object, Vector2 point);
};

}  // namespace engine
