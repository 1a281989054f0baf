#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"

/// Desktop keys for the round: 1, 2, 3 and 4 cut the wires at positions "0" to "3" exactly
/// as a click on that answer button would, only while it is cuttable.
class AnswerKeys : public engine::Component {
 public:
  engine::Ref<engine::Button> answers[4];

  void Update() override;
};
