/*
 * Plays whole runs in the main scene with taps, keys and stepped frames, and checks the clock,
 * wires, score, bomb count, scene changes and outgoing messages. A typical test starts a run,
 * waits out the start delay, cuts wires, then plays time forward until the next bomb or the finish
 * scene. Progress is read back through static accessors such as those of GameControlPrefs, and
 * calls to the platform through Outbox. click() returns while a cut is still being judged, whereas
 * cut() returns with the result showing, so the choice decides which moment a test sees.
 */
#include <gtest/gtest.h>

#include "core/App.h"
#include "core/CanvasGame.h"
#include "core/CanvasSelectGame.h"
#include "core/CoinsHelper.h"
#include "core/GameControl.h"
#include "core/GameControlPrefs.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "questions/StringUtil.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

class RoundTest : public MainSceneTest {
 protected:
  /// Starts a run in `mode` from the main menu and returns once the first bomb is loaded.
  void startRun(int mode) {
    // On return the start delay is still running, so a caller that wants to cut must call
    // waitStartDelay() first.
    startGame();
    flow().startGame(mode);
    frames(1);
  }
  /// Waits out the 1.5-second start delay.
  void waitStartDelay() { play(1.5); }
  /// Defuses the current bomb by cutting its three wrong wires.
  void defuse() {
    // The list of wrong wires is taken once, before the first cut. The next bomb is not awaited
    // here; callers play about 1.1 seconds more for it.
    for (int wire : wrongWires()) cut(wire);
  }
  /// Sets the current bomb off by cutting its right wire, and waits for the next bomb.
  void explode() {
    cut(rightWire());
    // The next bomb loads 2.6 seconds after the explosion, so 2.7 lands just past it, inside the
    // new bomb's start delay. In a run that ends here the same wait reaches the finish scene.
    play(2.7);
  }
};

TEST_F(RoundTest, ClockShowsTwentySecondsAndStandsStillDuringTheStartDelay) {
  startRun(GameControlPrefs::MODE_10);
  EXPECT_EQ(text("TextTime"), "00:20:00");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(cuttable(i)) << "wire " << i << " during the delay";
  // 1.4 seconds stops just short of the 1.5-second delay, and the further 0.2 ends just past it.
  // The clock has then run for about 0.1 seconds, which reads 00:19 with a last field that depends
  // on the frame steps, hence the comparison of six characters.
  play(1.4);
  EXPECT_EQ(text("TextTime"), "00:20:00");
  click("ButtonAnswer0");
  EXPECT_FALSE(round().isValidating) << "a wire cannot be cut during the delay";
  play(0.2);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(cuttable(i)) << "wire " << i << " after the delay";
  EXPECT_NE(text("TextTime"), "00:20:00");
  EXPECT_EQ(text("TextTime").substr(0, 6), "00:19:");
}

TEST_F(RoundTest, ClockOfSeventyFiveSecondsAndMinuteRollover) {
  startGame();
  // timeSeconds has to be set before the run starts, because the clock is filled from it then: 75
  // becomes 1 minute 15. After the delay, 15.5 seconds of play leave 59.5, which must show as
  // 00:59 and not as a minute with negative seconds.
  round().timeSeconds = 75;
  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  EXPECT_EQ(text("TextTime"), "01:15:00");
  waitStartDelay();
  play(15.5);
  EXPECT_EQ(text("TextTime").substr(0, 6), "00:59:") << "the minute drops when the seconds pass zero";
}

TEST_F(RoundTest, ALongFrameTakesOffAtMostOneSecond) {
  startRun(GameControlPrefs::MODE_10);
  waitStartDelay();
  frames(1);
  float before = round().seconds;
  // A single frame of five seconds imitates a stall. The minutes check also catches a wrong borrow
  // when so much time passes at once.
  frames(1, 5.0);
  EXPECT_GE(round().seconds, before - 1) << text("TextTime");
  EXPECT_EQ(round().minutes, 0);
}

TEST_F(RoundTest, PauseFreezesTheClockAndDismissResumesIt) {
  startRun(GameControlPrefs::MODE_10);
  waitStartDelay();
  play(2);
  click("ButtonPause");
  ASSERT_TRUE(active("DialogExit"));
  std::string frozen = text("TextTime");
  play(5);
  EXPECT_EQ(text("TextTime"), frozen);
  click("ButtonExitNo");
  EXPECT_FALSE(active("DialogExit"));
  play(1);
  EXPECT_NE(text("TextTime"), frozen);
  EXPECT_TRUE(active("CanvasGame"));
}

TEST_F(RoundTest, ExitDialogConfirmLeavesTheRunAsItStood) {
  startRun(GameControlPrefs::MODE_KRASP);
  waitStartDelay();
  cut(wrongWires()[0]);
  int score = GameControlPrefs::getScore();
  click("ButtonPause");
  click("ButtonExitYes");
  EXPECT_TRUE(active("CanvasMainMenu"));
  EXPECT_FALSE(active("Canvas/Frame/CanvasGame"));
  EXPECT_EQ(GameControlPrefs::getScore(), score);
  EXPECT_EQ(GameControlPrefs::getLevel(), 1);
  play(5);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainScene") << "an abandoned run posts nothing and goes nowhere";
}

TEST_F(RoundTest, TimeOutJudgesOnceShowsZeroAndExplodes) {
  startRun(GameControlPrefs::MODE_10);
  waitStartDelay();
  // The clock starts at 20 seconds and is checked on both sides of zero: after 20.0 seconds the
  // bomb must still be live, and 0.6 later it must have gone off.
  play(20.0);
  EXPECT_FALSE(CanvasGame::isGameOver) << "twenty seconds of running clock are not over yet";
  play(0.6);
  EXPECT_EQ(text("TextTime"), "00:00:00");
  EXPECT_TRUE(active("KraspEfect"));
  for (const char* wire : {"ThreadBlue", "ThreadYellow", "ThreadRed", "ThreadGreen"}) EXPECT_FALSE(active(wire));
  std::string right = "ButtonAnswer" + GameControlPrefs::getCorrectAnswer();
  EXPECT_EQ(sprite(right).rfind("correct_", 0), 0u) << "the time-out shows the right answer: " << sprite(right);
  int fatal = 0;
  for (int i = 0; i < 4; ++i) fatal += sprite("ButtonAnswer" + std::to_string(i)) == "shape_fatal";
  EXPECT_EQ(fatal, 0) << "no wire was cut, so none takes the fatal look";
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), 0);
  EXPECT_EQ(GameControlPrefs::getScore(), 0);
  // Three seconds cover the 2.6 between explosion and next bomb. The extra second after it would
  // expose a second judgement, which would push the level on to 3.
  play(3);
  EXPECT_EQ(GameControlPrefs::getLevel(), 2) << "exactly one judgement, so exactly one next bomb";
  play(1);
  EXPECT_EQ(GameControlPrefs::getLevel(), 2);
}

TEST_F(RoundTest, ThreeWrongCutsScoreByTheTimeShownAndDefuse) {
  startRun(GameControlPrefs::MODE_10);
  waitStartDelay();
  auto wrong = wrongWires();
  // The clock runs down, so the targets must descend. Cuts at 19, 15 and 10 seconds earn 95, 79
  // and 58 points, 232 together, and the third one defuses the bomb.
  const int shown[] = {19, 15, 10};
  for (int i = 0; i < 3; ++i) {
    runClockTo(shown[i]);
    cut(wrong[static_cast<std::size_t>(i)]);
    EXPECT_EQ(sprite("ButtonAnswer" + std::to_string(wrong[static_cast<std::size_t>(i)])), "shape_cut");
  }
  EXPECT_EQ(GameControlPrefs::getScore(), 95 + 79 + 58);
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), 1);
  EXPECT_TRUE(CanvasGame::estaDesactivada);
  EXPECT_EQ(sprite("ButtonAnswer" + std::to_string(rightWire())).rfind("correct_", 0), 0u);
}

TEST_F(RoundTest, PointsFollowTheTimeShown) {
  startRun(GameControlPrefs::MODE_10);
  struct Case {
    float minutes, seconds;
    int points;
  };
  // The expected values follow 16 points plus 4.2 for each second left, with the fraction dropped
  // and 200 as the ceiling. 19 seconds give 16 + 79.8 = 95.8, so 95; 1:05 is 65 seconds and would
  // give 289, so 200.
  const Case cases[] = {{0, 19, 95}, {0, 18, 91}, {0, 15, 79}, {0, 10, 58}, {0, 5, 37},
                        {0, 1, 20},  {0, 0, 16},  {0, 40, 184}, {1, 5, 200}, {0, 20, 100}};
  for (const auto& c : cases) {
    round().minutes = c.minutes;
    round().seconds = c.seconds;
    EXPECT_EQ(round().pointsForCut(), c.points) << c.minutes << ":" << c.seconds;
  }
  round().pointsSuccessQuestion = 10;
  round().minutes = 0;
  round().seconds = 0;
  EXPECT_EQ(round().pointsForCut(), 5) << "never below minPointsSuccess";
}

TEST_F(RoundTest, RightWireFirstExplodesAndChangesNeitherSuccessNorScore) {
  startRun(GameControlPrefs::MODE_10);
  waitStartDelay();
  int right = rightWire();
  cut(right);
  EXPECT_TRUE(active("KraspEfect"));
  EXPECT_EQ(sprite("ButtonAnswer" + std::to_string(right)), "shape_fatal");
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), 0);
  EXPECT_EQ(GameControlPrefs::getScore(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(cuttable(i));
}

TEST_F(RoundTest, ATapDuringTheBlinkingIsIgnored) {
  startRun(GameControlPrefs::MODE_10);
  waitStartDelay();
  auto wrong = wrongWires();
  click("ButtonAnswer" + std::to_string(wrong[0]));
  // The second tap lands while the first cut is still being judged and must be dropped, not
  // queued. 0.8 seconds outlast the judgement of about 0.75, so both wires are checked in their
  // settled state.
  click("ButtonAnswer" + std::to_string(wrong[1]));
  play(0.8);
  EXPECT_TRUE(cuttable(wrong[1])) << "the second tap did not cut";
  EXPECT_EQ(sprite("ButtonAnswer" + std::to_string(wrong[1])).rfind("shape_", 0), 0u);
  EXPECT_NE(sprite("ButtonAnswer" + std::to_string(wrong[1])), "shape_cut");
  EXPECT_FALSE(cuttable(wrong[0]));
}

TEST_F(RoundTest, NextBombFollowsOneSecondAfterADefuseAndTwoPointSixAfterAnExplosion) {
  startRun(GameControlPrefs::MODE_10);
  waitStartDelay();
  auto wrong = wrongWires();
  cut(wrong[0]);
  cut(wrong[1]);
  // The third wire is tapped with click(), because cut() would run past the moment to be measured.
  // Stepping single frames until each counter changes then dates the defusing and the next bomb to
  // within a frame.
  click("ButtonAnswer" + std::to_string(wrong[2]));
  double cutAt = Time::time();
  while (GameControlPrefs::getLevelSuccess() == 0) frames(1);
  double defusedAt = Time::time();
  while (GameControlPrefs::getLevel() == 1) frames(1);
  EXPECT_NEAR(defusedAt - cutAt, 0.75, 0.05);
  EXPECT_NEAR(Time::time() - defusedAt, 1.0, 0.05);

  // The level is already 2 here. The explosion is dated from the burst appearing rather than from
  // the tap, which leaves the judging time out of the 2.6 seconds.
  waitStartDelay();
  click("ButtonAnswer" + std::to_string(rightWire()));
  while (!active("KraspEfect")) frames(1);
  double explodedAt = Time::time();
  while (GameControlPrefs::getLevel() == 2) frames(1);
  EXPECT_NEAR(Time::time() - explodedAt, 2.6, 0.05);
}

TEST_F(RoundTest, TenBombModeRunsTenBombsWhateverExplodes) {
  startRun(GameControlPrefs::MODE_10);
  for (int bomb = 1; bomb <= 10; ++bomb) {
    ASSERT_EQ(SceneManager::activeSceneName(), "MainScene") << "bomb " << bomb;
    EXPECT_EQ(GameControlPrefs::getLevel(), bomb);
    waitStartDelay();
    // Bombs 3, 6 and 9 are defused and the other seven explode, which gives the three successes
    // expected at the end. Bomb 10 explodes as well, so the level must stay at 10 rather than step
    // to 11.
    if (bomb % 3 == 0) {
      defuse();
      play(1.1);
    } else {
      explode();
    }
  }
  EXPECT_EQ(SceneManager::activeSceneName(), "FinishScene");
  EXPECT_EQ(GameControlPrefs::getLevel(), 10);
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), 3);
}

TEST_F(RoundTest, KraspModeEndsAtTheFirstExplosion) {
  startRun(GameControlPrefs::MODE_KRASP);
  EXPECT_EQ(text("TextInfo"), "Krasp!");
  for (int bomb = 0; bomb < 2; ++bomb) {
    waitStartDelay();
    defuse();
    play(1.1);
  }
  ASSERT_EQ(SceneManager::activeSceneName(), "MainScene");
  waitStartDelay();
  explode();
  EXPECT_EQ(SceneManager::activeSceneName(), "FinishScene");
  EXPECT_EQ(GameControlPrefs::getLevel(), 3);
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), 2);
  auto achievements = Outbox::find("PlayGames.unlockArchievement");
  ASSERT_EQ(achievements.size(), 4u) << "one report per step to the next bomb";
  EXPECT_EQ(achievements.back().args, std::vector<std::string>{"2"});
}

TEST_F(RoundTest, ALevelEndsAtItsBombCountAndUnlocksTheNext) {
  startGame();
  click("ButtonLevels");
  ASSERT_TRUE(active("CanvasSelectGame"));
  // Level 3 is started through the flow, without winning the levels before it. Its number is also
  // its bomb count, so the third defused bomb ends it.
  flow().startGameLevel(3);
  frames(1);
  for (int bomb = 1; bomb <= 3; ++bomb) {
    ASSERT_EQ(SceneManager::activeSceneName(), "MainScene");
    EXPECT_EQ(text("TextInfo"), "Level 3") << "the level's bomb count, not the bomb number";
    EXPECT_EQ(text("TextLevel"), std::to_string(bomb));
    waitStartDelay();
    defuse();
    play(1.1);
  }
  EXPECT_EQ(SceneManager::activeSceneName(), "FinishScene");
  EXPECT_EQ(GameControlPrefs::getLevel(), 3);
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), 3);
  EXPECT_EQ(CanvasSelectGame::getMaxLevel(), 4);
  EXPECT_EQ(CanvasSelectGame::getPlayLevel(), 4);
}

TEST_F(RoundTest, ALevelAttemptEndedByAnExplosionUnlocksNothing) {
  startGame();
  flow().startGameLevel(1);
  frames(1);
  waitStartDelay();
  explode();
  EXPECT_EQ(SceneManager::activeSceneName(), "FinishScene");
  EXPECT_EQ(CanvasSelectGame::getMaxLevel(), 1);
}

TEST_F(RoundTest, KeysOneToFourCutTheirWires) {
  startRun(GameControlPrefs::MODE_10);
  // Keys count from 1 and wires from 0, so wire 2 is cut with key 3.
  int wrong = wrongWires()[0];
  key(std::to_string(wrong + 1));
  EXPECT_FALSE(round().isValidating) << "not while the wires are not cuttable";
  waitStartDelay();
  key(std::to_string(wrong + 1));
  EXPECT_TRUE(round().isValidating);
  play(0.8);
  EXPECT_EQ(sprite("ButtonAnswer" + std::to_string(wrong)), "shape_cut");
  EXPECT_GT(GameControlPrefs::getScore(), 0);
}

TEST_F(RoundTest, BackKeyOnEachScreen) {
  startGame();
  click("ButtonLevels");
  key("escape");
  EXPECT_TRUE(active("CanvasMainMenu"));
  EXPECT_FALSE(active("Canvas/Frame/CanvasSelectGame"));
  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  ASSERT_TRUE(active("Canvas/Frame/CanvasGame"));
  // Clearing the outbox first makes sure that a speech_stop found below was sent by this key press
  // and not by an earlier screen change.
  Outbox::clear();
  key("escape");
  EXPECT_TRUE(active("CanvasMainMenu"));
  EXPECT_FALSE(Outbox::find("speech_stop").empty()) << "leaving a round silences speech";
  EXPECT_FALSE(Application::isQuitRequested());
  key("escape");
  EXPECT_TRUE(Application::isQuitRequested()) << "the back key on the main menu quits";
}

TEST_F(RoundTest, WelcomeCoinsArePaidOnlyOnce) {
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
  startGame();
  EXPECT_EQ(CoinsHelper::getCoins(), 350);
  EXPECT_EQ(text("TextCoins"), "350");
  CoinsHelper::downCoins(350);
  // Shutting the engine down and starting again imitates a second launch on the same stored
  // settings. With the balance brought to 0 beforehand, a second payment of 350 would show at
  // once.
  Engine::shutdown();
  startGame();
  EXPECT_EQ(CoinsHelper::getCoins(), 0) << "spent welcome coins do not come back";
  EXPECT_EQ(App::isFirstTime(), false);
}

TEST_F(RoundTest, QuestionReportQuotesThePreviousAndCurrentQuestions) {
  startGame();
  flow().sendQuestion();
  ASSERT_EQ(Outbox::find("Util.SendEmail").size(), 1u);
  EXPECT_EQ(Outbox::find("Util.SendEmail")[0].args[0], "2- \r\n\r\n1- \r\n");
  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  std::string first = text("TextQuestion");
  waitStartDelay();
  explode();
  std::string second = text("TextQuestion");
  click("ButtonReportQuestion");
  auto mails = Outbox::find("Util.SendEmail");
  ASSERT_EQ(mails.size(), 2u);
  // The report quotes the questions as stored; the screen shows them with a capital.
  auto quoted = mails[1].args[0];
  EXPECT_EQ(quoted.rfind("2- ", 0), 0u);
  EXPECT_NE(quoted.find("\r\n\r\n1- "), std::string::npos);
  EXPECT_EQ(quoted.substr(quoted.size() - 2), "\r\n");
  // The separator is 7 characters long and the leading "2- " 3. For questions ab and cd the
  // separator starts at 5, so the previous question is the 2 characters from 3 on, and the current
  // one starts at 12, with the closing line break cut off next.
  auto previous = quoted.substr(3, quoted.find("\r\n\r\n1- ") - 3);
  auto current = quoted.substr(quoted.find("\r\n\r\n1- ") + 7);
  current = current.substr(0, current.size() - 2);
  EXPECT_EQ(StringUtil::firtsCapital(previous), first);
  EXPECT_EQ(StringUtil::firtsCapital(current), second);
}

TEST_F(RoundTest, FinishScreenNextButtonRestartsTheSameMode) {
  startRun(GameControlPrefs::MODE_KRASP);
  waitStartDelay();
  explode();
  ASSERT_EQ(SceneManager::activeSceneName(), "FinishScene");
  click("ButtonNext");
  frames(1);
  ASSERT_EQ(SceneManager::activeSceneName(), "MainScene");
  EXPECT_TRUE(active("Canvas/Frame/CanvasGame")) << "the next run starts at once";
  EXPECT_EQ(GameControlPrefs::getLevel(), 1);
  EXPECT_FALSE(GameControl::isGame);
}

TEST_F(RoundTest, FinishScreenInLevelModeLeadsToTheLevelSelection) {
  startGame();
  flow().startGameLevel(1);
  frames(1);
  waitStartDelay();
  defuse();
  play(1.1);
  ASSERT_EQ(SceneManager::activeSceneName(), "FinishScene");
  click("ButtonNext");
  frames(1);
  EXPECT_TRUE(active("Canvas/Frame/CanvasSelectGame"));
  EXPECT_TRUE(object("ButtonLevel2").GetComponent<Button>()->interactable);
  EXPECT_FALSE(object("ButtonLevel3").GetComponent<Button>()->interactable);
}

TEST_F(RoundTest, BackFromTheFinishScreenReturnsToTheMenu) {
  startRun(GameControlPrefs::MODE_KRASP);
  waitStartDelay();
  explode();
  ASSERT_EQ(SceneManager::activeSceneName(), "FinishScene");
  key("escape");
  frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainScene");
  EXPECT_TRUE(active("CanvasMainMenu"));
}

TEST_F(RoundTest, SoundsPlayOnlyWithTheSoundSwitchOn) {
  auto sounds = [] {
    std::vector<std::string> names;
    for (const auto& entry : Outbox::find("sound")) names.push_back(entry.args[0]);
    return names;
  };
  startRun(GameControlPrefs::MODE_10);
  waitStartDelay();
  defuse();
  play(1.1);
  waitStartDelay();
  explode();
  EXPECT_TRUE(sounds().empty()) << "sound is off until switched on";

  click("ButtonSound");
  EXPECT_EQ(sprite("Canvas/Frame/CanvasGame/ButtonSound/Icon"), "sound_on");
  EXPECT_FALSE(Outbox::find("speech_queue").empty()) << "switching on reads the question at once";
  waitStartDelay();
  defuse();
  play(1.1);
  waitStartDelay();
  explode();
  auto heard = sounds();
  auto count = [&heard](const std::string& name) { return std::count(heard.begin(), heard.end(), name); };
  // The first two bombs were silent, so the counts come from the pair played after the switch. The
  // right wire adds an explosion and no fourth cut.
  EXPECT_EQ(count("cut"), 3);
  EXPECT_EQ(count("defuse"), 1);
  EXPECT_EQ(count("explosion"), 1);
  EXPECT_EQ(count("button"), 1) << "the sound button's own press";
}

}  // namespace
