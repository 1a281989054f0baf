#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/CanvasGame.h"
#include "core/GameControl.h"
#include "core/GameControlPrefs.h"
#include "language/Idioma.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/Text.h"
#include "services/Util.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/MainSceneTest.h"
#include "tests/support/ColourVision.h"

using namespace engine;

namespace {

/// WCAG 2 level AA for body text; every label is held to it, large or not.
constexpr double kMinContrast = 4.5;
/// A pixel counts as lying under a glyph when the glyph covers at least this much of it.
constexpr double kGlyphCoverage = 0.5;

std::string pathOf(const GameObject& object) {
  std::string path = object.name();
  for (const GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

std::string describe(Color c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f),
                static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
  std::string out = text;
  if (c.a < 1) out += " at alpha " + std::to_string(c.a).substr(0, 4);
  return out;
}

Color colourOf(SDL_Color c) {
  return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f, 1};
}

/// Every screen of the game at 540 x 960 in one language: each label's colour is held
/// against the colour drawn behind its glyphs, found by drawing the screen without text.
class ContrastTest : public MainSceneTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    Screen::setSize(540, 960);
  }


  /// Draws the screen without text for the background, then finds each label's glyphs by
  /// drawing it once in black and once in white: where those differ lie its glyphs (labels
  /// whose rectangles do not overlap are probed together). Behind the glyphs, the median
  /// background by luminance is held against the label's own colour drawn over it. Glyphs
  /// hidden under other pictures (a dialog over the round) count as not shown.
  void checkScreen(const std::string& screen) {
    struct Shown {
      GameObject* object;
      Text* text;
      Color colour;
      SDL_Rect area;
      std::vector<Color> behind;
    };
    std::vector<Shown> shown;
    for (GameObject* object : Raycaster::drawOrder()) {
      auto* text = object->GetComponent<Text>();
      if (text && text->enabled() && !text->text.empty() && text->color.a > 0) {
        shown.push_back({object, text, text->color, ScreenPixels::pixelsOf(object->transform().worldRect()), {}});
      }
    }
    ASSERT_FALSE(shown.empty()) << screen;
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      auto apart = [&](const std::vector<std::size_t>& group) {
        return std::none_of(group.begin(), group.end(), [&](std::size_t j) {
          SDL_Rect overlap;
          return SDL_IntersectRect(&shown[i].area, &shown[j].area, &overlap) == SDL_TRUE;
        });
      };
      auto fits = std::find_if(groups.begin(), groups.end(), apart);
      if (fits == groups.end()) {
        groups.push_back({i});
      } else {
        fits->push_back(i);
      }
    }

    auto paint = [&](const std::vector<std::size_t>& group, Color colour) {
      for (Shown& s : shown) s.text->color = {0, 0, 0, 0};
      for (std::size_t i : group) shown[i].text->color = colour;
    };
    paint({}, {});
    ScreenPixels background = shoot("background");
    for (const auto& group : groups) {
      paint(group, Color::black());
      ScreenPixels black = shoot("black");
      paint(group, Color::white());
      ScreenPixels white = shoot("white");
      for (std::size_t i : group) {
        const SDL_Rect& area = shown[i].area;
        for (int y = std::max(0, area.y); y < std::min(background.height(), area.y + area.h); ++y) {
          for (int x = std::max(0, area.x); x < std::min(background.width(), area.x + area.w); ++x) {
            SDL_Color b = black.at(x, y), w = white.at(x, y);
            double coverage = (w.r - b.r + w.g - b.g + w.b - b.b) / (3 * 255.0);
            if (coverage >= kGlyphCoverage) shown[i].behind.push_back(colourOf(background.at(x, y)));
          }
        }
      }
    }
    for (Shown& s : shown) s.text->color = s.colour;

    int measured = 0;
    for (Shown& s : shown) {
      if (s.behind.empty()) continue;  // hidden, clipped by a scroll view or off the screen
      ++measured;
      auto middle = s.behind.begin() + static_cast<std::ptrdiff_t>(s.behind.size() / 2);
      std::nth_element(s.behind.begin(), middle, s.behind.end(), [](Color p, Color q) {
        return ColourVision::relativeLuminance(p) < ColourVision::relativeLuminance(q);
      });
      Color back = *middle;
      double ratio = ColourVision::contrastRatio(ColourVision::composite(s.colour, back), back);
      if (ratio < kMinContrast) {
        std::ostringstream line;
        line << GetParam() << ", " << screen << ", " << pathOf(*s.object) << " \"" << s.text->text
             << "\": " << describe(s.colour) << " on " << describe(back) << " is " << ratio << ":1";
        failures_.push_back(line.str());
      }
    }
    EXPECT_GT(measured, 0) << screen << ": no glyphs found";
  }

  std::vector<std::string> failures_;
};

TEST_P(ContrastTest, EveryLabelStandsOutFromWhatIsBehindIt) {
  startGame();
  Idioma::changeLanguageStatic(GetParam());
  play(2.5);  // the menu's buttons have slid in
  checkScreen("main menu");
  click("ButtonMenu");
  play(0.6);
  checkScreen("drop-down menu");
  click("ButtonAbout");
  checkScreen("about dialog");
  click("Canvas/Dialogs/DialogAbout/Body/ImageBackground/ButtonOK");
  click("ButtonChangeLanguage");
  checkScreen("language dialog");
  click("ButtonClose");

  flow().setActiveCanvas(GameControl::CANVAS_SELECT_LEVEL);
  frames(1);
  checkScreen("level selection");  // level 1 open, the others locked

  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  checkScreen("round, wires not yet cuttable");
  play(1.6);
  ASSERT_TRUE(cuttable(0));
  checkScreen("round");
  cut(wrongWires()[0]);
  frames(2);
  checkScreen("round after a wrong wire is cut");
  click("ButtonPause");
  ASSERT_TRUE(active("DialogExit"));
  checkScreen("exit dialog");
  click("ButtonExitNo");

  runClockTo(3);
  // The red clock pulses; judge it at its dimmest, just before the next second.
  while (round().miliseconds > 4) frames(1);
  checkScreen("round in its last seconds");

  flow().setActiveCanvas(GameControl::CANVAS_MAINMENU);
  frames(1);
  Util::showToast(&flow(), Idioma::getText("no_coins2"), 1.0f);
  frames(1);
  ASSERT_TRUE(active("CanvasToast"));
  checkScreen("toast over the main menu");

  showFinish(GameControlPrefs::MODE_10, 7, 640, false);
  checkScreen("finish screen");
  showFinish(GameControlPrefs::MODE_LEVELS, 7, 640, true);
  ASSERT_TRUE(active("TextResument"));
  checkScreen("finish screen of a completed level");
  showFinish(GameControlPrefs::MODE_LEVELS, 7, 640, false);
  ASSERT_TRUE(active("TextLevelFailed"));
  checkScreen("finish screen of a failed level");

  std::ostringstream all;
  for (const auto& failure : failures_) all << "\n  " << failure;
  EXPECT_TRUE(failures_.empty()) << failures_.size() << " labels below " << kMinContrast << ":1:" << all.str();
}

// English, and French, whose texts are the longest and so cover the most background.
INSTANTIATE_TEST_SUITE_P(Languages, ContrastTest, ::testing::Values("en", "fr"),
                         [](const auto& language) { return language.param; });

}  // namespace
