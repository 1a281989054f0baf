#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

/// Removes itself from its object `seconds` after its first frame; the object stays.
class Destroy : public engine::Component {
 public:
  float seconds = 0;

  void Start() override;

 private:
  engine::Sequence removeAfterWait();
};
