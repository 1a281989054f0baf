/*
 * Proves that the pause dialog covers the round's texts by comparing pictures: the same screen is
 * drawn with two different sets of texts, and under the dialog both must come out identical.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameControlPrefs.h"
#include "platform/device/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "tests/support/MainSceneTest.h"
#include "tests/support/ScreenPixels.h"

using namespace engine;

namespace {

class PauseOverlayTest : public MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    Screen::setSize(540, 960);
  }
  /// Gives the question and the four answers other texts.
  void rewriteQuestion(const std::string& text) {
    object("Canvas/Frame/CanvasGame/PanelQuestion/TextQuestion").GetComponent<Text>()->text = text + "?";
    for (int i = 0; i < 4; ++i) {
      object("Canvas/Frame/CanvasGame/ButtonAnswer" + std::to_string(i) + "/Text").GetComponent<Text>()->text =
          text + " " + std::to_string(i);
    }
  }
};

TEST_F(PauseOverlayTest, ThePauseDialogHidesTheQuestionAndTheAnswers) {
  startGame();
  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  play(1.5);
  rewriteQuestion("Which wire is the blue one");
  ScreenPixels open = shoot("round");
  rewriteQuestion("Mmmm wwww mmmm wwww");
  // The control for the test: if new texts did not change the open round's picture, the equality
  // under the dialog would prove nothing.
  ASSERT_FALSE(open.sameIn(shoot("other"), {0, 0, open.width(), open.height()})) << "the texts are drawn";

  click("ButtonPause");
  // Back to the first texts, so the two paused pictures differ in nothing but the question and
  // answers.
  rewriteQuestion("Which wire is the blue one");
  ScreenPixels paused = shoot("paused");
  rewriteQuestion("Mmmm wwww mmmm wwww");
  EXPECT_TRUE(paused.sameIn(shoot("paused-other"), {0, 0, paused.width(), paused.height()}))
      << "nothing of the question or its answers shows through the pause dialog";
}

}  // namespace
