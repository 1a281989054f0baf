/*
 * These tests exercise sign-in, achievements and leaderboards against the local desktop service,
 * and read the results from the outbox of recorded calls, the stored preferences and the objects
 * the scene shows. One group follows the sign-in across launches, one calls the static rules
 * directly without starting the game, and one plays or fakes finished runs and looks at the finish
 * screen. Counts refer to what was recorded since the outbox was last cleared, so where a test
 * clears it matters. A sign-in is requested at once but completes in a later frame, which is why
 * many checks come after a call to frames.
 */
#include "services/PlayGames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameControlPrefs.h"
#include "language/Idioma.h"
#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/DesktopGameServices.h"
#include "platform/sdk/DesktopGameServicesScreen.h"
#include "services/GPSID.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

// The cast is to a reference, so it throws std::bad_cast if another kind of service is current,
// rather than yielding a null to check.
DesktopGameServices& localService() { return dynamic_cast<DesktopGameServices&>(GameServices::current()); }

// The fallback -1 differs from both flag values, so a key that was not written fails an
// expectation of 0 as well as one of 1.
int pref(const char* key) { return KeyValueStore::GetInt(key, -1); }

std::size_t calls(const std::string& action) { return Outbox::find(action).size(); }

/// The ids of the achievements reported since the outbox was cleared.
std::vector<std::string> reportedAchievements() {
  // In a progress entry the first argument is the achievement's id and the second the progress as
  // text, such as "100.0".
  std::vector<std::string> ids;
  for (const auto& entry : Outbox::find("GameServices.reportProgress")) ids.push_back(entry.args[0]);
  return ids;
}

bool logged(const std::string& line) {
  for (const auto& entry : Debug::entries()) {
    if (entry.text == line) return true;
  }
  return false;
}

class PlayGamesTest : public MainSceneTest {
 protected:
  /// Ends the game and starts it again, as the next launch would (the service stays up).
  void relaunch() {
    // The outbox is cleared between shutdown and start: what the old session recorded is dropped,
    // while the sign-in request made during the start is kept and can be counted without running a
    // frame.
    Engine::shutdown();
    Outbox::clear();
    startGame();
  }
  // Each state needs both objects to agree. If panel and button were both shown or both hidden,
  // this and signedOutShown would both be false.
  bool signedInShown() { return active("PanelSignIn") && !active("ButtonSignIn"); }
  bool signedOutShown() { return !active("PanelSignIn") && active("ButtonSignIn"); }
};

TEST_F(PlayGamesTest, FirstStartSignsInAndLaterStartsSignInAgainAfterASuccess) {
  startGame();
  EXPECT_EQ(pref(PlayGames::IS_FIRST_TIME_AUTOMATIC), 1);
  EXPECT_EQ(pref(PlayGames::AUTOMATIC_SIGN_IN), 1) << "an automatic sign-in is under way";
  // startGame has already made the request, but no frame has run since, so the flag is still 1 and
  // the menu still shows the signed-out state.
  EXPECT_EQ(calls("GameServices.authenticate"), 1u);
  EXPECT_TRUE(signedOutShown()) << "until the sign-in completes";
  frames(1);
  EXPECT_TRUE(signedInShown());
  EXPECT_EQ(pref(PlayGames::AUTOMATIC_SIGN_IN), 0) << "a success clears the waiting flag";

  // The flag is 0 at this point, which lets the new start sign in; that start sets it back to 1
  // until a frame completes the sign-in.
  relaunch();
  EXPECT_EQ(calls("GameServices.authenticate"), 1u) << "after a success the next start signs in again";
  EXPECT_EQ(pref(PlayGames::AUTOMATIC_SIGN_IN), 1);
}

TEST_F(PlayGamesTest, AFailedAutomaticSignInKeepsLaterStartsQuietUntilTheButtonSucceeds) {
  // The failure is set before startGame because the automatic request goes out during the start.
  localService().setSignInFails(true);
  startGame();
  frames(1);
  EXPECT_EQ(pref(PlayGames::AUTOMATIC_SIGN_IN), 1);
  EXPECT_TRUE(signedOutShown());

  // The failed attempt left the flag at 1. The next start finds it so and makes no request, which
  // the count of 0 shows even after a frame has run.
  relaunch();
  frames(1);
  EXPECT_EQ(calls("GameServices.authenticate"), 0u) << "the next start does not sign in";
  EXPECT_EQ(pref(PlayGames::IS_FIRST_TIME_AUTOMATIC), 1);

  click("ButtonSignIn");
  frames(1);
  EXPECT_EQ(calls("GameServices.authenticate"), 1u);
  EXPECT_EQ(pref(PlayGames::AUTOMATIC_SIGN_IN), 1) << "a failed button sign-in leaves the flag as it was";
  EXPECT_TRUE(signedOutShown());

  localService().setSignInFails(false);
  click("ButtonSignIn");
  frames(1);
  EXPECT_EQ(pref(PlayGames::AUTOMATIC_SIGN_IN), 0) << "a successful one clears it";
  EXPECT_TRUE(signedInShown());

  relaunch();
  EXPECT_EQ(calls("GameServices.authenticate"), 1u) << "and the next start signs in again";
}

TEST_F(PlayGamesTest, TheSignedInPanelOpensTheServicesScreens) {
  startGame();
  frames(1);
  ASSERT_TRUE(signedInShown());
  click("ButtonLeaderBoard");
  ASSERT_NE(DesktopGameServicesScreen::shown(), nullptr);
  EXPECT_EQ(DesktopGameServicesScreen::shown()->kind(), "leaderboards");
  key("escape");
  EXPECT_EQ(SceneManager::activeSceneName(), "MainScene");
  EXPECT_FALSE(Application::isQuitRequested()) << "the back key closed the screen, not the game";
  click("ButtonArchievements");
  ASSERT_NE(DesktopGameServicesScreen::shown(), nullptr);
  EXPECT_EQ(DesktopGameServicesScreen::shown()->kind(), "achievements");
  EXPECT_TRUE(logged("True"));
}

TEST_F(PlayGamesTest, AShowWhileSignedOutStartsASignInAndOpensNothing) {
  startGame();
  // The request was already made by startGame. Setting the failure now still works because the
  // outcome is decided when the next frame completes the sign-in.
  localService().setSignInFails(true);
  frames(1);
  ASSERT_FALSE(GameServices::current().isAuthenticated());
  localService().setSignInFails(false);
  // Drops the request made by startGame, so that the count of 3 below comes from the three show
  // calls alone.
  Outbox::clear();
  Debug::clear();

  PlayGames::showLeaderBoard(GPSID::leaderboard_puntos_mximos);
  PlayGames::showLeaderBoardStatic();
  PlayGames::showArchivementsStatic();
  // No frame runs between the three shows, so a request that is still pending does not hold back
  // the next one.
  EXPECT_EQ(calls("GameServices.authenticate"), 3u) << "each show signs in instead";
  EXPECT_TRUE(logged("False"));
  frames(2);
  EXPECT_TRUE(GameServices::current().isAuthenticated());
  EXPECT_TRUE(signedInShown()) << "the sign-in's completion switched the menu";
  // Both counts are unsigned, so a sum of 0 means that neither screen was asked for.
  EXPECT_EQ(calls("GameServices.showLeaderboardUI") + calls("GameServices.showAchievementsUI"), 0u);
  EXPECT_EQ(DesktopGameServicesScreen::shown(), nullptr) << "the player presses again once signed in";

  PlayGames::showLeaderBoard(GPSID::leaderboard_puntos_mximos);
  ASSERT_EQ(calls("GameServices.showLeaderboardUI"), 1u);
  EXPECT_EQ(Outbox::find("GameServices.showLeaderboardUI")[0].args,
            std::vector<std::string>{GPSID::leaderboard_puntos_mximos});
}

class PlayGamesRulesTest : public KraspTest {};

TEST_F(PlayGamesRulesTest, AchievementsOnlyAtExactCountsAndOnlyInKraspMode) {
  const std::vector<std::pair<int, const std::string*>> unlocking = {
      {1, &GPSID::achievement_1_bomba},   {5, &GPSID::achievement_5_bombas},   {10, &GPSID::achievement_10_bombas},
      {25, &GPSID::achievement_25_bombas}, {50, &GPSID::achievement_50_bombas}, {100, &GPSID::achievement_100_bombas}};
  for (int mode : {0, GameControlPrefs::MODE_10, GameControlPrefs::MODE_KRASP, GameControlPrefs::MODE_LEVELS}) {
    GameControlPrefs::setMode(mode);
    // The values sit on, between and just beside the thresholds: 49 must not report the
    // achievement for 50, and 101 must not report the one for 100 late. A count that skips a
    // threshold therefore unlocks nothing.
    for (int level : {0, 1, 2, 5, 7, 10, 25, 49, 50, 100, 101}) {
      Outbox::clear();
      PlayGames::unlockArchievement(level);
      std::vector<std::string> expected;
      for (const auto& [count, id] : unlocking) {
        // Builds the expected list from the table: level 25 in Krasp mode gives one id, while
        // level 7, or level 25 in another mode, leaves the list empty.
        if (count == level && mode == GameControlPrefs::MODE_KRASP) expected.push_back(*id);
      }
      EXPECT_EQ(reportedAchievements(), expected) << "mode " << mode << ", " << level << " bombs";
    }
  }
  // The loop ended in the levels mode with level 101, so the mode has to be set again before the
  // progress value can be checked.
  Outbox::clear();
  GameControlPrefs::setMode(GameControlPrefs::MODE_KRASP);
  PlayGames::unlockArchievement(25);
  ASSERT_EQ(Outbox::find("GameServices.reportProgress").size(), 1u);
  EXPECT_EQ(Outbox::find("GameServices.reportProgress")[0].args[1], "100.0") << "reported as complete";
}

TEST_F(PlayGamesRulesTest, TheLeaderboardFollowsTheModeAndModeZeroPostsNothing) {
  struct Case {
    int mode;
    const std::string* board;
  };
  // A null board marks the mode for which no score may be posted.
  for (const Case& c : {Case{0, nullptr}, Case{GameControlPrefs::MODE_10, &GPSID::leaderboard_10__puntos_mximos},
                        Case{GameControlPrefs::MODE_KRASP, &GPSID::leaderboard_puntos_mximos},
                        Case{GameControlPrefs::MODE_LEVELS, &GPSID::leaderboard_bombas_desactivadas}}) {
    Outbox::clear();
    GameControlPrefs::setMode(c.mode);
    PlayGames::updateLeaderboard(77);
    auto posted = Outbox::find("GameServices.reportScore");
    if (!c.board) {
      EXPECT_TRUE(posted.empty()) << "no mode stored";
      continue;
    }
    ASSERT_EQ(posted.size(), 1u) << c.mode;
    // The score comes first, as text, and the board's id second.
    EXPECT_EQ(posted[0].args, (std::vector<std::string>{"77", *c.board})) << c.mode;
  }
  // The mode is still MODE_LEVELS from the last case, for which updateLeaderboard did post, so the
  // empty result belongs to the global call itself and not to a missing mode.
  Outbox::clear();
  PlayGames::updateLeaderboardGlobal(5);
  EXPECT_TRUE(Outbox::find("GameServices.reportScore").empty());
}

TEST_F(PlayGamesRulesTest, IncrementsGoToTheService) {
  PlayGames::unlockArchievementIncrementBy1("ACH");
  PlayGames::unlockArchievementIncrement("ACH", 4);
  auto increments = Outbox::find("GameServices.incrementAchievement");
  ASSERT_EQ(increments.size(), 2u);
  EXPECT_EQ(increments[0].args, (std::vector<std::string>{"ACH", "1"}));
  EXPECT_EQ(increments[1].args, (std::vector<std::string>{"ACH", "4"}));
}

/// A whole Krasp run, played as the player would, and what the local service makes of it.
class GameServicesRunTest : public MainSceneTest {
 protected:
  // A bomb is defused by cutting each wire that wrongWires lists. Cutting the one from rightWire
  // is what sets it off, as explode does.
  void defuse() {
    play(1.5);
    for (int wire : wrongWires()) cut(wire);
    play(1.1);
  }
  void explode() {
    play(1.5);
    cut(rightWire());
    // Long enough for the game to leave the round; the test expects FinishScene straight after
    // this.
    play(2.7);
  }
  static std::vector<std::string> shownRows() {
    // Takes the most recently shown screen. Its first two arguments are not rows, so six
    // achievement rows arrive as eight arguments; the entry must hold at least two.
    auto shown = Outbox::find(DesktopGameServicesScreen::kShownAction);
    if (shown.empty()) return {};
    return {shown.back().args.begin() + 2, shown.back().args.end()};
  }
};

TEST_F(GameServicesRunTest, AKraspRunWithOneDefusedBombPostsItsScoreAndUnlocksTheFirstAchievement) {
  startGame();
  frames(1);
  ASSERT_TRUE(GameServices::current().isAuthenticated());
  click("ButtonModeKrasp");
  defuse();
  explode();
  ASSERT_EQ(SceneManager::activeSceneName(), "FinishScene");
  frames(2);
  // The score depends on how the run was played, so it is read back instead of fixed. It must not
  // be 0, or the comparisons below would prove little.
  const std::string score = std::to_string(GameControlPrefs::getScore());
  ASSERT_NE(score, "0");
  EXPECT_EQ(text("TextBest"), "Best: " + score);
  EXPECT_TRUE(active("NewBest")) << "the first score on the board is a new best";

  click("ButtonLeaderBoard");
  ASSERT_NE(DesktopGameServicesScreen::shown(), nullptr);
  EXPECT_EQ(DesktopGameServicesScreen::shown()->kind(), "leaderboard");
  auto rows = shownRows();
  ASSERT_FALSE(rows.empty());
  // Only the part before " | Best" is compared, so a score of 40 has to give "1. ", the player's
  // name and " | 40".
  EXPECT_EQ(rows[0].substr(0, rows[0].find(" | Best")),
            "1. " + *localService().playerName() + " | " + score);
  key("escape");
  EXPECT_EQ(SceneManager::activeSceneName(), "FinishScene") << "the back key closed the board only";

  click("ButtonAchievements");
  rows = shownRows();
  // One row for each of the six achievements. With a single bomb defused only the first may be
  // unlocked, since the next one needs 5.
  ASSERT_EQ(rows.size(), 6u);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(rows[0].rfind(Idioma::getText("ach_1_bomba") + " | ✓ | " + Idioma::getText("unlocked"), 0), 0u) << rows[0];
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_NE(rows[i].find(" | " + Idioma::getText("locked")), std::string::npos) << rows[i];
  }
}

TEST_F(GameServicesRunTest, TheBestIsMarkedOnlyWhenTheRunBeatsIt) {
  startGame();
  frames(1);
  // The second argument is the number of bombs and the third the points. This mode's board takes
  // the points, hence 900 and not 3.
  showFinish(GameControlPrefs::MODE_KRASP, 3, 900, false);
  frames(1);
  EXPECT_EQ(text("TextBest"), "Best: 900");
  EXPECT_TRUE(active("NewBest"));

  showFinish(GameControlPrefs::MODE_KRASP, 2, 400, false);
  frames(1);
  EXPECT_EQ(text("TextBest"), "Best: 900") << "a lower run shows the best it did not reach";
  EXPECT_FALSE(active("NewBest"));

  showFinish(GameControlPrefs::MODE_KRASP, 3, 900, false);
  frames(1);
  EXPECT_FALSE(active("NewBest")) << "equalling the best is no new best";

  // The levels mode has a board of its own, so 4 is a new best there although the Krasp board
  // holds 900.
  showFinish(GameControlPrefs::MODE_LEVELS, 4, 5000, true);
  frames(1);
  EXPECT_EQ(text("TextBest"), "Best: 4") << "the level board counts defused bombs";
  EXPECT_TRUE(active("NewBest"));
}

TEST_F(GameServicesRunTest, NoBestIsShownWhileSignedOut) {
  localService().setSignInFails(true);
  startGame();
  frames(1);
  showFinish(GameControlPrefs::MODE_KRASP, 3, 900, false);
  frames(1);
  EXPECT_FALSE(active("TextBest"));
  EXPECT_FALSE(active("NewBest"));
  // Sign-in is still set to fail, so the attempt started by the button leaves the player signed
  // out and no board follows.
  click("ButtonLeaderBoard");
  frames(1);
  EXPECT_EQ(DesktopGameServicesScreen::shown(), nullptr) << "signed out, the board button signs in instead";
  EXPECT_EQ(Outbox::find("GameServices.showLeaderboardUI").size(), 0u);
}

}  // namespace
