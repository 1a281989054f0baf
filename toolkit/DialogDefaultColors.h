#pragma once

#include "platform/base/Math.h"
#include "platform/engine/Component.h"

/// The one colour set of the game's dialogs, on their common ancestor; the scene sets
/// every colour.
class DialogDefaultColors : public engine::Component {
 public:
  /// The full-screen backdrop.
  engine::Color colorBackgroundTransparent;
  /// The "ImageBackground" panel.
  engine::Color colorBackground;
  /// Every text label of a dialog.
  engine::Color colorTexts;
  /// Every button and the "Buttons" and "Buttons2" bars.
  engine::Color colorButtons;
  /// The label of each coloured button.
  engine::Color colorButtonsText;
};
