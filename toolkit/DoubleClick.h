#pragma once

#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/ui/PointerDownHandler.h"

/// Fires `onDoubleClick` when its element is pressed `numeberOfClicks` times within
/// `clickdelay` seconds of game time. A late press does not start a new series: it only
/// clears the count, and the next press starts one.
class DoubleClick : public engine::Component, public engine::PointerDownHandler {
 public:
  /// Presses counted in the current series.
  float clicked = 0;
  /// Game time of the series' first press.
  float clicktime = 0;
  float clickdelay = 0.5f;
  engine::Event<> onDoubleClick;
  int numeberOfClicks = 2;

  void OnPointerDown() override;
};
