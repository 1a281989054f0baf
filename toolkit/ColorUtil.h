#pragma once

#include <string>

#include "platform/base/Math.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

/// Colour conversions and the colouring of buttons and images used by the dialog frame and
/// the language dialog.
class ColorUtil {
 public:
  /// Six upper-case hexadecimal digits, red, green and blue (alpha dropped, no prefix).
  static std::string colorToHex(engine::Color32 color);
  /// Reads "RRGGBB" or "RRGGBBAA" after removing every "0x" and then every "#"; alpha is 255
  /// unless exactly eight digits remain. Channels are divided by 255. A text shorter than
  /// six digits or with a non-hexadecimal digit among those read gives opaque white and a
  /// warning in the log.
  static engine::Color hexToColor(const std::string& hex);

  /// `setColorToButton(hexToColor(colorHex), b)`.
  static void setColorToButton(const std::string& colorHex, engine::Button& b);
  /// Normal and selected/disabled `c`, highlighted 0.04 darker, pressed 0.22 darker; the
  /// channels are not clamped.
  static void setColorToButton(engine::Color c, engine::Button& b);
  /// The five state colours: normal `nc`, highlighted `hc`, pressed `pc`, selected and
  /// disabled `dc`; the multiplier and fade duration stay.
  static void setColorsToButton(engine::Color nc, engine::Color hc, engine::Color pc, engine::Color dc,
                                engine::Button& b);
  static void setButtonTransparent(engine::Button& b);
  static void setImageTransparent(engine::Image& i);
  static void setImageVisible(engine::Image& i);
};
