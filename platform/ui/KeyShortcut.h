#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace engine {

/// A key that presses the button on its object. When the key goes down, the press lands
/// at the centre of the button's rectangle through the same hit test a pointer uses, so the
/// key acts exactly when a click there would: not while the button is hidden or cannot
/// take the press, nor while anything drawn above it (a dialog, its backdrop) takes it.
class KeyShortcut : public Component {
 public:
  /// The key's name as `Input` knows it ("1", "a", "return", ...).
  std::string key;
};

}  // namespace engine
