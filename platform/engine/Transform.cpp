/*
 * Computes world placement on demand by recursing from an object up to its root, whose parent is
 * the canvas. Each level finds the anchors' reference point in the parent's unscaled units, adds
 * the local position and applies the scale of all ancestors. Nothing is cached, so a changed field
 * shows in the next query. setPosition runs the same steps backwards.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/CanvasSpace.h"
#include "platform/engine/GameObject.h"

namespace engine {
namespace {

/// The placement of an object in world (canvas) units.
struct Placement {
  Vector3 pivot;   ///< world position of the pivot
  Vector3 scale;   ///< product of the local scales
  Vector2 size;    ///< unscaled size of the rectangle
};

Placement rootParent() {
  Vector2 canvas = CanvasSpace::size();
  return {{0, 0, 0}, {1, 1, 1}, canvas};
}

/// Where the anchors put `t`'s pivot, relative to its parent's pivot, before its own
/// anchored position is added; and its size.
void anchorFrame(const Transform& t, Vector2 parentSize, Vector2 parentPivot, Vector2& reference, Vector2& size) {
  // Example: in a parent 200 wide with pivot 0.5, left is -100. Anchors at 0.25 and 0.75 give x0 =
  // -50 and x1 = 50; a sizeDelta of 10 makes the width 110, and an own pivot of 0 puts the
  // reference at -50.
  float left = -parentPivot.x * parentSize.x;
  float bottom = -parentPivot.y * parentSize.y;
  float x0 = left + t.anchorMin.x * parentSize.x, x1 = left + t.anchorMax.x * parentSize.x;
  float y0 = bottom + t.anchorMin.y * parentSize.y, y1 = bottom + t.anchorMax.y * parentSize.y;
  size = {(x1 - x0) + t.sizeDelta.x, (y1 - y0) + t.sizeDelta.y};
  reference = {x0 + (x1 - x0) * t.pivot.x, y0 + (y1 - y0) * t.pivot.y};
}

Placement place(const GameObject& object) {
  const GameObject* parent = object.parent();
  Placement above = parent ? place(*parent) : rootParent();
  // The canvas counts as having its pivot at the lower-left corner, matching the origin that
  // rootParent returns.
  Vector2 parentPivot = parent ? parent->transform().pivot : Vector2{0, 0};
  const Transform& t = object.transform();
  Vector2 reference, size;
  anchorFrame(t, above.size, parentPivot, reference, size);
  Vector3 local{reference.x + t.localPosition.x, reference.y + t.localPosition.y, t.localPosition.z};
  Placement placed;
  // Depth is added without scaling, unlike x and y; setPosition relies on the same rule.
  placed.pivot = {above.pivot.x + above.scale.x * local.x, above.pivot.y + above.scale.y * local.y,
                  above.pivot.z + local.z};
  placed.scale = {above.scale.x * t.localScale.x, above.scale.y * t.localScale.y, above.scale.z * t.localScale.z};
  placed.size = size;
  return placed;
}

}  // namespace

Vector3 Transform::position() const { return place(owner_).pivot; }

void Transform::setPosition(Vector3 world) {
  const GameObject* parent = owner_.parent();
  Placement above = parent ? place(*parent) : rootParent();
  Vector2 parentPivot = parent ? parent->transform().pivot : Vector2{0, 0};
  Vector2 reference, size;
  anchorFrame(*this, above.size, parentPivot, reference, size);
  // Under a zero scale no local position can reach the target, so the quotient becomes 0 instead
  // of infinity.
  auto divide = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  localPosition.x = divide(world.x - above.pivot.x, above.scale.x) - reference.x;
  localPosition.y = divide(world.y - above.pivot.y, above.scale.y) - reference.y;
  localPosition.z = world.z - above.pivot.z;
}

Rect Transform::worldRect() const {
  Placement placed = place(owner_);
  float width = placed.size.x * placed.scale.x;
  float height = placed.size.y * placed.scale.y;
  return {placed.pivot.x - pivot.x * width, placed.pivot.y - pivot.y * height, width, height};
}

Vector3 Transform::lossyScale() const { return place(owner_).scale; }

Vector2 Transform::size() const { return place(owner_).size; }

}  // namespace engine
