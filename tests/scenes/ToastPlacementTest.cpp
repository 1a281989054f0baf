/*
 * These tests walk the running game through the main menu, level selection, a round and the exit
 * dialog, and raise a toast on each of them. The check works on world rectangles: the toast must
 * lie within the game's frame and must not overlap a button that can be pressed. The whole walk is
 * repeated for four window sizes, two portrait, one landscape and one square.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameControl.h"
#include "core/GameControlPrefs.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Raycaster.h"
#include "services/Util.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

bool overlaps(Rect a, Rect b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: spans 0 to
  // 10 and 10 to 20 fail on 10 < 10.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(Rect inner, Rect outer) {
  // Absorbs rounding in the layout: against a right edge at 540, an inner edge at 540.4 passes and
  // one at 540.6 does not.
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

std::string describe(Rect r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

class ToastPlacementTest : public MainSceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    Screen::setSize(GetParam().first, GetParam().second);
  }

  /// Shows a toast over the screen shown now and checks that it keeps to the game's frame
  /// and covers no button that could be pressed.
  void checkToast(const std::string& screen) {
    SCOPED_TRACE(screen);
    // The lookup below goes by name, so toasts from the previous screen's check are removed first.
    Util::removeToasts();
    Util::showToast(&flow(), "- 10", 5);
    frames(1);
    // A failed ASSERT returns from this helper only; the test still goes on to the next screen.
    ASSERT_TRUE(active("Toast"));
    Rect toast = object("Toast").transform().worldRect();
    Rect frame = object("Canvas/Frame").transform().worldRect();
    EXPECT_TRUE(inside(toast, frame)) << "toast " << describe(toast) << " outside the game's frame " << describe(frame);
    for (GameObject* each : Raycaster::drawOrder()) {
      auto* button = each->GetComponent<Button>();
      if (!button || !button->interactable || !button->isActiveAndEnabled()) continue;
      Rect area = each->transform().worldRect();
      EXPECT_FALSE(overlaps(toast, area)) << "the toast covers " << each->name() << " " << describe(area);
    }
  }
};

TEST_P(ToastPlacementTest, AToastKeepsToTheGameAndHidesNothingThatCanBePressed) {
  startGame();
  checkToast("main menu");
  flow().setActiveCanvas(GameControl::CANVAS_SELECT_LEVEL);
  frames(1);
  checkToast("level selection");
  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  play(1.6);
  checkToast("round");
  click("ButtonPause");
  checkToast("exit dialog");
}

INSTANTIATE_TEST_SUITE_P(Windows, ToastPlacementTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1600, 900},
                                           std::pair{900, 900}),
                         [](const auto& size) {
                           // The names must be made of letters, digits or underscores, hence
                           // "540x960".
                           return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

}  // namespace
