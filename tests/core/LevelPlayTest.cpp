// Playing the level ladder: the level list, a level's round and its finish screen.
#include <gtest/gtest.h>

#include <string>

#include "core/CanvasSelectGame.h"
#include "core/GameControl.h"
#include "core/GameControlPrefs.h"
#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "language/Idioma.h"
#include "platform/ui/Text.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

class LevelPlayTest : public MainSceneTest {
 protected:
  // Compares the whole entry, so a longer number such as -130.0 would not pass for -130.
  bool logged(const std::string& line) {
    for (const auto& entry : Debug::entries()) {
      if (entry.text == line) return true;
    }
    return false;
  }
};

// The list holds three levels to a row. Level 4 falls in row 2, at -(130 + 260) = -390. A stored
// highest level of 40 uses row 13, the row of level 39: -(130 + 260 x 12) = -3250. The numbers
// must be written without decimals.
TEST_F(LevelPlayTest, TheLevelListWritesItsScrollInTheShortNumberForm) {
  struct Case {
    int highest;
    const char* line;
  };
  // Row k of the list sits at -(130 + 260 (k - 1)) in its content.
  const Case cases[] = {{1, "correct Y: -130"}, {4, "correct Y: -390"}, {40, "correct Y: -3250"}};
  // The line is debug output: a game started with --debug writes it.
  Application::Config debug = Application::config();
  debug.debug = true;
  Application::configure(debug);
  for (const Case& c : cases) {
    // Stored before the game starts, so that the level list finds it when it opens.
    KeyValueStore::SetInt(CanvasSelectGame::maxLevel, c.highest);
    startGame();
    flow().setActiveCanvas(GameControl::CANVAS_SELECT_LEVEL);
    frames(1);
    EXPECT_TRUE(logged(c.line)) << c.line;
    Engine::shutdown();
    // Empties the log, so that a line from an earlier case cannot satisfy a later one.
    Debug::clear();
  }
}

TEST_F(LevelPlayTest, ALevelRoundShowsTheLevelsBombCountBesideTheBombNumber) {
  startGame();
  flow().startGameLevel(3);
  frames(1);
  EXPECT_EQ(text("TextLevel"), "1") << "the counter keeps its decimal text";
  EXPECT_EQ(text("TextLevelTotal"), "/ 3");
  play(1.5);
  // Cutting every wrong wire defuses the first bomb, and the following 1.2 seconds bring up the
  // second.
  for (int wire : wrongWires()) cut(wire);
  play(1.2);
  ASSERT_EQ(GameControlPrefs::getLevel(), 2);
  EXPECT_EQ(text("TextLevel"), "2");
  EXPECT_EQ(text("TextLevelTotal"), "/ 3");
  EXPECT_EQ(GameControlPrefs::getLevelSuccess(), 1) << "the stored values stay as they were";

  // Goes back through the menu and starts another mode in the same scene, so the total left in the
  // label by the level round has to be cleared.
  flow().setActiveCanvas(GameControl::CANVAS_MAINMENU);
  frames(1);
  flow().startGame(GameControlPrefs::MODE_10);
  frames(1);
  EXPECT_EQ(text("TextLevelTotal"), "") << "a run of ten bombs has no level total";
}

TEST_F(LevelPlayTest, LockedLevelsTellHowManyBombsTheyAskFor) {
  KeyValueStore::SetInt(CanvasSelectGame::maxLevel, 4);
  startGame();
  flow().setActiveCanvas(GameControl::CANVAS_SELECT_LEVEL);
  frames(2);
  // With 4 as the highest level, levels 1 to 4 are open and 5 to 39 locked.
  for (int level = 1; level <= 39; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    GameObject& button = object("ButtonLevel" + std::to_string(level));
    GameObject* hint = button.FindChild("BombsNeeded");
    ASSERT_NE(hint, nullptr);
    if (level <= 4) {
      // The hint object exists on open levels too and is merely inactive, which is why the lookup
      // above expects it for every button.
      EXPECT_FALSE(hint->activeInHierarchy()) << "an open level needs no hint";
    } else {
      EXPECT_TRUE(hint->activeInHierarchy());
      GameObject* count = hint->FindChild("TextBombs");
      ASSERT_NE(count, nullptr);
      // Level n asks for n bombs, so the button of level 5 reads a multiplication sign followed by
      // 5.
      EXPECT_EQ(count->GetComponent<Text>()->text, "\u00d7 " + std::to_string(level));
    }
  }
}

TEST_F(LevelPlayTest, AFailedLevelSaysSoOnTheFinishScreen) {
  startGame();
  // A level of two bombs: the first is defused and the second exploded, so the run ends with one
  // success out of two.
  flow().startGameLevel(2);
  frames(1);
  play(1.5);
  for (int wire : wrongWires()) cut(wire);
  play(1.2);
  ASSERT_EQ(GameControlPrefs::getLevel(), 2);
  // The second bomb has a start delay of its own, which must pass before its wire can be cut.
  play(1.5);
  cut(rightWire());
  // Long enough for the explosion to play out and the finish scene to load.
  play(3);
  ASSERT_EQ(SceneManager::activeSceneName(), "FinishScene");
  frames(1);
  ASSERT_TRUE(active("TextLevelFailed"));
  EXPECT_EQ(text("TextLevelFailed"), Idioma::getText("nivel_fallado"));
  EXPECT_FALSE(active("TextResument"));

  struct Case {
    int mode;
    bool lastDefused;
    bool failedLine, completedLine;
  };
  // The defused count and score are the same in all cases, so only the mode and the last bomb
  // decide. In level mode exactly one of the two lines shows; in the other modes tested neither
  // does, even after an explosion.
  const Case cases[] = {{GameControlPrefs::MODE_LEVELS, true, false, true},
                        {GameControlPrefs::MODE_LEVELS, false, true, false},
                        {GameControlPrefs::MODE_KRASP, false, false, false},
                        {GameControlPrefs::MODE_10, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.lastDefused ? ", last bomb defused" : ", last bomb exploded"));
    showFinish(c.mode, 3, 120, c.lastDefused);
    EXPECT_EQ(active("TextLevelFailed"), c.failedLine);
    EXPECT_EQ(active("TextResument"), c.completedLine);
  }
}

}  // namespace
