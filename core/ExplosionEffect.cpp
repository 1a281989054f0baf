/*
 * Enabling the component records the shake target's position and starts a per-frame sequence that
 * drives scale, alpha and shake from one elapsed time. The target returns to its recorded position
 * when the shake time is over or the component is disabled, whichever comes first.
 */
#include "core/ExplosionEffect.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

using engine::Vector3;

namespace {

/// Overshoots to 1.15 at the end of the burst's first part and settles at 1.
float burstScale(float t) {
  if (t >= 1) return 1;
  float grow = 0.25f + 0.9f * std::sin(t * 1.5707964f);
  // The second part falls linearly, so t = 0.85 gives 1.15 - 0.075 = 1.075.
  return t < 0.7f ? grow : 1.15f - 0.15f * (t - 0.7f) / 0.3f;
}

}  // namespace

void ExplosionEffect::OnEnable() {
  if (engine::GameObject* target = shakeTarget.get()) {
    restingPosition_ = target->transform().localPosition;
    shaking_ = true;
  }
  StartSequence(animate());
}

void ExplosionEffect::OnDisable() { restore(); }

void ExplosionEffect::restore() {
  if (!shaking_) return;
  // Clearing the flag first lets restore run once per shake, so a later disable does not move the
  // target again.
  shaking_ = false;
  if (engine::GameObject* target = shakeTarget.get()) target->transform().localPosition = restingPosition_;
}

engine::Sequence ExplosionEffect::animate() {
  engine::Image* image = GetComponent<engine::Image>();
  double start = engine::Time::time();
  int step = 0;
  while (true) {
    float elapsed = static_cast<float>(engine::Time::time() - start);
    float scale = burstScale(elapsed / burstSeconds);
    transform().localScale = {scale, scale, 1};
    if (image) {
      float fade = (elapsed - fadeFromSeconds) / fadeSeconds;
      // With the default times alpha stays 1 until 1.1 s, is 0.5 at 1.325 s and 0 from 1.55 s on.
      image->color.a = fade <= 0 ? 1.0f : std::fmax(0.0f, 1.0f - fade);
    }
    if (shaking_) {
      if (elapsed < shakeSeconds) {
        // A decaying jitter that alternates sides, so the picture does not drift.
        float strength = shakeAmplitude * (1 - elapsed / shakeSeconds);
        float side = (step % 2 == 0) ? 1.0f : -1.0f;
        float offset = std::sin(static_cast<float>(step) * 2.3f);
        if (engine::GameObject* target = shakeTarget.get()) {
          // Offsets start from the resting position, not the current one, so they do not add up.
          // Step 0 at full strength 26 shifts x by 20.8 and y by 0.
          target->transform().localPosition =
              restingPosition_ + Vector3{side * strength * 0.8f, offset * strength * 0.6f, 0};
        }
      } else {
        restore();
      }
    }
    ++step;
    co_await engine::nextFrame();
  }
}
