#pragma once

#include "platform/base/Math.h"

namespace engine {

class GameObject;

/// Where an object sits: its local position and scale, and, for interface elements, its
/// rectangle inside the parent's (anchors, pivot and size, as on a 2D canvas with y up).
/// The anchored position is the local position's x and y: the pivot's offset from the
/// anchors' reference point.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vector3 localPosition{};
  Vector3 localScale{1, 1, 1};
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  Vector2 anchoredPosition() const { return {localPosition.x, localPosition.y}; }
  void setAnchoredPosition(Vector2 position) { localPosition.x = position.x, localPosition.y = position.y; }
  /// Anchors spanning the whole parent, no margin.
  void stretch() { anchorMin = {0, 0}, anchorMax = {1, 1}, sizeDelta = {0, 0}, localPosition = {}; }

  /// World position of the pivot in canvas units.
  Vector3 position() const;
  void setPosition(Vector3 world);
  /// The rectangle in canvas units, scale applied.
  Rect worldRect() const;
  /// The product of the local scales up to the root.
  Vector3 lossyScale() const;
  /// Size of the rectangle before scaling.
  Vector2 size() const;

 private:
  GameObject& owner_;
};

}  // namespace engine
