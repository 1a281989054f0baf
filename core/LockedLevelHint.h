#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

/// On a level's button: while the level is locked (its button cannot be pressed), a hint
/// tells how many bombs the level asks for. It only follows the button's state.
class LockedLevelHint : public engine::Component {
 public:
  engine::Ref<engine::GameObject> hint;

  void Update() override;
};
