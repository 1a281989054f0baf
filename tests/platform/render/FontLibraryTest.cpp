/*
 * Checks which bundled font file a text is drawn with, and how opened fonts are shared, closed and
 * reported when missing. The choice is tested first as a pure function of text and weight; the
 * later tests ask a library object for fonts and count what it holds open. Fonts are requested by
 * text, weight and size, and endFrame must be called once a frame for unused ones to close.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/render/FontLibrary.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

class FontLibraryTest : public KraspTest {};

TEST_F(FontLibraryTest, ThaiTextsTakeGarudaAndEveryOtherTextDejaVuSans) {
  struct Case {
    const char* text;
    bool bold;
    const char* file;
  };
  const std::vector<Case> cases = {
      {"Defuse the bomb", false, "DejaVuSans.ttf"},
      {"Обезвредь бомбу", false, "DejaVuSans.ttf"},
      {"Àçèñt Català", true, "DejaVuSans-Bold.ttf"},
      {"", false, "DejaVuSans.ttf"},
      {"ระเบิด", false, "Garuda.ttf"},
      {"ระเบิด", true, "Garuda-Bold.ttf"},
      {"Score: ๑๒๓", false, "Garuda.ttf"},        // Thai digits in a Latin text
      {"\u0E00", false, "Garuda.ttf"},            // first code point of the block
      {"\u0E7F", false, "Garuda.ttf"},            // last code point of the block
      {"\u0DFF\u0E80", false, "DejaVuSans.ttf"},  // just outside it (Sinhala, Lao)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FontLibrary::fileFor(c.text, c.bold), c.file) << c.text;
  }
}

TEST_F(FontLibraryTest, FontsOpenOncePerFileAndSizeAndUnusedOnesClose) {
  FontLibrary fonts;
  TTF_Font* latin = fonts.font("Krasp", false, 24);
  ASSERT_NE(latin, nullptr);
  EXPECT_EQ(fonts.font("Another text", false, 24), latin) << "same file and size: the same font";
  EXPECT_NE(fonts.font("Krasp", false, 25), latin);
  EXPECT_NE(fonts.font("Krasp", true, 24), latin);
  EXPECT_NE(fonts.font("ระเบิด", false, 24), nullptr);
  // Five requests above give four open fonts: DejaVu Sans at 24 and 25, its bold at 24 and Garuda
  // at 24.
  EXPECT_EQ(fonts.openCount(), 4u);

  // Only the font still asked for every frame stays open.
  for (int frame = 0; frame < 200; ++frame) {
    fonts.font("Krasp", false, 24);
    // The loop runs 200 frames, twice the number passed here, so the three fonts not asked for
    // again have time to close.
    fonts.endFrame(100);
  }
  EXPECT_EQ(fonts.openCount(), 1u);
  EXPECT_EQ(fonts.font("Krasp", false, 24), latin);
}

TEST_F(FontLibraryTest, MissingFontDrawsNothingAndIsReportedOnce) {
  Application::Config config = Application::config();
  config.assetsDir = dataDir() / "no-assets";
  Application::configure(config);
  FontLibrary fonts;
  EXPECT_EQ(fonts.font("Krasp", false, 24), nullptr);
  // Another size needs the same missing file, which must not add a second warning.
  EXPECT_EQ(fonts.font("Krasp", false, 30), nullptr);
  int warnings = 0;
  for (const auto& entry : Debug::entries()) {
    warnings += entry.severity == LogSeverity::Warning && entry.text.find("DejaVuSans.ttf") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1);
}

}  // namespace
