#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"

namespace engine {

/// Keeps a layout designed for `referenceSize` whole inside its parent: every frame it
/// sizes its object to the reference and scales it uniformly to fit, centred.
class FrameFitter : public Component {
 public:
  Vector2 referenceSize{1080, 1920};

  void Awake() override { fit(); }
  void Update() override { fit(); }
  void fit();
};

}  // namespace engine
