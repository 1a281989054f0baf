#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// A text label drawn inside its object's rectangle. Sizes are in canvas units.
class Text : public Component {
 public:
  std::string text;
  Color color = Color::black();
  int fontSize = 48;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool bold = false;
  /// Shrinks the text, down to `minFontSize`, until it fits its rectangle.
  bool bestFit = false;
  int minFontSize = 20;
  bool raycastTarget = false;
};

}  // namespace engine
