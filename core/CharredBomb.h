#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Image.h"

/// What is left of the bomb once it has gone off: a charred bomb stands where the bomb was,
/// shown exactly while the bomb itself is hidden, so that the clock on its display still
/// reads the time at which it went off. It only follows the bomb picture.
class CharredBomb : public engine::Component {
 public:
  engine::Ref<engine::Image> bomb;
  engine::Ref<engine::Image> charred;

  void Update() override;
};
