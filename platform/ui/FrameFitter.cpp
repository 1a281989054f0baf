/*
 * Recomputes size, place and scale from the parent's size, or from the canvas when there is no
 * parent.
 */
#include "platform/ui/FrameFitter.h"

#include <algorithm>

#include "platform/engine/CanvasSpace.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

void FrameFitter::fit() {
  GameObject* parent = gameObject().parent();
  Vector2 room = parent ? parent->transform().size() : CanvasSpace::size();
  // The smaller ratio keeps both sides inside: a 1080 x 1920 reference in 2160 x 1920 gives min(2,
  // 1) = 1.
  float scale = std::min(room.x / referenceSize.x, room.y / referenceSize.y);
  Transform& t = transform();
  t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
  t.sizeDelta = referenceSize;
  t.localPosition = {0, 0, t.localPosition.z};
  t.localScale = {scale, scale, 1};
}

}  // namespace engine
