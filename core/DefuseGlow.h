#pragma once

#include "core/CanvasGame.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"

/// Lights up the right answer's wire when its bomb is defused: a soft glow behind its
/// button that pulses until the next bomb. It only follows the round's state.
class DefuseGlow : public engine::Component {
 public:
  engine::Ref<CanvasGame> round;
  engine::Ref<engine::Image> glow;
  float pulseSeconds = 0.6f;

  void Update() override;
  void OnDisable() override;

 private:
  double shownAt_ = 0;
};
