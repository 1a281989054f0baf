#pragma once

#include "platform/engine/Component.h"

namespace engine {

/// Marks the root of an interface layer; root layers draw in `sortingOrder`. The space
/// they are laid out in is `CanvasSpace`.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

}  // namespace engine
