/*
 * Awake records the resting position before OnEnable displaces the element; FixedUpdate eases it
 * back once the sequence OnEnable started has set move.
 */
#include "toolkit/appear.h"

#include <limits>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void appear::Awake() { startPos = transform().localPosition; }

void appear::OnEnable() {
  transform().localPosition = startPos + distance;
  StartSequence(iMove(delay));
}

void appear::FixedUpdate() {
  if (!move) return;
  // velocity carries the speed between steps; the infinite limit leaves it uncapped.
  transform().localPosition = engine::SmoothDamp(transform().localPosition, startPos, velocity, smoothTime,
                                                 std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
}

engine::Sequence appear::iMove(float waitTime) {
  co_await engine::wait(static_cast<double>(waitTime));
  move = true;
}
