/*
 * Checks the finish screen: the payout, the labels, the level line, the leaderboard and the shared
 * text. Tests open it with showFinish, giving the mode, the defused count, the score and whether
 * the last bomb was defused. They then read labels and the stored balance, or the platform calls
 * recorded in Outbox. Tests that show the screen more than once shut the engine down between
 * showings.
 */
#include <gtest/gtest.h>

#include "core/CanvasFinish.h"
#include "core/CanvasGame.h"
#include "core/CoinsHelper.h"
#include "core/GameControlPrefs.h"
#include "language/Idioma.h"
#include "platform/base/Outbox.h"
#include "platform/engine/Engine.h"
#include "services/GPSID.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

using FinishTest = MainSceneTest;

TEST_F(FinishTest, CoinsFollowTheDefusedBombs) {
  struct Case {
    int defused, coins;
  };
  // From 21 bombs on, the tested counts pay 15 coins a bomb: 21 x 15 = 315 and 100 x 15 = 1500.
  // Below that the payout is not proportional: 1 and 2 bombs both pay 3, and 20 bombs pay 192.
  for (const Case& c : {Case{0, 0}, Case{1, 3}, Case{2, 3}, Case{3, 6}, Case{7, 12}, Case{12, 48}, Case{20, 192},
                        Case{21, 315}, Case{22, 330}, Case{23, 345}, Case{100, 1500}}) {
    EXPECT_EQ(CanvasFinish::coinsFor(c.defused), c.coins) << c.defused;
  }
}

TEST_F(FinishTest, ShowsAndPaysTheRunOnEveryShowing) {
  struct Case {
    int defused;
    const char* shown;
  };
  for (const Case& c : {Case{0, "+0"}, Case{7, "+12"}, Case{21, "+315"}}) {
    // Resets the balance for each showing, since the screen pays as it opens: with 7 bombs 100
    // becomes 112.
    CoinsHelper::saveCoins(100);
    showFinish(GameControlPrefs::MODE_KRASP, c.defused, 1234, false);
    EXPECT_EQ(text("TextSuccess"), std::to_string(c.defused));
    EXPECT_EQ(text("TextScore"), "1234");
    EXPECT_EQ(text("TextCoins"), c.shown);
    EXPECT_EQ(CoinsHelper::getCoins(), 100 + CanvasFinish::coinsFor(c.defused));
    EXPECT_EQ(text("TextBalance"), std::to_string(CoinsHelper::getCoins()));
    Engine::shutdown();
  }
}

TEST_F(FinishTest, LevelCompleteLineOnlyForAFinishedLevel) {
  showFinish(GameControlPrefs::MODE_LEVELS, 3, 250, true);
  ASSERT_TRUE(active("TextResument"));
  EXPECT_EQ(text("TextResument"), Idioma::getText("nivel_completado"));
  Engine::shutdown();
  // The mode is unchanged; only the last bomb's result differs, and that alone hides the line.
  showFinish(GameControlPrefs::MODE_LEVELS, 2, 250, false);
  EXPECT_FALSE(active("TextResument"));
  Engine::shutdown();
  showFinish(GameControlPrefs::MODE_10, 10, 900, true);
  EXPECT_FALSE(active("TextResument")) << "only the level mode has the line";
}

TEST_F(FinishTest, LeaderboardGetsTheDefusedCountInLevelModeAndTheScoreOtherwise) {
  struct Case {
    int mode;
    const char* posted;
    std::string board;
  };
  // The defused count 4 and the score 640 differ, so the posted value tells which of the two was
  // sent.
  for (const Case& c : {Case{GameControlPrefs::MODE_10, "640", GPSID::leaderboard_10__puntos_mximos},
                        Case{GameControlPrefs::MODE_KRASP, "640", GPSID::leaderboard_puntos_mximos},
                        Case{GameControlPrefs::MODE_LEVELS, "4", GPSID::leaderboard_bombas_desactivadas}}) {
    // Removes the calls of the previous mode, so that the counts of one below hold for this
    // showing.
    Outbox::clear();
    showFinish(c.mode, 4, 640, true);
    auto posted = Outbox::find("PlayGames.updateLeaderboard");
    ASSERT_EQ(posted.size(), 1u) << c.mode;
    EXPECT_EQ(posted[0].args[0], c.posted) << c.mode;
    // The result is posted when the screen opens, but the board is shown only on this click.
    click("ButtonLeaderBoard");
    auto opened = Outbox::find("PlayGames.showLeaderBoard");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args[0], c.board);
    click("ButtonAchievements");
    EXPECT_EQ(Outbox::find("PlayGames.showArchivementsStatic").size(), 1u);
    Engine::shutdown();
  }
}

TEST_F(FinishTest, ShareTextCarriesTheNumbersAsShown) {
  showFinish(GameControlPrefs::MODE_KRASP, 5, 432, false);
  click("ButtonShare");
  auto shared = Outbox::find("Util.share");
  ASSERT_EQ(shared.size(), 1u);
  std::string expected = Idioma::getText("compartir_punts");
  // Builds the expected text from the translated template by filling in the first occurrence of
  // each placeholder.
  for (auto [from, to] : {std::pair<std::string, std::string>{"#points", "432"}, {"#nbombs", "5"}, {"#appname", "Krasp"}}) {
    // Stops if a placeholder is missing: replace would throw when given npos as its position.
    ASSERT_NE(expected.find(from), std::string::npos) << from;
    expected.replace(expected.find(from), from.size(), to);
  }
  EXPECT_EQ(shared[0].args[0], expected);
  // Also catches a placeholder that occurs twice in the template, as the loop above fills only
  // one.
  EXPECT_EQ(shared[0].args[0].find('#'), std::string::npos);
}

}  // namespace
