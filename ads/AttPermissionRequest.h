#pragma once

#include "platform/engine/Component.h"

/// The place of the iOS tracking-permission request. The game asks for no tracking
/// permission: its creation step does nothing.
class AttPermissionRequest : public engine::Component {
 public:
  void Awake() override {}
};
