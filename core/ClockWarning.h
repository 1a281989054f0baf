#pragma once

#include "core/CanvasGame.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"

/// Turns the clock red in its last five seconds, pulsing once a second.
class ClockWarning : public engine::Component {
 public:
  engine::Ref<CanvasGame> round;
  engine::Color normalColor{1, 0.72f, 0.1f, 1};
  engine::Color warningColor{1, 0.2f, 0.16f, 1};
  int warningSeconds = 5;

  void Update() override;
  /// True while the running clock shows fewer than `warningSeconds` seconds.
  bool isWarning() const;
};
