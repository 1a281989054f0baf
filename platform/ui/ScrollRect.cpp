/*
 * Shifts the content along the enabled axes, clamped so that its edges leave no gap in the view.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace engine {

void ScrollRect::scrollBy(Vector2 delta) {
  GameObject* moved = content.get();
  if (!moved) return;
  Rect view = transform().worldRect();
  Transform& t = moved->transform();
  Vector2 position = t.anchoredPosition();
  if (vertical) {
    Rect area = t.worldRect();
    float overflow = std::max(0.0f, area.height - view.height);
    float top = area.y + area.height;
    float viewTop = view.y + view.height;
    // With a view from 0 to 100 and content 300 high, the top stays between 100 and 300. Content
    // shorter than the view has no overflow and is pinned to the top.
    float shifted = std::clamp(top + delta.y, viewTop, viewTop + overflow);
    position.y += shifted - top;
  }
  if (horizontal) {
    Rect area = t.worldRect();
    float overflow = std::max(0.0f, area.width - view.width);
    float shifted = std::clamp(area.x + delta.x, view.x - overflow, view.x);
    position.x += shifted - area.x;
  }
  t.setAnchoredPosition(position);
}

}  // namespace engine
