#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"

namespace engine {

class GameObject;
class Transform;

/// Behaviour attached to a screen object. The engine calls the steps below in its fixed
/// order; a component overrides those it needs. Tunable fields are plain public members
/// whose initial values are the defaults; a scene may override them.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy of a loaded scene.
  bool isActiveAndEnabled() const;

  /// When created (for an object created inactive: when it first becomes active).
  virtual void Awake() {}
  /// Each time it becomes active.
  virtual void OnEnable() {}
  /// Each time it becomes inactive, and before it is destroyed while active.
  virtual void OnDisable() {}
  /// Once, before its first every-frame step.
  virtual void Start() {}
  virtual void Update() {}
  /// Every fixed step of 0.02 s of game time.
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  /// Starts a timed sequence owned by this component: it runs at once until its first wait
  /// and ends when this component's object is hidden or destroyed. Refused (0) while the
  /// component is not active and enabled.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace engine

#include "platform/engine/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
}  // namespace engine
