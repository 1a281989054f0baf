// Playing the level ladder: the level list, a level's round and its finish screen.
#include <gtest/gtest.h>

#include <string>

#include "core/CanvasSelectGame.h"
#include "core/GameControl.h"
#include "core/GameControlPrefs.h"
#include "platform/base/Debug.h"
#include "platform/device/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

class LevelPlayTest : public MainSceneTest {
 protected:
  bool logged(const std::string& line) {
    for (const auto& entry : Debug::entries()) {
      if (entry.text == line) return true;
    }
    return false;
  }
};

TEST_F(LevelPlayTest, TheLevelListWritesItsScrollInTheShortNumberForm) {
  struct Case {
    int highest;
    const char* line;
  };
  // Row k of the list sits at -(130 + 260 (k - 1)) in its content.
  const Case cases[] = {{1, "correct Y: -130"}, {4, "correct Y: -390"}, {40, "correct Y: -3250"}};
  for (const Case& c : cases) {
    KeyValueStore::SetInt(CanvasSelectGame::maxLevel, c.highest);
    startGame();
    flow().setActiveCanvas(GameControl::CANVAS_SELECT_LEVEL);
    frames(1);
    EXPECT_TRUE(logged(c.line)) << c.line;
    Engine::shutdown();
    Debug::clear();
  }
}

}  // namespace
