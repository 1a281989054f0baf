#pragma once

#include <string>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Math.h"

/// Keeps an answer's text readable on whatever look its button shows: light text on the
/// dark look of the wire that set the bomb off, dark text on the others.
class AnswerTextColour : public engine::Component {
 public:
  std::string darkLook = "shape_fatal";
  engine::Color onLight{0.08f, 0.1f, 0.16f, 1};
  engine::Color onDark{1, 1, 1, 1};

  void Update() override;
};
