/*
 * Checks the colour helpers: reading hex texts, writing them back, deriving a button's state
 * colours from one colour, and making buttons and images transparent or visible. The conversions
 * are called directly and the button and image tests use a loose GameObject, so no scene or engine
 * start is needed. Bad input is judged by the returned colour and by the warning in the Debug log.
 */
#include "toolkit/ColorUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/support/ColourChecks.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

class ColorUtilTest : public KraspTest {};

TEST_F(ColorUtilTest, HexTextsReadWithOrWithoutPrefixesAndAlpha) {
  struct Case {
    const char* hex;
    Color expected;
  };
  const Case cases[] = {
      {"#FF000080", {1, 0, 0, 128 / 255.0f}},
      {"0x00FF00", {0, 1, 0, 1}},
      {"3366cc", {0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f, 1}},
      // Seven digits: only exactly eight carry an alpha.
      {"#1020304", {0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}},
      // Every "0x" goes first, then every "#".
      {"0x#0x0000FF", {0, 0, 1, 1}},
  };
  for (const Case& c : cases) expectColor(ColorUtil::hexToColor(c.hex), c.expected, c.hex);
  // None of the texts above may log a warning, not even the seven-digit one whose last digit is
  // ignored.
  EXPECT_TRUE(Debug::entries().empty());
}

TEST_F(ColorUtilTest, UnreadableHexGivesOpaqueWhiteAndAWarning) {
  // Covers too few digits and characters that are not hex digits. In the last text only the alpha
  // pair is bad, yet the whole colour is given up for white.
  for (const char* bad : {"#FFF", "", "GG0000", "#12345Z", "#112233ZZ"}) {
    // Cleared in each round, so the count of one below belongs to this text alone.
    Debug::clear();
    expectColor(ColorUtil::hexToColor(bad), Color::white(), bad);
    ASSERT_EQ(Debug::entries().size(), 1u) << bad;
    EXPECT_EQ(Debug::entries()[0].severity, LogSeverity::Warning) << bad;
  }
}

TEST_F(ColorUtilTest, ColorToHexWritesRedGreenBlueInCapitals) {
  EXPECT_EQ(ColorUtil::colorToHex({255, 128, 0, 255}), "FF8000");
  // Small values are padded to two digits, 10 giving 0A, and the alpha of 0 leaves no trace in the
  // result.
  EXPECT_EQ(ColorUtil::colorToHex({10, 171, 205, 0}), "0AABCD");
  // A round trip through floats has to return the same bytes, for example 0x09 to 9 / 255 and back
  // to 09.
  EXPECT_EQ(ColorUtil::colorToHex(Color32::from(ColorUtil::hexToColor("#7F3A09"))), "7F3A09");
}

TEST_F(ColorUtilTest, ButtonColoursDeriveFromOneColourUnclamped) {
  GameObject object("Button");
  Button& button = object.AddComponent<Button>();
  // Both are set beforehand to show that changing the colours leaves the other button settings
  // alone.
  button.colors.colorMultiplier = 2;
  button.colors.fadeDuration = 0.3f;
  ColorUtil::setColorToButton(Color{0.1f, 0.1f, 0.1f, 1}, button);
  expectColor(button.colors.normalColor, {0.1f, 0.1f, 0.1f, 1}, "normal");
  // Highlighted is the base less 0.04 and pressed is the base less 0.22, so 0.1 gives 0.06 and
  // -0.12. The alpha is not reduced.
  expectColor(button.colors.highlightedColor, {0.06f, 0.06f, 0.06f, 1}, "highlighted");
  expectColor(button.colors.pressedColor, {-0.12f, -0.12f, -0.12f, 1}, "pressed, below zero");
  expectColor(button.colors.selectedColor, {0.1f, 0.1f, 0.1f, 1}, "selected");
  expectColor(button.colors.disabledColor, {0.1f, 0.1f, 0.1f, 1}, "disabled");
  EXPECT_EQ(button.colors.colorMultiplier, 2);
  EXPECT_EQ(button.colors.fadeDuration, 0.3f);

  ColorUtil::setColorToButton("#FF000080", button);
  expectColor(button.colors.normalColor, {1, 0, 0, 128 / 255.0f}, "from hex");
  expectColor(button.colors.pressedColor, {0.78f, -0.22f, -0.22f, 128 / 255.0f}, "pressed from hex");
}

TEST_F(ColorUtilTest, TransparentAndVisible) {
  GameObject object("Button");
  Button& button = object.AddComponent<Button>();
  Image& image = object.AddComponent<Image>();
  // Starts from a colour that is not white, to show that transparent and visible both write white
  // and differ in alpha only; the earlier colour does not come back.
  image.color = {0.2f, 0.3f, 0.4f, 0.5f};
  ColorUtil::setButtonTransparent(button);
  for (Color c : {button.colors.normalColor, button.colors.highlightedColor, button.colors.pressedColor,
                  button.colors.selectedColor, button.colors.disabledColor}) {
    expectColor(c, {1, 1, 1, 0}, "transparent button");
  }
  ColorUtil::setImageTransparent(image);
  expectColor(image.color, {1, 1, 1, 0}, "transparent image");
  ColorUtil::setImageVisible(image);
  expectColor(image.color, {1, 1, 1, 1}, "visible image");
}

}  // namespace
