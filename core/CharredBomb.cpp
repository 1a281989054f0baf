/*
 * Copies the bomb's own active flag, inverted, to the charred picture, and calls SetActive only on
 * a change.
 */
#include "core/CharredBomb.h"

#include "platform/engine/GameObject.h"

void CharredBomb::Update() {
  engine::Image* whole = bomb.get();
  engine::Image* burnt = charred.get();
  if (!whole || !burnt) return;
  bool exploded = !whole->gameObject().activeSelf();
  if (burnt->gameObject().activeSelf() != exploded) burnt->gameObject().SetActive(exploded);
}
