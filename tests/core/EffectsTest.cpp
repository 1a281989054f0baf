/*
 * Checks what the player sees during a round: the burst and shake of an explosion, the glow of a
 * defused bomb, the clock's warning colour and the look of the fatal wire. Cutting the right wire
 * explodes the bomb; cutting all the wrong ones defuses it. Tests trigger one of these and sample
 * positions, scales and colours after set play times, so they depend on the lengths of the
 * animations.
 */
#include <gtest/gtest.h>

#include "core/CanvasGame.h"
#include "core/GameControlPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Palette.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

class EffectsTest : public MainSceneTest {
 protected:
  void startRound() {
    startGame();
    flow().startGame(GameControlPrefs::MODE_10);
    frames(1);
    // Passes the start delay, so that the first click on a wire is judged.
    play(1.5);
  }
  GameObject& roundGroup() { return object("Canvas/Frame/CanvasGame"); }
};

TEST_F(EffectsTest, ExplosionBurstsAndShakesTheScreenThenPutsItBack) {
  startRound();
  // Taken before the click, as the reference for both the shake and the return to rest.
  Vector3 resting = roundGroup().transform().localPosition;
  click("ButtonAnswer" + std::to_string(rightWire()));
  while (!active("KraspEfect")) frames(1);
  // The samples follow the burst from its first frame: after a few frames it grows and the screen
  // is displaced, after about 0.6 seconds the screen rests, after about 1.4 the burst is partly
  // transparent, and after about 1.7 it is hidden.
  frames(3);
  EXPECT_NE(object("KraspEfect").transform().localScale.x, 1.0f) << "the burst grows";
  EXPECT_NE(roundGroup().transform().localPosition, resting) << "the screen shakes";
  play(0.6);
  EXPECT_EQ(roundGroup().transform().localPosition, resting) << "the shake is short";
  play(0.8);
  EXPECT_LT(object("KraspEfect").GetComponent<Image>()->color.a, 1.0f) << "the burst fades before it ends";
  play(0.3);
  EXPECT_FALSE(active("KraspEfect"));
  EXPECT_EQ(roundGroup().transform().localPosition, resting);
}

TEST_F(EffectsTest, LeavingDuringTheShakePutsTheScreenBack) {
  startRound();
  Vector3 resting = roundGroup().transform().localPosition;
  click("ButtonAnswer" + std::to_string(rightWire()));
  while (!active("KraspEfect")) frames(1);
  frames(2);
  // Escape comes two frames into the shake and no play time follows, so leaving itself has to
  // restore the position rather than the end of the animation.
  key("escape");
  EXPECT_EQ(roundGroup().transform().localPosition, resting);
}

TEST_F(EffectsTest, DefuseLightsTheRightWireUntilTheNextBomb) {
  startRound();
  EXPECT_FALSE(active("DefuseGlow"));
  int right = rightWire();
  // With the last wrong wire cut the bomb counts as defused, which lights the glow.
  for (int wire : wrongWires()) cut(wire);
  frames(1);
  ASSERT_TRUE(active("DefuseGlow"));
  // The glow is one object moved to the wire's row, so its world height must match that of the
  // right wire.
  EXPECT_FLOAT_EQ(object("DefuseGlow").transform().position().y,
                  object("ButtonAnswer" + std::to_string(right)).transform().position().y);
  play(1.1);
  EXPECT_FALSE(active("DefuseGlow")) << "the next bomb is dark again";
}

TEST_F(EffectsTest, ClockTurnsRedInItsLastFiveSeconds) {
  startRound();
  auto colour = [this] { return object("TextTime").GetComponent<Text>()->color; };
  // 6 and 4 seconds lie on either side of the five-second limit.
  runClockTo(6);
  frames(1);
  EXPECT_EQ(colour(), palette::kAmber);
  runClockTo(4);
  frames(1);
  EXPECT_EQ(colour().r, palette::kClockWarning.r);
  EXPECT_EQ(colour().g, palette::kClockWarning.g);
  while (!CanvasGame::isGameOver) frames(1);
  frames(1);
  EXPECT_EQ(text("TextTime"), "00:00:00");
  EXPECT_EQ(colour().g, palette::kClockWarning.g) << "the time-out stays red";
}

// The fatal look has a dark background, so its answer and key hint switch to light text. An
// untouched wire is checked beside it to show that the change is limited to the one that was cut.
TEST_F(EffectsTest, TheFatalWireKeepsItsAnswerReadable) {
  startRound();
  int right = rightWire();
  cut(right);
  frames(1);
  auto label = [this](int wire) { return object("ButtonAnswer" + std::to_string(wire)).GetComponentInChildren<Text>(true); };
  ASSERT_EQ(sprite("ButtonAnswer" + std::to_string(right)), "shape_fatal");
  EXPECT_EQ(label(right)->color, Color::white()) << "light text on the charred look";
  EXPECT_EQ(label(wrongWires()[0])->color, palette::kTextDark);
  auto key = [this](int wire) { return object("ButtonAnswer" + std::to_string(wire)).FindChild("TextKey")->GetComponent<Text>(); };
  EXPECT_GT(key(right)->color.g, 0.8f) << "the key hint is light on the charred look too";
  EXPECT_EQ(key(wrongWires()[0])->color, palette::kTextSoftDark);
}

}  // namespace
