#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"

/// Makes the explosion picture an event: each time it is shown it bursts out (grows past
/// its size and settles), fades towards its end, and shakes `shakeTarget` for a moment.
/// It only animates what is on screen; the round's timing and states are untouched.
class ExplosionEffect : public engine::Component {
 public:
  engine::Ref<engine::GameObject> shakeTarget;
  float burstSeconds = 0.35f;
  float fadeFromSeconds = 1.1f;
  float fadeSeconds = 0.45f;
  float shakeSeconds = 0.5f;
  float shakeAmplitude = 26;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Sequence animate();
  void restore();

  engine::Vector3 restingPosition_{};
  bool shaking_ = false;
};
