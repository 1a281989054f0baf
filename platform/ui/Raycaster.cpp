/*
 * Flattens the active objects into drawing order, then walks that list backwards so that what is
 * drawn last gets the first chance at a press. A candidate must both take presses and lie under
 * the point. The first one found ends the search, even when the answer is null because it merely
 * blocks.
 */
#include "platform/ui/Raycaster.h"

#include <algorithm>

#include "platform/engine/CanvasSpace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

bool takesPress(const GameObject& object) {
  // An enabled button decides alone: while it is not interactable, its own image does not block
  // and the press falls through to what lies below.
  if (auto* button = object.GetComponent<Button>(); button && button->enabled()) return button->interactable;
  for (const auto& component : object.components()) {
    if (component->enabled() && dynamic_cast<PointerDownHandler*>(component.get())) return true;
  }
  if (auto* image = object.GetComponent<Image>(); image && image->enabled() && image->raycastTarget) return true;
  if (auto* text = object.GetComponent<Text>(); text && text->enabled() && text->raycastTarget) return true;
  return false;
}

}  // namespace

std::vector<GameObject*> Raycaster::drawOrder() {
  std::vector<GameObject*> roots;
  Engine::forEachLoadedRoot([&roots](GameObject& root) {
    if (root.activeSelf()) roots.push_back(&root);
  });
  // Stable, so that roots with equal sorting orders keep their hierarchy order; a root without a
  // canvas counts as 0.
  std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
    auto order = [](GameObject* root) {
      auto* canvas = root->GetComponent<Canvas>();
      return canvas ? canvas->sortingOrder : 0;
    };
    return order(a) < order(b);
  });
  std::vector<GameObject*> order;
  for (GameObject* root : roots) {
    root->forEach([&order](GameObject& object) { order.push_back(&object); }, false);
  }
  return order;
}

bool Raycaster::isUnderPoint(const GameObject& object, Vector2 point) {
  // Nothing is drawn outside the canvas (the bars beside a smaller viewport), so nothing
  // there takes a press either.
  const Vector2 canvas = CanvasSpace::size();
  if (!Rect{0, 0, canvas.x, canvas.y}.contains(point)) return false;
  if (!object.transform().worldRect().contains(point)) return false;
  // Scroll views clip at any depth, so the whole chain of parents is checked.
  for (const GameObject* up = object.parent(); up; up = up->parent()) {
    if (up->GetComponent<ScrollRect>() && !up->transform().worldRect().contains(point)) return false;
  }
  return true;
}

GameObject* Raycaster::pointerTarget(Vector2 point) {
  auto order = drawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* object = *it;
    if (takesPress(*object) && isUnderPoint(*object, point)) {
      // A press-taking image blocks; only buttons and listeners receive presses.
      auto* button = object->GetComponent<Button>();
      bool listens = false;
      for (const auto& component : object->components()) {
        if (dynamic_cast<PointerDownHandler*>(component.get())) listens = true;
      }
      // Null here means the press was swallowed; nothing further down is tried.
      return (button && button->interactable) || listens ? object : nullptr;
    }
  }
  return nullptr;
}

}  // namespace engine
