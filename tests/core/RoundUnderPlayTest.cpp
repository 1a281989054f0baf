// The round as a player meets it with the keys, the exit dialog, the back key and the helps:
// what is behind a dialog stays out of reach, leaving the round leaves nothing of it behind,
// and a bomb that is over takes no more coins.
#include <gtest/gtest.h>

#include <string>

#include "core/CanvasGame.h"
#include "core/CoinsHelper.h"
#include "core/GameControl.h"
#include "core/GameControlPrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Raycaster.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

const char* const kRound = "Canvas/Frame/CanvasGame";

// Adds to the main scene fixture a bomb that is already running, plus interchangeable ways to
// leave a round or decide a bomb. Those ways are public because each test is a derived class and
// takes their addresses through this class's name, which C++ refuses for protected members. An
// ASSERT failing inside a helper ends the helper and not the calling test.
class RoundUnderPlayTest : public MainSceneTest {
 protected:
  /// Starts a run in `mode` and waits out the first bomb's start delay.
  void startRunningBomb(int mode = GameControlPrefs::MODE_10) {
    startGame();
    flow().startGame(mode);
    frames(1);
    play(1.5);
  }
  std::string clock() { return text(std::string(kRound) + "/BombaAmbCables/TextTime"); }
  bool dialogShown() { return object(std::string(kRound) + "/DialogExit").activeInHierarchy(); }
  bool toastShown() { return active("TextToast"); }
  void openDialog() {
    click("ButtonPause");
    ASSERT_TRUE(dialogShown());
  }
  /// The key that cuts the wire at `position`.
  static std::string keyOf(int position) { return std::to_string(position + 1); }

 public:
  // Ways to leave the round.
  void pressBack() { key("escape"); }
  void showMainMenu() {
    flow().setActiveCanvas(GameControl::CANVAS_MAINMENU);
    frames(1);
  }
  // Ways a bomb is decided.
  void defuseBomb() {
    for (int wire : wrongWires()) cut(wire);
    ASSERT_TRUE(CanvasGame::estaDesactivada);
  }
  void startFatalCut() {
    // click() is used instead of cut() so that the helper returns while the right wire is still
    // being judged, before the explosion.
    click("ButtonAnswer" + std::to_string(rightWire()));
    ASSERT_TRUE(round().isValidating);
  }
  void explodeBomb() {
    cut(rightWire());
    ASSERT_TRUE(active("KraspEfect"));
  }
  void timeOut() {
    // The clock lasts 20 seconds, so 21 ends about one second into the explosion. A wait much
    // longer would miss the burst, which is gone two seconds after a fatal cut.
    play(21);
    ASSERT_TRUE(CanvasGame::isGameOver);
    ASSERT_TRUE(active("KraspEfect"));
  }
};

TEST_F(RoundUnderPlayTest, KeysCutNothingBehindTheExitDialog) {
  startRunningBomb();
  openDialog();
  std::string frozen = clock();
  // All four keys are pressed, so the right wire is among them: one key getting through would
  // score or explode the bomb within the three seconds played.
  for (int position = 0; position < 4; ++position) key(keyOf(position));
  play(3);
  EXPECT_FALSE(round().isValidating) << "no key reached a wire behind the dialog";
  for (int position = 0; position < 4; ++position) EXPECT_TRUE(cuttable(position)) << "wire " << position;
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), 0);
  EXPECT_EQ(GameControlPrefs::getScore(), 0);
  EXPECT_EQ(GameControlPrefs::getLevel(), 1);
  EXPECT_EQ(clock(), frozen);

  click("ButtonExitNo");
  int wrong = wrongWires()[0];
  key(keyOf(wrong));
  EXPECT_TRUE(round().isValidating) << "with the dialog closed the key cuts as a click would";
  play(0.8);
  EXPECT_FALSE(cuttable(wrong));
  EXPECT_GT(GameControlPrefs::getScore(), 0);
}

TEST_F(RoundUnderPlayTest, AKeyActsOnlyWhenItsButtonWouldTakeAClick) {
  startGame();
  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  key(keyOf(wrongWires()[0]));
  EXPECT_FALSE(round().isValidating) << "no cut during the start delay";
  play(1.5);
  int wrong = wrongWires()[0];
  key(keyOf(wrong));
  play(0.8);
  int score = GameControlPrefs::getScore();
  ASSERT_GT(score, 0);
  key(keyOf(wrong));
  EXPECT_FALSE(round().isValidating) << "a cut wire cannot be cut again by its key";
  EXPECT_EQ(GameControlPrefs::getScore(), score);
}

TEST_F(RoundUnderPlayTest, TheNextBombsClockWaitsBehindTheExitDialog) {
  startRunningBomb();
  auto wrong = wrongWires();
  cut(wrong[0]);
  cut(wrong[1]);
  // The last cut is judged, and the next bomb loads, while the dialog is open.
  click("ButtonAnswer" + std::to_string(wrong[2]));
  openDialog();
  // Judging takes about 0.75 seconds, the next bomb comes 1 second later and its start delay lasts
  // 1.5, so from about 3.25 of the 5 seconds on it is the dialog that holds the new clock.
  play(5);
  ASSERT_EQ(GameControlPrefs::getLevelSuccess(), 1);
  ASSERT_EQ(GameControlPrefs::getLevel(), 2) << "the next bomb has loaded";
  EXPECT_EQ(clock(), "00:20:00") << "its clock has not run behind the dialog";
  click("ButtonExitNo");
  // One second is shorter than the start delay, so the clock can move here because the delay
  // already ran out behind the dialog.
  play(1);
  EXPECT_NE(clock(), "00:20:00") << "closing the dialog lets the clock run";
}

TEST_F(RoundUnderPlayTest, AScoredCutJudgedBehindTheDialogLeavesTheClockStopped) {
  startRunningBomb();
  click("ButtonAnswer" + std::to_string(wrongWires()[0]));
  openDialog();
  play(1);
  ASSERT_FALSE(round().isValidating) << "the judgement has ended";
  std::string frozen = clock();
  // 25 seconds exceed the whole 20-second clock, so a clock set going again by the end of the
  // judgement would time out here.
  play(25);
  EXPECT_EQ(clock(), frozen);
  EXPECT_FALSE(CanvasGame::isGameOver) << "no time-out behind the dialog";
}

TEST_F(RoundUnderPlayTest, LeavingTheRoundByAnyWayClosesItsDialog) {
  struct Case {
    const char* way;
    void (RoundUnderPlayTest::*leave)();
  };
  const Case cases[] = {
      {"back key", &RoundUnderPlayTest::pressBack},
      {"screen switch", &RoundUnderPlayTest::showMainMenu},
  };
  // Each pass starts its own game and shuts the engine down at the end, so the second way of
  // leaving does not inherit the first one's screens.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    startRunningBomb();
    openDialog();
    (this->*c.leave)();
    EXPECT_TRUE(active("CanvasMainMenu"));
    EXPECT_FALSE(object(std::string(kRound) + "/DialogExit").activeSelf()) << "the dialog went with the round";

    click("ButtonModeKrasp");
    EXPECT_FALSE(dialogShown()) << "a new run does not start under the old dialog";
    play(2);
    EXPECT_NE(clock().substr(0, 5), "00:20") << "and its clock runs";
    Engine::shutdown();
  }
}

TEST_F(RoundUnderPlayTest, LeavingTheRoundTakesItsToastAlong) {
  startRunningBomb();
  click("ButtonMesSegons");
  ASSERT_TRUE(toastShown());
  EXPECT_EQ(text("TextToast"), "- 10");
  key("escape");
  ASSERT_TRUE(active("CanvasMainMenu"));
  EXPECT_FALSE(toastShown()) << "the round's toast does not stay on the menu";
  play(3);
  click("ButtonMode10");
  play(1.6);
  click("ButtonMesSegons");
  EXPECT_TRUE(toastShown()) << "a later toast can show";
}

TEST_F(RoundUnderPlayTest, MoreSecondsCostsNothingOnceTheBombIsDecided) {
  struct Case {
    const char* how;
    void (RoundUnderPlayTest::*decide)();
  };
  // In these four states more seconds can no longer help: the bomb is finished, or the right wire
  // is already being judged. Coins and seconds are read after the decision, so a difference would
  // come from the click.
  const Case cases[] = {
      {"defused", &RoundUnderPlayTest::defuseBomb},
      {"right wire being judged", &RoundUnderPlayTest::startFatalCut},
      {"exploded", &RoundUnderPlayTest::explodeBomb},
      {"timed out", &RoundUnderPlayTest::timeOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    startRunningBomb();
    (this->*c.decide)();
    int coins = CoinsHelper::getCoins();
    float seconds = round().seconds;
    click("ButtonMesSegons");
    EXPECT_EQ(CoinsHelper::getCoins(), coins);
    EXPECT_EQ(round().seconds, seconds);
    EXPECT_FALSE(toastShown()) << "no \"- 10\"";
    Engine::shutdown();
  }
}

TEST_F(RoundUnderPlayTest, MoreSecondsDuringTheLastWrongCutIsStillCharged) {
  startRunningBomb();
  auto wrong = wrongWires();
  cut(wrong[0]);
  cut(wrong[1]);
  click("ButtonAnswer" + std::to_string(wrong[2]));
  // The third wrong wire is still being judged when the coins are read. Unlike the right wire
  // under judgement in the test above, this state still accepts the purchase, so the price is
  // taken.
  int coins = CoinsHelper::getCoins();
  click("ButtonMesSegons");
  EXPECT_EQ(CoinsHelper::getCoins(), coins - round().priceMesSegons) << "this judgement can still defuse";
}

TEST_F(RoundUnderPlayTest, LeavingWhileTheClockBlinksKeepsTheClockForLaterBombs) {
  startRunningBomb();
  click("ButtonMesSegons");
  // A quarter of a second lands in a moment when the blink has switched the clock text off.
  // Leaving right then must not keep that hidden state: the text has to show in the next run, and
  // still show five seconds later.
  play(0.25);
  ASSERT_FALSE(object(std::string(kRound) + "/BombaAmbCables/TextTime").activeSelf()) << "mid-blink";
  key("escape");
  click("ButtonMode10");
  EXPECT_TRUE(object(std::string(kRound) + "/BombaAmbCables/TextTime").activeInHierarchy());
  play(5);
  EXPECT_TRUE(object(std::string(kRound) + "/BombaAmbCables/TextTime").activeInHierarchy());
}

TEST_F(RoundUnderPlayTest, AfterTheExplosionTheClockStaysOnTheCharredBomb) {
  startRunningBomb();
  cut(rightWire());
  // Two seconds fall after the burst ends and before the next bomb at about 2.6, the window in
  // which the charred bomb is visible. The further second below passes that point.
  play(2);
  const std::string wires = std::string(kRound) + "/BombaAmbCables/";
  ASSERT_FALSE(active("KraspEfect")) << "the burst is over";
  ASSERT_TRUE(object(wires + "TextTime").activeInHierarchy());
  GameObject& charred = object(wires + "BombCharred");
  ASSERT_TRUE(charred.activeInHierarchy()) << "something stands where the bomb was";
  Rect burnt = charred.transform().worldRect();
  Rect clockRect = object(wires + "TextTime").transform().worldRect();
  // Both rectangles are upright, so two opposite corners inside the charred bomb put the whole
  // clock inside it.
  EXPECT_TRUE(burnt.contains({clockRect.x, clockRect.y}) &&
              burnt.contains({clockRect.x + clockRect.width, clockRect.y + clockRect.height}))
      << "the clock lies on the charred bomb";
  play(1);
  EXPECT_TRUE(active("Bomb")) << "the next bomb is whole";
  EXPECT_FALSE(charred.activeInHierarchy());
}

TEST_F(RoundUnderPlayTest, TheKeyDigitGivesWayToTheDefusedWiresCheckMark) {
  startRunningBomb();
  auto keyShown = [this](int wire) {
    return object(std::string(kRound) + "/ButtonAnswer" + std::to_string(wire) + "/TextKey").activeInHierarchy();
  };
  for (int wire = 0; wire < 4; ++wire) EXPECT_TRUE(keyShown(wire)) << "wire " << wire;
  int right = rightWire();
  for (int wire : wrongWires()) cut(wire);
  frames(1);
  ASSERT_EQ(sprite("ButtonAnswer" + std::to_string(right)).rfind("correct_", 0), 0u);
  EXPECT_FALSE(keyShown(right)) << "the check mark stands alone";
  for (int wire : wrongWires()) EXPECT_TRUE(keyShown(wire)) << "wire " << wire;
  play(1.2);
  ASSERT_EQ(GameControlPrefs::getLevel(), 2);
  for (int wire = 0; wire < 4; ++wire) EXPECT_TRUE(keyShown(wire)) << "next bomb, wire " << wire;
}

TEST_F(RoundUnderPlayTest, ThePointsRiseOverTheCutWireAloneAndTheScoreTakesThemSoon) {
  startRunningBomb();
  const std::string points = std::string(kRound) + "/TextNewPoints";
  auto overlaps = [](Rect a, Rect b) {
    // Rectangles overlap when they cross on both axes. The comparisons are strict, so touching
    // edges do not count: x 0 to 10 and x 10 to 20 are apart.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  for (int wire : wrongWires()) {
    SCOPED_TRACE("wire " + std::to_string(wire));
    const std::string before = text("TextScore");
    // click() sets isValidating before it returns, so the loop below waits for the end of the
    // judgement and stops on the frame the points appear.
    click("ButtonAnswer" + std::to_string(wire));
    while (round().isValidating) frames(1);
    ASSERT_TRUE(object(points).activeInHierarchy()) << "the points are shown";
    const double shownAt = Time::time();
    int shownFrames = 0;
    // The position is checked on each frame of the rise, against the buttons that can still be
    // clicked; the wire just cut is no longer interactable and may be covered. The 3-second limit
    // ends the loop if the label never goes away.
    while (object(points).activeInHierarchy() && Time::time() - shownAt < 3) {
      Rect label = object(points).transform().worldRect();
      for (GameObject* each : Raycaster::drawOrder()) {
        auto* button = each->GetComponent<Button>();
        if (button && button->interactable && button->isActiveAndEnabled()) {
          EXPECT_FALSE(overlaps(label, each->transform().worldRect())) << "the points cross " << each->name();
        }
      }
      ++shownFrames;
      frames(1);
    }
    EXPECT_GT(shownFrames, 5) << "the points are seen rising";
    EXPECT_LE(Time::time() - shownAt, 0.5) << "the score takes the points soon";
    EXPECT_EQ(text("TextScore"), std::to_string(GameControlPrefs::getScore()));
    EXPECT_NE(text("TextScore"), before);
    if (CanvasGame::estaDesactivada) break;
  }
}

}  // namespace
