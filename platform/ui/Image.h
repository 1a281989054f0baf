#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/ui/Sprite.h"

namespace engine {

/// A picture (or a plain rectangle) filling its object's rectangle, tinted by `color`.
class Image : public Component {
 public:
  Sprite sprite;
  Color color = Color::white();
  bool preserveAspect = false;
  /// Takes pointer presses, so that what lies below it gets none (dialog backdrops).
  bool raycastTarget = false;
};

}  // namespace engine
