#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

/// Keeps an answer's text readable on whatever look its button shows: light text on the
/// dark look of the wire that set the bomb off, dark text on the others. The key hint
/// gives way to the check mark of the defused look, which stands where it does.
class AnswerTextColour : public engine::Component {
 public:
  std::string darkLook = "shape_fatal";
  /// The defused looks' names begin so; they carry the check mark.
  std::string markedLooks = "correct_";
  engine::Color onLight{0.08f, 0.1f, 0.16f, 1};
  engine::Color onDark{1, 1, 1, 1};
  /// The small key hint on the button, with its own quieter colours.
  engine::Ref<engine::Text> keyLabel;
  engine::Color keyOnLight{0.3f, 0.34f, 0.42f, 1};
  engine::Color keyOnDark{0.86f, 0.88f, 0.92f, 1};

  void Update() override;
};
