/*
 * Implements the part of a component that depends on its object: switching it on and off, and
 * starting and stopping its timed sequences. Enabling goes through Engine::awaken, the path scene
 * activation also uses, so both give the same order of callbacks.
 */
#include "platform/engine/Component.h"

#include "platform/base/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SequenceScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; awaken reads it when the object becomes active.
  if (!gameObject_->inWorld() || !gameObject_->activeInHierarchy()) return;
  if (enabled) {
    Engine::awaken(*this);
  } else if (onEnableCalled_) {
    // Only a component that had its OnEnable gets an OnDisable, and clearing the flag first keeps
    // the two paired.
    onEnableCalled_ = false;
    OnDisable();
    StopAllSequences();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_->inWorld() && gameObject_->activeInHierarchy();
}

SequenceId Component::StartSequence(Sequence sequence) {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("A timed sequence cannot start on '" + name() + "': it is not active");
    return 0;
  }
  return SequenceScheduler::start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) { SequenceScheduler::stop(id); }

void Component::StopAllSequences() { SequenceScheduler::stopAll(*this); }

}  // namespace engine
