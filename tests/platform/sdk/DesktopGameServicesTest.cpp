/*
 * Drives the desktop game services through an engine whose frames are stepped by hand, over a
 * store kept in the test's data folder. A typical test makes a call on service_, runs frame() so
 * that the completion arrives, then checks the answer, the store, the screen's objects or the
 * Outbox record. Most tests sign in first, because reports and screens are refused without a
 * player. restart() puts a new service over the same folder, which separates what is stored from
 * what was only in memory. Where a test compares times, WallClock is held at a fixed instant.
 */
#include "platform/sdk/DesktopGameServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/DesktopGameServicesScreen.h"
#include "platform/shell/Driver.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

using Clock = std::chrono::system_clock;

/// Notes whether the game saw the back key in a frame.
class BackWatcher : public Component {
 public:
  // Goes up by at most one in a frame, so one key press that gets through to the game counts as
  // exactly 1.
  int seen = 0;
  void Update() override {
    if (Input::backKeyDown()) ++seen;
  }
};

/// A fresh local service over the test's data folder, in a running engine.
class DesktopGameServicesTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    // The scene has to be registered before Engine::start asks for it by name. Its builder fills
    // watcher_, and it captures the fixture, so it must not run once the test is over.
    SceneManager::registerScene("Game", [this](Scene& scene) {
      watcher_ = &scene.createRoot("Watcher").AddComponent<BackWatcher>();
    });
    Engine::start("Game");
    frame();
    restart();
  }

  /// A new service process over the same data folder (the old one's state is gone).
  void restart() {
    auto made = std::make_unique<DesktopGameServices>();
    // The plain pointer is taken before the move, because `made` is empty afterwards. Anything
    // saved from the earlier service must not be used after this point.
    service_ = made.get();
    // BOARD_B and ACH_5 are listed but get no name from the lookup, so the screens fall back to
    // their ids. The key "locked" is no board or achievement: it gives the wording for
    // achievements not yet unlocked.
    service_->setCatalogue({{"BOARD_A", "BOARD_B"}, {"ACH_1", "ACH_5"}, [](const std::string& key) -> std::string {
                              if (key == "BOARD_A") return "Board A";
                              if (key == "ACH_1") return "First one";
                              if (key == "locked") return "Not yet";
                              return "";
                            }});
    GameServices::setCurrent(std::move(made));
  }

  static void frame() { Engine::frame(1.0 / 60); }

  /// Signs in and returns the completion's answer, checking it came on a later frame.
  bool signIn() {
    // An empty answer means the completion has not run, which is different from false, a refused
    // sign-in. The lambda writes to this local by reference, so the completion has to come before
    // the method returns.
    std::optional<bool> answer;
    service_->authenticate([&answer](bool ok) { answer = ok; });
    EXPECT_FALSE(answer) << "a completion never runs inside the call";
    frame();
    EXPECT_TRUE(answer) << "the completion comes on the next frame";
    return answer.value_or(false);
  }

  // A refusal and a completion that did not come both give false here, so an expected false does
  // not tell the two apart.
  bool report(std::int64_t score, const std::string& board) {
    std::optional<bool> answer;
    service_->reportScore(score, board, [&answer](bool ok) { answer = ok; });
    frame();
    return answer.value_or(false);
  }

  std::optional<GameServices::PlayerScore> best(const std::string& board) {
    std::optional<GameServices::PlayerScore> loaded;
    // `loaded` is empty both before the answer and when there is no score to give, so a separate
    // flag shows that the completion ran.
    bool answered = false;
    service_->loadPlayerScore(board, [&](std::optional<GameServices::PlayerScore> score) {
      loaded = score;
      answered = true;
    });
    EXPECT_FALSE(answered);
    frame();
    EXPECT_TRUE(answered);
    return loaded;
  }

  /// The rows of the screen shown now, as "name | value | detail".
  static std::vector<std::string> shownRows() {
    // Takes the latest record, since a test may open several screens. Its first two arguments are
    // not rows and are skipped, so a record needs at least two arguments for the range to be
    // valid.
    auto shown = Outbox::find(DesktopGameServicesScreen::kShownAction);
    if (shown.empty()) return {};
    return {shown.back().args.begin() + 2, shown.back().args.end()};
  }

  // A missing object or text gives a marker with the path instead of a crash, so the failed
  // comparison shows which path did not resolve.
  static std::string label(const std::string& path) {
    GameObject* object = Driver::resolve(path);
    auto* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->text : "<no label at " + path + ">";
  }

  // Not owned: the service belongs to GameServices once restart() has handed it over.
  DesktopGameServices* service_ = nullptr;
  BackWatcher* watcher_ = nullptr;
};

TEST_F(DesktopGameServicesTest, SignInCompletesOnALaterFrameAndCanBeToldToFail) {
  EXPECT_FALSE(service_->isAuthenticated());
  ASSERT_TRUE(signIn());
  EXPECT_TRUE(service_->isAuthenticated());
  ASSERT_TRUE(service_->playerName());

  // The player is still signed in from above, so this failure has to clear an existing sign-in and
  // not merely refuse a new one.
  service_->setSignInFails(true);
  EXPECT_FALSE(signIn());
  EXPECT_FALSE(service_->isAuthenticated()) << "a failed sign-in leaves nobody signed in";
  service_->setSignInFails(false);
  EXPECT_TRUE(signIn());
}

TEST_F(DesktopGameServicesTest, EveryCallIsRecordedWithItsArguments) {
  // Drops what was recorded during SetUp, so that the list compared below starts with the first
  // call made here.
  Outbox::clear();
  service_->setDebugLogging(false);
  service_->activate();
  // Passing no completion is allowed and leaves no trace in the record. The frame after it lets
  // the sign-in finish before the reports are made.
  service_->authenticate(nullptr);
  frame();
  // Nine thousand million does not fit in 32 bits, so a narrowed score would show up in the
  // recorded line.
  service_->reportScore(9000000000LL, "BOARD_A", nullptr);
  service_->reportProgress("ACH_1", 100.0, nullptr);
  service_->incrementAchievement("ACH_5", 2, nullptr);
  service_->loadPlayerScore("BOARD_A", nullptr);
  service_->showLeaderboardUI("BOARD_A");
  service_->showLeaderboardUI();
  service_->showAchievementsUI();
  std::vector<std::string> calls;
  for (const auto& entry : Outbox::entries()) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It keeps out records of other kinds, such as the one a screen leaves when it is shown.
    if (entry.action.rfind("GameServices.", 0) == 0) calls.push_back(OutboxEntry{entry.action, entry.args}.toLine());
  }
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "GameServices.setDebugLogging\tfalse", "GameServices.activate", "GameServices.authenticate",
                       "GameServices.reportScore\t9000000000\tBOARD_A", "GameServices.reportProgress\tACH_1\t100.0",
                       "GameServices.incrementAchievement\tACH_5\t2", "GameServices.loadPlayerScore\tBOARD_A",
                       "GameServices.showLeaderboardUI\tBOARD_A", "GameServices.showLeaderboardUI",
                       "GameServices.showAchievementsUI"}));
}

TEST_F(DesktopGameServicesTest, ReportsNeedASignedInPlayer) {
  EXPECT_FALSE(report(500, "BOARD_A")) << "signed out";
  ASSERT_TRUE(signIn());
  // Now that somebody is signed in, an empty result can only mean that the board has no score.
  // Asked while signed out, it would prove nothing.
  EXPECT_FALSE(best("BOARD_A")) << "the signed-out report was not kept";
  EXPECT_FALSE(report(500, "")) << "a board without an id";
  EXPECT_TRUE(report(500, "BOARD_A"));
}

TEST_F(DesktopGameServicesTest, KeepsTheBestScoreWithItsTimeAndEveryReportAcrossARestart) {
  const auto start = Clock::time_point(std::chrono::seconds(1700000000));
  ASSERT_TRUE(signIn());
  // The best of 300 is reported at the start and the lower 120 five minutes later, so a best that
  // wrongly took the later time would read 1700000300. The 40 goes to another board and must not
  // turn up among BOARD_A's reports.
  WallClock::hold(start);
  ASSERT_TRUE(report(300, "BOARD_A"));
  WallClock::hold(start + std::chrono::minutes(5));
  ASSERT_TRUE(report(120, "BOARD_A"));
  ASSERT_TRUE(report(40, "BOARD_B"));

  restart();
  // The stored 300 is hidden until sign-in, so the same question asked again below shows that the
  // score came from the file.
  EXPECT_FALSE(best("BOARD_A")) << "a new process starts signed out";
  ASSERT_TRUE(signIn());
  auto kept = best("BOARD_A");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->score, 300) << "a lower report does not replace the best";
  EXPECT_EQ(kept->reportedAt, 1700000000) << "the best keeps the time it was reported";

  WallClock::hold(start + std::chrono::minutes(9));
  ASSERT_TRUE(report(301, "BOARD_A"));
  EXPECT_EQ(best("BOARD_A")->score, 301);
  // The limit of 10 is above the three reports made, so nothing is cut off. Newest first they are
  // 301, 120 and 300, which puts the first report at index 2.
  auto reports = service_->store().reports(service_->store().profile("")->id, "BOARD_A", 10);
  ASSERT_EQ(reports.size(), 3u) << "every report is kept";
  EXPECT_EQ(reports[0].score, 301) << "newest first";
  EXPECT_EQ(reports[2].reportedAt, 1700000000);
}

TEST_F(DesktopGameServicesTest, AchievementProgressOnlyRisesAndKeepsItsUnlockTime) {
  ASSERT_TRUE(signIn());
  const auto at = Clock::time_point(std::chrono::seconds(1700000000));
  WallClock::hold(at);
  service_->reportProgress("ACH_5", 40.0, nullptr);
  service_->reportProgress("ACH_1", 100.0, nullptr);
  // An hour later both achievements are reported again: a repeated 100 must not move the unlock
  // time to 1700003600, and 10 must not replace 40.
  WallClock::hold(at + std::chrono::hours(1));
  service_->reportProgress("ACH_1", 100.0, nullptr);
  service_->reportProgress("ACH_5", 10.0, nullptr);
  frame();
  auto progress = service_->store().progress(service_->store().profile("")->id);
  ASSERT_EQ(progress.size(), 2u);
  // ACH_5 was reported first, yet ACH_1 comes first here, so the indexes do not follow the order
  // of the reports.
  EXPECT_EQ(progress[0].achievement, "ACH_1");
  ASSERT_TRUE(progress[0].unlockedAt);
  EXPECT_EQ(*progress[0].unlockedAt, 1700000000) << "unlocked once, at the first report";
  EXPECT_DOUBLE_EQ(progress[1].percent, 40.0) << "progress never goes down";
  EXPECT_FALSE(progress[1].unlockedAt);
}

TEST_F(DesktopGameServicesTest, TheBoardScreenShowsTheBestAndTheLatestReports) {
  ASSERT_TRUE(signIn());
  service_->showLeaderboardUI("BOARD_A");
  EXPECT_NE(DesktopGameServicesScreen::shown(), nullptr) << "a board without scores is shown, empty";
  EXPECT_EQ(shownRows(), std::vector<std::string>{"No scores yet"});
  DesktopGameServicesScreen::closeShown();
  frame();

  WallClock::hold(Clock::time_point(std::chrono::seconds(1700000000)));
  // Both reports carry the same held time, so 90 can stand above 75 only by the order in which
  // they were made, not by their timestamps.
  ASSERT_TRUE(report(75, "BOARD_A"));
  ASSERT_TRUE(report(90, "BOARD_A"));
  service_->showLeaderboardUI("BOARD_A");
  frame();
  ASSERT_NE(DesktopGameServicesScreen::shown(), nullptr);
  EXPECT_EQ(label("LocalGameServices/Frame/Sheet/Header/Title/TextTitle"), "Board A");
  auto rows = shownRows();
  ASSERT_EQ(rows.size(), 3u);
  // Three rows are one for the best score and one for each report. The best row is cut at the
  // first " · ", which leaves the text after "Best" out of the comparison.
  EXPECT_EQ(rows[0].substr(0, rows[0].find(" · ")), "1. " + *service_->playerName() + " | 90 | Best");
  // Six characters cover the score, the separator and the start of an empty middle column; the
  // detail that follows is not compared.
  EXPECT_EQ(rows[1].substr(0, 6), "90 |  ");
  EXPECT_EQ(rows[2].substr(0, 6), "75 |  ");
  // Row objects count from 1 while the recorded rows count from 0, so Row1 is rows[0].
  EXPECT_EQ(label("LocalGameServices/Frame/Sheet/Rows/Row1/Value/TextValue"), "90");
}

TEST_F(DesktopGameServicesTest, TheAchievementsScreenNamesEveryAchievementFromTheCatalogue) {
  ASSERT_TRUE(signIn());
  service_->reportProgress("ACH_1", 100.0, nullptr);
  service_->reportProgress("ACH_OTHER", 25.0, nullptr);
  service_->showAchievementsUI();
  frame();
  auto rows = shownRows();
  ASSERT_EQ(rows.size(), 3u) << "the catalogue's two, then one reported that it does not list";
  // Only the beginning is compared, because the row goes on with text after the unlock mark.
  EXPECT_EQ(rows[0].rfind("First one | ✓ | Unlocked · ", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1], "ACH_5 |  | Not yet") << "no name in the catalogue: the id; the catalogue's word for locked";
  EXPECT_EQ(rows[2], "ACH_OTHER | 25% | Not yet");
  EXPECT_EQ(label("LocalGameServices/Frame/Sheet/Rows/Row1/Name/TextName"), "First one");
}

TEST_F(DesktopGameServicesTest, ScreensNeedASignedInPlayer) {
  service_->showAchievementsUI();
  service_->showLeaderboardUI();
  frame();
  EXPECT_EQ(DesktopGameServicesScreen::shown(), nullptr);
  // The record is checked as well, since a screen that opened and closed again within the frame
  // would also leave shown() null.
  EXPECT_TRUE(Outbox::find(DesktopGameServicesScreen::kShownAction).empty());
}

TEST_F(DesktopGameServicesTest, TheBackKeyClosesAScreenAndNeverReachesTheGame) {
  ASSERT_TRUE(signIn());
  service_->showAchievementsUI();
  frame();
  ASSERT_NE(GameObject::Find(DesktopGameServicesScreen::kRootName), nullptr);
  Input::queueKeyDown("escape");
  // The screen and the watcher run in this same frame, so the key has to be used up before the
  // game's components update.
  frame();
  EXPECT_EQ(DesktopGameServicesScreen::shown(), nullptr);
  EXPECT_EQ(GameObject::Find(DesktopGameServicesScreen::kRootName), nullptr);
  EXPECT_EQ(watcher_->seen, 0) << "the game did not see the back key that closed the screen";
  // The second press also proves that the watcher works; without it, the zero above could come
  // from a watcher that counts nothing.
  Input::queueKeyDown("escape");
  frame();
  EXPECT_EQ(watcher_->seen, 1) << "once the screen is gone the game has its keys back";
}

TEST_F(DesktopGameServicesTest, TheCloseButtonClosesAndAListRowOpensItsBoard) {
  ASSERT_TRUE(signIn());
  ASSERT_TRUE(report(12, "BOARD_B"));
  service_->showLeaderboardUI();
  frame();
  auto rows = shownRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "Board A |  | No scores yet");
  EXPECT_EQ(rows[1].rfind("BOARD_B | 12 | ", 0), 0u);
  // The row count asserted above matters here, because the resolved pointer is dereferenced
  // without a check. Row2 is BOARD_B, and clicking it replaces the list with that board's own
  // screen.
  Input::queueClick(*Driver::resolve("LocalGameServices/Frame/Sheet/Rows/Row2"));
  frame();
  ASSERT_NE(DesktopGameServicesScreen::shown(), nullptr);
  EXPECT_EQ(DesktopGameServicesScreen::shown()->kind(), "leaderboard");
  EXPECT_EQ(label("LocalGameServices/Frame/Sheet/Header/Title/TextTitle"), "BOARD_B");
  Input::queueClick(*Driver::resolve("LocalGameServices/Frame/Sheet/Header/ButtonClose"));
  frame();
  EXPECT_EQ(DesktopGameServicesScreen::shown(), nullptr);
}

TEST_F(DesktopGameServicesTest, ABrokenStoreIsMovedAsideAndAFreshOneBegins) {
  const auto file = Application::persistentDataPath() / DesktopGameServices::kStoreFile;
  // The temporary stream is closed at the end of this statement, so all 4096 bytes are in the file
  // before restart() brings up a service that reads it.
  std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
  restart();
  ASSERT_TRUE(signIn());
  EXPECT_TRUE(report(5, "BOARD_A"));
  EXPECT_EQ(best("BOARD_A")->score, 5);
  auto aside = file;
  // This appends to the whole file name and keeps its extension, where replace_extension would
  // have swapped it.
  aside += ".broken";
  EXPECT_TRUE(std::filesystem::exists(aside));
}

}  // namespace
