#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"

namespace engine {

class GameObject;

/// A scroll view: its rectangle shows part of `content`, which the pointer drags and the
/// wheel scrolls. Children are clipped to the view.
class ScrollRect : public Component {
 public:
  Ref<GameObject> content;
  bool vertical = true;
  bool horizontal = false;

  /// Moves the content by `delta` canvas units, kept inside its scrollable range.
  void scrollBy(Vector2 delta);
  /// Keeps the content inside its range after code has placed it.
  void Update() override { scrollBy({0, 0}); }
};

}  // namespace engine
