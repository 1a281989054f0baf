/*
 * Measures the active children along the axis in one pass and places them in a second, overwriting
 * their anchors and pivots so that positions count from the parent's centre.
 */
#include "platform/ui/LayoutGroup.h"

#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

void LayoutGroup::arrange() {
  GameObject& object = gameObject();
  std::vector<Transform*> shown;
  float length = 0;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    GameObject& child = object.child(i);
    if (!child.activeSelf()) continue;
    Transform& t = child.transform();
    length += axis == Axis::Vertical ? t.sizeDelta.y : t.sizeDelta.x;
    shown.push_back(&t);
  }
  if (shown.empty()) return;
  length += spacing * static_cast<float>(shown.size() - 1);
  // From the centre of the object's rectangle: the first child starts half the row away.
  float at = length / 2;
  for (Transform* t : shown) {
    t->anchorMin = t->anchorMax = {0.5f, 0.5f};
    t->pivot = {0.5f, 0.5f};
    const float extent = axis == Axis::Vertical ? t->sizeDelta.y : t->sizeDelta.x;
    // Two children 100 long with spacing 20 give a length of 220: centres fall at 60, then -60.
    const float centre = at - extent / 2;
    if (axis == Axis::Vertical) {
      t->setAnchoredPosition({0, centre});
    } else {
      // Negated because x grows rightwards while `at` runs from positive to negative.
      t->setAnchoredPosition({-centre, 0});
    }
    at -= extent + spacing;
  }
}

}  // namespace engine
