#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"

/// Gives every button below its object a short press sound, heard only while the sound
/// switch is on. Buttons with a sound of their own (the answer wires) are left out.
class ButtonSounds : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Button>> except;

  void Start() override;
  static void playPress();
};
