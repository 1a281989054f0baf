/*
 * Exercises the coin balance and the two paid helps, mostly inside the real main scene. Tests set
 * a balance, act by clicks or direct calls, let simulated time pass and then read the balance, the
 * toast and the fields of the round. The balance is one stored count behind static CoinsHelper
 * calls, and starting the game on an empty wallet pays coins into it. A test that needs an exact
 * balance in the scene therefore saves it after startGame or startRound.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>
#include <fstream>

#include "core/CanvasGame.h"
#include "core/CoinsHelper.h"
#include "core/GameControlPrefs.h"
#include "language/Idioma.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

class CoinsAndHelpsTest : public MainSceneTest {
 protected:
  // Returns while the round is still in its start delay, when a click on the cut help has no
  // effect. Tests that need clicks to count play another 1.5 seconds first.
  void startRound() {
    startGame();
    flow().startGame(GameControlPrefs::MODE_10);
    frames(1);
  }
  // A hidden toast reads as an empty string, so text left in an inactive label is not taken for a
  // showing toast.
  std::string toast() { return active("TextToast") ? text("TextToast") : ""; }
  /// Plays until the toast is gone.
  void clearToast() {
    // The limit of 600 frames ends the loop even if the toast never goes away. A test that depends
    // on its absence has to check that itself.
    for (int i = 0; i < 600 && active("TextToast"); ++i) frames(1);
  }
};

TEST_F(CoinsAndHelpsTest, WalletStartsEmptyAndStartUpPaysWelcomeCoins) {
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
  EXPECT_EQ(CoinsHelper::getCoinsString(), "0");
  startGame();
  EXPECT_EQ(CoinsHelper::getCoins(), 350);
  EXPECT_EQ(text("TextCoins"), "350");
}

// downCoins subtracts without asking whether the coins are there: 20 - 20 = 0, then 0 - 5 = -5.
// Code that charges a price has to call haveCoins first, which accepts an exact match.
TEST_F(CoinsAndHelpsTest, ExactlyEnoughCoinsAndNoFloorAtZero) {
  CoinsHelper::saveCoins(20);
  EXPECT_TRUE(CoinsHelper::haveCoins(20));
  EXPECT_FALSE(CoinsHelper::haveCoins(21));
  CoinsHelper::downCoins(20);
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
  CoinsHelper::downCoins(5);
  EXPECT_EQ(CoinsHelper::getCoins(), -5) << "the wallet itself refuses nothing";
}

// The overloads that take the flow object show a signed toast as well as changing the balance: 35
// - 10 = 25, then 25 + 7 = 32.
TEST_F(CoinsAndHelpsTest, ToastComesFirstAndTheBalanceAfter) {
  startGame();
  CoinsHelper::saveCoins(35);
  CoinsHelper::downCoins(&flow(), 10);
  EXPECT_EQ(toast(), "- 10");
  EXPECT_EQ(text("TextCoins"), "25");
  EXPECT_EQ(CoinsHelper::getCoins(), 25);
  clearToast();
  CoinsHelper::upCoins(&flow(), 7);
  EXPECT_EQ(toast(), "+ 7");
  EXPECT_EQ(CoinsHelper::getCoins(), 32);
}

TEST_F(CoinsAndHelpsTest, UpdatesGoToTheWalletCreatedLast) {
  // Two wallets live in one scene, each with its own label. Only the label of the one created last
  // follows the balance, so after the payment Second shows 40 and First still shows 0.
  SceneManager::registerScene("Wallets", [](Scene& scene) {
    for (const char* name : {"First", "Second"}) {
      GameObject& object = scene.createRoot(name);
      Text& label = object.AddComponent<Text>();
      object.AddComponent<CoinsHelper>().TextCoins = &label;
    }
  });
  Engine::start("Wallets");
  CoinsHelper::upCoins(40);
  EXPECT_EQ(object("Second").GetComponent<Text>()->text, "40");
  EXPECT_EQ(object("First").GetComponent<Text>()->text, "0");
  // A frame runs after Destroy so that the object is gone before the next payment. First does not
  // take over: the balance goes from 40 to 41 while its label stays at 0.
  GameObject::Destroy(&object("Second"));
  frames(1);
  CoinsHelper::upCoins(1);  // the registered label is gone: only the balance changes
  EXPECT_EQ(CoinsHelper::getCoins(), 41);
  EXPECT_EQ(object("First").GetComponent<Text>()->text, "0");
}

// Both balances are one coin below the price: 19 against 20 for a cut, 9 against 10 for more
// seconds.
TEST_F(CoinsAndHelpsTest, AShortWalletShowsTheShortageToastAndNothingElse) {
  startRound();
  // Gets past the start delay, in which the cut help would be ignored for a different reason and
  // the test would prove nothing about the price.
  play(1.5);
  CoinsHelper::saveCoins(19);
  click("ButtonCut");
  EXPECT_EQ(toast(), Idioma::getText("no_coins2"));
  EXPECT_FALSE(round().isValidating);
  EXPECT_EQ(CoinsHelper::getCoins(), 19);
  clearToast();
  CoinsHelper::saveCoins(9);
  float seconds = round().seconds;
  click("ButtonMesSegons");
  EXPECT_EQ(toast(), Idioma::getText("no_coins2"));
  EXPECT_EQ(CoinsHelper::getCoins(), 9);
  // The clock may run on around the click, so the seconds may fall but must not rise; a granted
  // help would have added 20.
  EXPECT_LE(round().seconds, seconds);
}

TEST_F(CoinsAndHelpsTest, CutHelpCutsOnlyWrongIntactWiresAndThreeCutsDefuse) {
  startRound();
  play(1.5);
  // Pays for exactly three cuts at 20 coins each, so the balance runs 40, 20, 0.
  CoinsHelper::saveCoins(60);
  int right = rightWire();
  for (int use = 1; use <= 3; ++use) {
    // Uses 1, 2 and 3 happen at 18, 17 and 16 seconds, which fixes the points of each cut at 91,
    // 87 and 83, 261 in all.
    runClockTo(19 - use);
    click("ButtonCut");
    EXPECT_TRUE(round().isValidating) << "use " << use;
    // Lets the running judgement end before the balance and the wire sprites are read, and before
    // the next use.
    play(0.8);
    EXPECT_EQ(CoinsHelper::getCoins(), 60 - 20 * use);
    // After the third use the bomb is defused, so the right wire need not be cuttable any more.
    EXPECT_TRUE(cuttable(right) || use == 3) << "the right wire is never cut";
    int cut = 0;
    for (int wire : wrongWires()) cut += sprite("ButtonAnswer" + std::to_string(wire)) == "shape_cut";
    EXPECT_EQ(cut, use) << "each use cuts one more wrong wire";
  }
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), 1);
  EXPECT_EQ(GameControlPrefs::getScore(), 91 + 87 + 83) << "scored like the player's own cuts at 18, 17, 16 s";
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(sprite("ButtonAnswer" + std::to_string(right)).rfind("correct_", 0), 0u);
  click("ButtonCut");
  EXPECT_EQ(CoinsHelper::getCoins(), 0) << "a defused bomb takes no more coins";
}

// Covers two moments when the help must be refused without charge. The balance of 100 would drop
// to 80 if either click were accepted.
TEST_F(CoinsAndHelpsTest, CutHelpDoesNothingDuringTheStartDelayOrAJudgement) {
  startRound();
  CoinsHelper::saveCoins(100);
  click("ButtonCut");
  EXPECT_FALSE(round().isValidating);
  EXPECT_EQ(CoinsHelper::getCoins(), 100) << "the delay costs nothing";
  play(1.5);
  // The player's own cut starts a judgement, and the help is clicked before any play time lets it
  // finish.
  click("ButtonAnswer" + std::to_string(wrongWires()[0]));
  click("ButtonCut");
  EXPECT_EQ(CoinsHelper::getCoins(), 100) << "a running judgement costs nothing";
}

TEST_F(CoinsAndHelpsTest, MoreSecondsCarriesMinutesOnlyAboveSixty) {
  startRound();
  CoinsHelper::saveCoins(100);
  struct Case {
    float seconds;
    float minutes, secondsAfter;
  };
  // Each use adds 20 seconds and carries a minute only when the sum is above 60: 45 + 20 = 65
  // becomes 1:05, 41 + 20 = 61 becomes 1:01, but 40 + 20 = 60 stays 0:60. Setting, calling and
  // reading follow each other with no frame between, so the clock cannot disturb the values.
  for (const Case& c : {Case{45, 1, 5}, Case{40, 0, 60}, Case{41, 1, 1}, Case{0, 0, 20}}) {
    round().minutes = 0;
    round().seconds = c.seconds;
    round().buttonClickMesSegons();
    EXPECT_EQ(round().minutes, c.minutes) << c.seconds;
    EXPECT_EQ(round().seconds, c.secondsAfter) << c.seconds;
  }
  // Four uses at 10 coins each take 40 from 100.
  EXPECT_EQ(CoinsHelper::getCoins(), 60);
}

// Unlike the cut help, this one is accepted while a judgement has the clock paused. The 20 seconds
// are added to the 18 left, so play resumes at 38.
TEST_F(CoinsAndHelpsTest, MoreSecondsDuringAJudgementIsChargedAndExtendsTheResumedClock) {
  startRound();
  play(1.5);
  CoinsHelper::saveCoins(10);
  runClockTo(18);
  click("ButtonAnswer" + std::to_string(wrongWires()[0]));
  click("ButtonMesSegons");
  EXPECT_EQ(CoinsHelper::getCoins(), 0);
  play(0.8);
  EXPECT_EQ(round().seconds, 38);
  EXPECT_FALSE(round().isPause) << "the clock resumes with the extra time";
  play(1.3);
  EXPECT_TRUE(active("TextTime")) << "the clock blinks three times and ends shown";
}

// Points grow with the time left but stop at 200: 0:39 is worth 179, while 2:39 reaches the
// ceiling.
TEST_F(CoinsAndHelpsTest, ExtraTimeRaisesThePointsUpToTwoHundred) {
  startRound();
  round().minutes = 0;
  round().seconds = 39;
  EXPECT_EQ(round().pointsForCut(), 179);
  round().minutes = 2;
  EXPECT_EQ(round().pointsForCut(), 200);
}

TEST_F(CoinsAndHelpsTest, AnUndrawableQuestionSaysSoAndReturnsToTheMenu) {
  // The assets folder gets only the text table, so messages can be looked up but no question can
  // be drawn. It has to be configured before startGame.
  auto assets = dataDir() / "assets-without-packs";
  std::filesystem::create_directories(assets);
  std::filesystem::copy_file(std::filesystem::path(KRASP_TEST_ASSETS) / "string.tsv", assets / "string.tsv");
  auto config = Application::config();
  config.assetsDir = assets;
  Application::configure(config);
  startGame();
  GameControlPrefs::setScore(77);
  flow().startGame(GameControlPrefs::MODE_KRASP);
  frames(1);
  EXPECT_TRUE(active("CanvasMainMenu"));
  EXPECT_FALSE(active("Canvas/Frame/CanvasGame"));
  EXPECT_EQ(toast(), Idioma::getText("question_unavailable"));
  EXPECT_EQ(GameControlPrefs::getLevel(), 0) << "the bomb that could not be shown does not count";
  // Leaves time for a delayed scene change to show itself; the game must still be in the main
  // scene afterwards.
  play(4);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainScene");
}

TEST_F(CoinsAndHelpsTest, StoredCountsNearTheLimitsSaturateInsteadOfWrapping) {
  struct Case {
    const char* what;
    int stored;
    std::function<void()> change;
    int expected;
  };
  // Signed overflow is undefined in C++, so the sums must be clamped before they leave the int
  // range. INT_MAX - 10 + 350 stops at INT_MAX and INT_MIN + 5 - 20 at INT_MIN. The last case
  // shows that a full wallet still pays the whole price.
  const std::vector<Case> cases = {
      {"a payout on a near-full wallet", INT_MAX - 10, [] { CoinsHelper::upCoins(350); }, INT_MAX},
      {"a price on a near-empty wallet", INT_MIN + 5, [] { CoinsHelper::downCoins(20); }, INT_MIN},
      {"a price on a full wallet", INT_MAX, [] { CoinsHelper::downCoins(20); }, INT_MAX - 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CoinsHelper::saveCoins(c.stored);
    c.change();
    EXPECT_EQ(CoinsHelper::getCoins(), c.expected);
  }
  GameControlPrefs::setScore(INT_MAX - 3);
  GameControlPrefs::increasePuntuation(50);
  EXPECT_EQ(GameControlPrefs::getScore(), INT_MAX);
  GameControlPrefs::setLevel(INT_MAX);
  GameControlPrefs::increaseLevel();
  EXPECT_EQ(GameControlPrefs::getLevel(), INT_MAX);
  GameControlPrefs::setLevelSuccess(INT_MAX);
  GameControlPrefs::increaseLevelSuccess();
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), INT_MAX);
}

// Repeats the clamping through real play: a cut scored with one point of room left, and a finish
// payout for 9 bombs with only 5 coins of room left.
TEST_F(CoinsAndHelpsTest, ACutOnANearMaximumScoreAndAFinishOnANearFullWalletSaturate) {
  startRound();
  play(3);  // past the start delay, into the clock's first seconds
  GameControlPrefs::setScore(INT_MAX - 1);
  cut(wrongWires()[0]);
  EXPECT_EQ(GameControlPrefs::getScore(), INT_MAX);
  CoinsHelper::saveCoins(INT_MAX - 5);
  showFinish(GameControlPrefs::MODE_10, 9, INT_MAX, true);
  EXPECT_EQ(CoinsHelper::getCoins(), INT_MAX);
}

TEST_F(CoinsAndHelpsTest, ADamagedSettingsStoreIsToldOnceAtStart) {
  KeyValueStore::SetInt("game_coins", 80);
  const auto file = KeyValueStore::path();
  // The store is closed before its file is replaced, so no open connection works on the old
  // content. The SQLite side files go too, since a leftover write-ahead log belongs to the old
  // database.
  KeyValueStore::close();
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, 'j');
  startGame();
  EXPECT_EQ(toast(), Idioma::getText("settings_damaged"));
  // If getText gave back its key, the comparison above would still pass, so the key itself is
  // ruled out here.
  EXPECT_NE(toast(), "settings_damaged") << "the notice is translated";
  clearToast();
  EXPECT_EQ(toast(), "");
  SceneManager::LoadScene("MainScene");
  frames(2);
  EXPECT_EQ(toast(), "") << "told once";
}

}  // namespace
