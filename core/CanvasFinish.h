#pragma once

#include "platform/Component.h"
#include "platform/Text.h"

/// The finish screen of a run.
class CanvasFinish : public engine::Component {
 public:
  engine::Ref<engine::Text> textSuccess;
  engine::Ref<engine::Text> textScore;
  engine::Ref<engine::Text> textCoins;
  engine::Ref<engine::Text> textResument;

  /// Starts the next run of the same mode at once (the level selection in the level mode).
  void ButtonNext();
};
