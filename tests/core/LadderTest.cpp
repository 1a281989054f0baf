/*
 * Checks the stored progress without opening a scene: the level ladder of CanvasSelectGame and the
 * record of the current run in GameControlPrefs. Both are static functions over shared stored
 * values, so a test prepares a state by calling setters and then reads the getters. Advancing the
 * ladder depends on three of these values: the level being played, the mode and the number of
 * bombs defused.
 */
#include <gtest/gtest.h>

#include "core/CanvasSelectGame.h"
#include "core/GameControlPrefs.h"
#include "tests/support/TestEnvironment.h"

namespace {

class LadderTest : public KraspTest {
 protected:
  /// Records a finished attempt at `level` bombs with `defused` bombs defused.
  static void finishLevel(int level, int defused) {
    // Level, mode and defused count have to be stored before increaseLastLevel, which takes no
    // arguments and decides from them.
    CanvasSelectGame::setPlayBombsLevel(level);
    GameControlPrefs::setMode(GameControlPrefs::MODE_LEVELS);
    GameControlPrefs::setLevelSuccess(defused);
    CanvasSelectGame::increaseLastLevel();
  }
};

TEST_F(LadderTest, FreshStoreStartsAtLevelOne) {
  EXPECT_EQ(CanvasSelectGame::getPlayLevel(), 1);
  EXPECT_EQ(CanvasSelectGame::getMaxLevel(), 1);
  EXPECT_EQ(CanvasSelectGame::getPlayBombsLevel(), 1);
  EXPECT_EQ(CanvasSelectGame::bombesPerNivell.size(), 40u);
  // Each entry equals its index: level 5 asks for 5 bombs, and entry 0 holds 0.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(CanvasSelectGame::bombesPerNivell[static_cast<std::size_t>(i)], i);
}

TEST_F(LadderTest, FinishingALevelUnlocksTheNextOnceAndNeverLowers) {
  finishLevel(1, 1);
  EXPECT_EQ(CanvasSelectGame::getMaxLevel(), 2);
  EXPECT_EQ(CanvasSelectGame::getPlayLevel(), 2) << "the play level moves on to the unlocked level";
  // Finishing level n offers n + 1 as the highest level and the larger value wins: level 5 raises
  // it from 2 to 6, while level 2 offers only 3 and leaves it at 6.
  finishLevel(5, 5);
  EXPECT_EQ(CanvasSelectGame::getMaxLevel(), 6);
  finishLevel(2, 2);
  EXPECT_EQ(CanvasSelectGame::getMaxLevel(), 6) << "finishing an earlier level never lowers the ladder";
  // With 3 of 7 bombs defused nothing is unlocked, and the play level stays at 7 for another try.
  finishLevel(7, 3);
  EXPECT_EQ(CanvasSelectGame::getMaxLevel(), 6) << "an unfinished level unlocks nothing";
  EXPECT_EQ(CanvasSelectGame::getPlayLevel(), 7);
}

TEST_F(LadderTest, OnlyTheLevelModeAdvancesTheLadder) {
  // One bomb asked for and one defused would unlock level 2, so the mode is the only thing that
  // can hold the ladder back here.
  CanvasSelectGame::setPlayBombsLevel(1);
  GameControlPrefs::setLevelSuccess(1);
  for (int mode : {0, GameControlPrefs::MODE_10, GameControlPrefs::MODE_KRASP}) {
    GameControlPrefs::setMode(mode);
    CanvasSelectGame::increaseLastLevel();
    EXPECT_EQ(CanvasSelectGame::getMaxLevel(), 1) << "mode " << mode;
  }
}

TEST_F(LadderTest, TheLastLevelStoresForty) {
  // 39 is the last index of the table, so the stored 40 lies one past its end. Asking for its bomb
  // count must give 0 instead of reading outside the table.
  finishLevel(39, 39);
  EXPECT_EQ(CanvasSelectGame::getMaxLevel(), 40);
  EXPECT_EQ(CanvasSelectGame::getPlayLevel(), 40);
  EXPECT_EQ(CanvasSelectGame::getPlayBombsLevel(), 0) << "past the table there are no bombs to ask for";
}

TEST_F(LadderTest, ProgressRecordReadsZeroesAndComparesAnswersExactly) {
  EXPECT_EQ(GameControlPrefs::getMode(), 0);
  EXPECT_FALSE(GameControlPrefs::isMode10() || GameControlPrefs::isModeKrasp() || GameControlPrefs::isModeLevels());
  EXPECT_EQ(GameControlPrefs::getLevel(), 0);
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), 0);
  EXPECT_EQ(GameControlPrefs::getScore(), 0);
  EXPECT_EQ(GameControlPrefs::getCorrectAnswer(), "");
  GameControlPrefs::setCorrectAnswer("1");
  // Answers are compared as text, not as numbers, so "01" and " 1" do not match "1".
  for (const char* other : {" 1", "01", "-1", "", "2"}) EXPECT_FALSE(GameControlPrefs::isCorrectAnswer(other)) << other;
  EXPECT_TRUE(GameControlPrefs::isCorrectAnswer("1"));
  // With no mode set, the test is for exactly 10: level 9 is not the last, 10 is, and 11 is not.
  GameControlPrefs::setLevel(9);
  EXPECT_FALSE(GameControlPrefs::isLastLevel());
  GameControlPrefs::increaseLevel();
  EXPECT_TRUE(GameControlPrefs::isLastLevel());
  GameControlPrefs::increaseLevel();
  EXPECT_FALSE(GameControlPrefs::isLastLevel());
  GameControlPrefs::increasePuntuation(95);
  GameControlPrefs::increasePuntuation(79);
  EXPECT_EQ(GameControlPrefs::getScore(), 174);
  EXPECT_EQ(GameControlPrefs::getLevelText(), "11");
}

}  // namespace
