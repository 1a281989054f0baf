/*
 * Checks that the list of games fetched from the local server reaches the log line by line, and
 * that a failed request takes the same path. The fixture adds a screen holding one ReadMoreGames
 * component. logged() starts that screen, waits for the transfer and returns the Info entries that
 * the tests compare.
 */
#include "promotion/ReadMoreGames.h"

#include <gtest/gtest.h>

#include "platform/base/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/promotion/PromotionFixture.h"
#include "toolkit/Logs.h"

using namespace engine;
using Reply = LocalHttpServer::Reply;

namespace {

class ReadMoreGamesTest : public PromotionTest {
 protected:
  void SetUp() override {
    PromotionTest::SetUp();
    SceneManager::registerScene("MoreGames",
                                [](Scene& scene) { scene.createRoot("More").AddComponent<ReadMoreGames>(); });
  }

  // Returns the Info entries collected so far, not just those of this start, so a second call in
  // one test needs Engine::shutdown and Debug::clear before it.
  std::vector<std::string> logged() {
    Engine::start("MoreGames");
    frames(1);
    settle();
    std::vector<std::string> lines;
    for (const auto& entry : Debug::entries()) {
      if (entry.severity == LogSeverity::Info) lines.push_back(entry.text);
    }
    return lines;
  }
};

TEST_F(ReadMoreGamesTest, EveryLineGoesToTheLogAnEmptyLastOneToo) {
  server_.route("/APPS/ORVELLIB/moregames/games.txt", Reply::whole(200, "Sudoku Master\nWord Rush\n"));
  // The text after the last newline is empty but counts as a line: two names give three entries.
  EXPECT_EQ(logged(), (std::vector<std::string>{"Sudoku Master", "Word Rush", ""}));
  EXPECT_EQ(server_.requests().back(), "/APPS/ORVELLIB/moregames/games.txt");
  ReadMoreGames more;
  EXPECT_EQ(more.getURL(), server_.url("/APPS/ORVELLIB/moregames/games.txt"));
  EXPECT_EQ(more.getURLImatge("sudoku.png"), server_.url("/APPS/ORVELLIB/moregames/img/sudoku.png"));
}

TEST_F(ReadMoreGamesTest, AnyOutcomeIsLoggedTheSameWay) {
  server_.route("/APPS/ORVELLIB/moregames/games.txt", Reply::whole(404, "not here"));
  EXPECT_EQ(logged(), std::vector<std::string>{"not here"}) << "an error status still has a body";
  Engine::shutdown();
  Debug::clear();
  server_.stop();
  EXPECT_EQ(logged(), std::vector<std::string>{""}) << "no connection: one empty line";
}

TEST_F(ReadMoreGamesTest, WithTheDebugSwitchOffNothingIsWrittenButTheListIsAsked) {
  server_.route("/APPS/ORVELLIB/moregames/games.txt", Reply::whole(200, "a\nb\n"));
  // The switch is static and would stay off after this test, hence the reset at its end.
  Logs::isDebug = false;
  EXPECT_TRUE(logged().empty());
  EXPECT_EQ(server_.requests().size(), 1u);
  Logs::isDebug = true;
}

}  // namespace
