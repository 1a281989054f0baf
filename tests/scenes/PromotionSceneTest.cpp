// The publisher's dialogs as the main menu carries them.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "core/Configuration.h"
#include "platform/device/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/net/WebTransfers.h"
#include "promotion/DialogNotification.h"
#include "promotion/DialogRateUs.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MainSceneTest.h"

using namespace engine;

namespace {

// Paths appended to this begin with a slash.
const std::string kDialogs = "Canvas/Frame/CanvasMainMenu/PublisherDialogs";

class PromotionSceneTest : public MainSceneTest {
 protected:
  // The overlay points the publisher's addresses at the local server, so the dialogs fetch the
  // replies set up here. It is loaded before any test starts the game.
  void SetUp() override {
    MainSceneTest::SetUp();
    const auto overlay = dataDir() / "publisher.conf";
    // The temporary stream is closed at the end of this statement, so the file is complete when it
    // is loaded.
    std::ofstream(overlay) << "notification_url = " << server_.url("/notification") << "\n"
                           << "image_url = " << server_.url("/image?export=view&id=") << "\n"
                           << "more_games_url = " << server_.url("") << "\n";
    Configuration::load(overlay);
    // The fourth field is the message that TextMessage must show after the second start.
    server_.route("/notification", LocalHttpServer::Reply::whole(
                                       200, "[\"1005\",\"5\",\"com.orvel.krasp\",\"New questions!\",\"\",\"\"]"));
    server_.route("/APPS/ORVELLIB/moregames/games.txt", LocalHttpServer::Reply::whole(200, "Sudoku Master\n"));
  }
  // Transfers run in real time while frames are simulated, so each pass plays one frame and sleeps
  // a millisecond. The guard ends the wait after 5000 passes, at least five seconds, and the
  // assertion then reports what still runs.
  void settle() {
    for (int guard = 0; guard < 5000 && WebTransfers::running() > 0; ++guard) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(WebTransfers::running(), 0u);
  }
  // As a member it exists before SetUp() asks for its address and outlives TearDown().
  LocalHttpServer server_;
};

TEST_F(PromotionSceneTest, TheMainMenuCarriesBothDialogsInTheCommonFrame) {
  startGame();
  for (const char* path : {"/DialogNotification/Body/ImageBackground/PanelVertical/PanelSubtitle/ImageTitleMessage",
                           "/DialogNotification/Body/ImageBackground/PanelVertical/PanelSubtitle/TextTitleMessage",
                           "/DialogNotification/Body/ImageBackground/PanelVertical/TextMessage",
                           "/DialogNotification/Body/ImageBackground/Buttons2/Button0",
                           "/DialogNotification/Body/ImageBackground/Buttons2/Button1",
                           "/DialogNotification/Body/ImageBackground/Buttons2/Button2",
                           "/DialogRateUs/Body/ImageBackground/Buttons/ButtonRateNow",
                           "/DialogRateUs/Body/ImageBackground/Buttons/ButtonNoThanks"}) {
    // A path that throws is reported and the loop goes on, so one run names all the paths that
    // fail.
    EXPECT_NO_THROW(object(kDialogs + path)) << path;
  }
  EXPECT_TRUE(object(kDialogs + "/DialogNotification").GetComponent<DialogNotification>());
  EXPECT_TRUE(object(kDialogs + "/DialogRateUs").GetComponent<DialogRateUs>());
  EXPECT_FALSE(active(kDialogs + "/DialogNotification/Body")) << "nothing on the first start";
  EXPECT_FALSE(active(kDialogs + "/DialogRateUs/Body"));
  // The first start's transfers must end before the shutdown, or the second start might have no
  // notification to show.
  settle();

  // The next start shows what the first fetched, over the menu; the menu plays on after it.
  Engine::shutdown();
  startGame();
  ASSERT_TRUE(active(kDialogs + "/DialogNotification/Body"));
  EXPECT_EQ(text(kDialogs + "/DialogNotification/Body/ImageBackground/PanelVertical/TextMessage"), "New questions!");
  click(kDialogs + "/DialogNotification/Body/ImageBackground/Buttons2/Button2");
  EXPECT_FALSE(active(kDialogs + "/DialogNotification/Body"));
  // Starting a round shows that the closed dialog no longer keeps clicks from the menu.
  click("ButtonMode10");
  EXPECT_TRUE(active("Canvas/Frame/CanvasGame"));
}

}  // namespace
