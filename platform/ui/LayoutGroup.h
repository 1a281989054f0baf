#pragma once

#include "platform/engine/Component.h"

namespace engine {

/// Lines up the active children of its object, in hierarchy order, one after the other
/// along an axis: top to bottom or left to right, `spacing` apart, each keeping its size,
/// the row centred in the object's rectangle. Hidden children take no room, so a dialog
/// whose parts are shown or hidden by its content stays tidy. It arranges every frame.
class LayoutGroup : public Component {
 public:
  enum class Axis { Vertical, Horizontal };

  Axis axis = Axis::Vertical;
  float spacing = 0;

  void Awake() override { arrange(); }
  void Update() override { arrange(); }
  void arrange();
};

}  // namespace engine
