/*
 * Converts between colours and hexadecimal text and writes colours into buttons and images. Text
 * goes through hexToColor, which strips prefixes, checks the length and then reads the digits in
 * pairs. The button functions all end in setColorsToButton, the one place here that writes the
 * five state colours.
 */
#include "toolkit/ColorUtil.h"

#include <cstdio>
#include <optional>

#include "platform/base/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using engine::Color;

namespace {

// The part must not be empty: an empty match would be found at the same place again and the loop
// would not end.
void removeAll(std::string& text, const std::string& part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

/// The byte written by the two digits at `at`, or nothing when they are not hexadecimal.
std::optional<int> hexPair(const std::string& text, std::size_t at) {
  // Both positions must lie inside the text, which hexToColor ensures by checking the length
  // first. "1F" gives 1 * 16 + 15 = 31.
  auto high = hexDigit(text[at]);
  auto low = hexDigit(text[at + 1]);
  if (!high || !low) return std::nullopt;
  return *high * 16 + *low;
}

}  // namespace

std::string ColorUtil::colorToHex(engine::Color32 color) {
  // Six digits and the terminating null.
  char hex[7];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", color.r, color.g, color.b);
  return hex;
}

Color ColorUtil::hexToColor(const std::string& hex) {
  std::string digits = hex;
  removeAll(digits, "0x");
  removeAll(digits, "#");
  if (digits.size() < 6) {
    engine::Debug::LogWarning("Not a colour: \"" + hex + "\"");
    return Color::white();
  }
  auto r = hexPair(digits, 0), g = hexPair(digits, 2), b = hexPair(digits, 4);
  std::optional<int> a = 255;
  // With seven digits the last one is ignored and alpha stays 255. "#FF8000" becomes red 1, green
  // about 0.502, blue 0 and alpha 1.
  if (digits.size() == 8) a = hexPair(digits, 6);
  if (!r || !g || !b || !a) {
    engine::Debug::LogWarning("Not a colour: \"" + hex + "\"");
    return Color::white();
  }
  return {*r / 255.0f, *g / 255.0f, *b / 255.0f, *a / 255.0f};
}

void ColorUtil::setColorToButton(const std::string& colorHex, engine::Button& b) {
  setColorToButton(hexToColor(colorHex), b);
}

void ColorUtil::setColorToButton(Color c, engine::Button& b) {
  // A channel of 0.5 becomes 0.46 here and 0.28 when pressed; alpha is kept, so each state is
  // equally opaque.
  Color highlighted{c.r - 0.04f, c.g - 0.04f, c.b - 0.04f, c.a};
  Color pressed{c.r - 0.22f, c.g - 0.22f, c.b - 0.22f, c.a};
  setColorsToButton(c, highlighted, pressed, c, b);
}

void ColorUtil::setColorsToButton(Color nc, Color hc, Color pc, Color dc, engine::Button& b) {
  b.colors.normalColor = nc;
  b.colors.highlightedColor = hc;
  b.colors.pressedColor = pc;
  b.colors.selectedColor = dc;
  b.colors.disabledColor = dc;
}

void ColorUtil::setButtonTransparent(engine::Button& b) {
  // Every state gets zero alpha, so that highlighting or pressing does not make the button appear.
  const Color clear{1, 1, 1, 0};
  setColorsToButton(clear, clear, clear, clear, b);
}

void ColorUtil::setImageTransparent(engine::Image& i) { i.color = {1, 1, 1, 0}; }

// White replaces whatever tint the image had before, so an earlier colour is not restored.
void ColorUtil::setImageVisible(engine::Image& i) { i.color = {1, 1, 1, 1}; }
