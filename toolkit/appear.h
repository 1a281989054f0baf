#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

/// Makes its interface element slide into its resting place each time it becomes active:
/// it starts `distance` away and, after `delay` the first time, glides home.
class appear : public engine::Component {
 public:
  /// Offset from the resting place at which the slide starts.
  engine::Vector3 distance;
  /// The resting local position, taken when created.
  engine::Vector3 startPos;
  float delay = 0;
  /// Sliding is on; set by the delay sequence and never cleared.
  bool move = false;
  float smoothTime = 0.5f;
  engine::Vector3 velocity;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

  /// Waits `waitTime` seconds, then turns sliding on.
  engine::Sequence iMove(float waitTime);
};
