/*
 * Each frame shows the hint exactly while the button beside it is not interactable, switching it
 * only on a change.
 */
#include "core/LockedLevelHint.h"

void LockedLevelHint::Update() {
  auto* button = GetComponent<engine::Button>();
  engine::GameObject* shown = hint.get();
  if (!button || !shown) return;
  bool locked = !button->interactable;
  if (shown->activeSelf() != locked) shown->SetActive(locked);
}
