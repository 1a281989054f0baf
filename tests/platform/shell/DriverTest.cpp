/*
 * Runs scripts of text commands through the driver against a small scene and compares the exact
 * answers. A script goes line by line from an input stream through the driver to the game loop and
 * the scene, and the answers collect in an output stream. Other tests call execute directly for
 * one command. The scene, the clock and the stored preferences belong to the engine and not to the
 * driver, so what one script changes is still there for the next script of the same test.
 */
#include "platform/shell/Driver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Screen.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/shell/GameLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "scenes/SceneKit.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;
using scenekit::Place;

namespace {

/// Notes the keys it sees going down, and runs the test's hook every frame.
class KeyWatcher : public Component {
 public:
  // Holds one word and a space for each key seen, in frame order, so a key that stayed down for
  // two frames would show up twice.
  std::string seen;
  // Points at the fixture's function rather than copying it, so a test can assign the function
  // after the scene has been built. A null pointer and an empty function both mean that there is
  // nothing to run.
  std::function<void()>* hook = nullptr;
  void Update() override {
    if (hook && *hook) (*hook)();
    if (Input::backKeyDown()) seen += "back ";
    if (Input::GetKeyDown("1")) seen += "1 ";
  }
};

class DriverTest : public KraspTest {
 protected:
  // Both scenes must be registered before the engine starts. "Other" is there only as a target for
  // the load command.
  void SetUp() override {
    KraspTest::SetUp();
    SceneManager::registerScene("Other", [](Scene& scene) { scene.createRoot("OtherRoot"); });
    SceneManager::registerScene("DriverScene", [this](Scene& scene) {
      GameObject& canvas = scenekit::layer(scene, "Canvas");
      scenekit::label(canvas, "TextTitle", Place::fill(), "Hello\nworld", 40, Color::white());
      Text& count = scenekit::label(canvas, "TextCount", Place::fill(), "0", 40, Color::white());
      Button& go = scenekit::button(canvas, "ButtonGo", Place::at({0.5f, 0.5f}, {0, 0}, {200, 100}), "Go",
                                    Color::white(), Color::black(), "shape_blue");
      // The listener runs after this builder has returned, so it keeps its own Ref to the label.
      Ref<Text> countRef(&count);
      go.onClick.AddListener([countRef] {
        // The label's text is itself the counter: "0" becomes "1" on the first click. Scripts read
        // it back to learn how many clicks arrived.
        countRef->text = std::to_string(std::stoi(countRef->text) + 1);
        Application::OpenURL("https://example.org/a b");
      });
      scenekit::button(canvas, "ButtonOff", Place::fill(), "Off", Color::white(), Color::black()).interactable =
          false;
      // The child is created inactive, which gives the scripts an object that can be found by its
      // path but not pressed.
      canvas.addChild("Hidden", false).AddComponent<Button>();
      watcher_ = &canvas.AddComponent<KeyWatcher>();
      watcher_->hook = &everyFrame_;
    });
    Engine::start("DriverScene");
  }

  // Runs a whole script and returns all its answers. The loop and the driver are new each time,
  // while the backend and the running scene are kept. The end of the input asks the application to
  // quit, so a test that runs a second script must first configure the application again.
  std::string run(const std::string& script) {
    GameLoop loop(backend_);
    Driver driver(loop, &backend_);
    std::istringstream in(script);
    std::ostringstream out;
    driver.run(in, out);
    return out.str();
  }

  // Shared by every run of a test, so that a setting made by a script, such as the frame duration,
  // can be checked afterwards.
  HeadlessBackend backend_;
  // Set while the scene is being built, and owned by that scene's canvas.
  KeyWatcher* watcher_ = nullptr;
  /// Runs in every frame of the scene.
  std::function<void()> everyFrame_;
};

TEST_F(DriverTest, AlongsideARunningGameItAnswersEveryLineAndTheEndOfTheInputQuits) {
  // The script contains no quit command, so the quit request checked at the end can come only from
  // the input running out. The driver also has to manage without a backend here.
  GameLoop loop(backend_);
  Driver driver(loop, nullptr);
  std::istringstream in("text TextCount\nclick ButtonGo\ntext TextCount\n");
  std::ostringstream out;
  driver.runAlongside(in, out);
  EXPECT_EQ(out.str(), "0\nok\n1\n");
  EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(DriverTest, AnswersAScript) {
  // The two blanks in "hello  world" show that a text value is taken as written, up to the end of
  // the line. The events command is sent twice to show that reading the events also clears them.
  std::string out = run(
      "scene\n"
      "text Canvas/TextTitle\n"
      "click ButtonGo\n"
      "text TextCount\n"
      "image ButtonGo\n"
      "interactable ButtonOff\n"
      "active Canvas/Hidden\n"
      "pos Canvas/ButtonGo\n"
      "scale ButtonGo\n"
      "pref set name text hello  world\n"
      "pref get name\n"
      "pref set n int 5\n"
      "pref get n\n"
      "pref set f float 0.25\n"
      "pref get f\n"
      "pref del n\n"
      "pref get n\n"
      "events\n"
      "events\n"
      "tree Canvas/ButtonGo\n"
      "quit\n"
      "scene\n");
  // Answers of variable length start with a count, so a reader knows how many lines follow: events
  // gives 1 and then one line, later just 0, and tree gives 2. The line break in the title comes
  // back as a backslash and an n, which keeps that answer on one line. The button sits at the
  // middle anchor without an offset, so 540 960 is the centre of a canvas of 1080 by 1920.
  EXPECT_EQ(out,
            "DriverScene\n"
            "Hello\\nworld\n"
            "ok\n"
            "1\n"
            "shape_blue\n"
            "false\n"
            "false\n"
            "540 960 0\n"
            "1 1 1\n"
            "ok\n"
            "hello  world\n"
            "ok\n"
            "5\n"
            "ok\n"
            "0.25\n"
            "ok\n"
            "absent\n"
            "1\n"
            "open_url\thttps://example.org/a b\n"
            "0\n"
            "2\n"
            "ButtonGo active [Image,Button]\n"
            "  Text active [Text] \"Go\"\n"
            "ok\n")
      << "after quit nothing more is read";
}

TEST_F(DriverTest, BadCommandsAnswerErrorAndTheDriverGoesOn) {
  std::string out = run(
      "frobnicate\n"
      "frames\n"
      "frames -2\n"
      "frames lots\n"
      "click Nobody\n"
      "click Canvas/Hidden\n"
      "click ButtonOff\n"
      "click TextTitle\n"
      "text\n"
      "wait x\n"
      "dt 0\n"
      "load NoScene\n"
      "pref set k int notanumber\n"
      "pref set k colour 3\n"
      "pref\n"
      "tree a b\n"
      "\n"
      "scene\n");
  std::istringstream lines(out);
  std::string line;
  std::vector<std::string> answers;
  while (std::getline(lines, line)) answers.push_back(line);
  // Eighteen lines go in: sixteen bad commands, one empty line and the final scene. The empty line
  // gets no answer, which leaves 17.
  ASSERT_EQ(answers.size(), 17u) << out;
  // The last answer belongs to the valid scene command, so the loop stops one short of it.
  // Searching backwards from position 0 matches only at the very start of the answer.
  for (std::size_t i = 0; i + 1 < answers.size(); ++i) {
    EXPECT_EQ(answers[i].rfind("error: ", 0), 0u) << "line " << i << ": " << answers[i];
  }
  EXPECT_EQ(answers[0], "error: unknown command frobnicate");
  EXPECT_EQ(answers[4], "error: not found Nobody");
  EXPECT_EQ(answers[5], "error: hidden Canvas/Hidden");
  EXPECT_EQ(answers[6], "error: not pressable ButtonOff");
  EXPECT_EQ(answers.back(), "DriverScene") << "an empty line gets no answer and the driver goes on";
}

TEST_F(DriverTest, AnOverlongLineIsAnsweredWithAnErrorAndSkipped) {
  // The command itself is 14 bytes, and the blanks fill it up to exactly the limit, the longest
  // line that is still accepted.
  const std::string longest = "text TextTitle" + std::string(Driver::kMaxLineBytes - 14, ' ');
  ASSERT_EQ(longest.size(), Driver::kMaxLineBytes);
  // The second overlong line begins with a valid click. If it were cut at the limit or run in
  // pieces, the count could rise to 2; it has to stay at 1.
  const std::string out = run("click ButtonGo\n" + std::string(1u << 20, 'x') + "\ntext TextCount\n" + longest +
                              "\nclick ButtonGo " + std::string(Driver::kMaxLineBytes, 'y') + "\ntext TextCount");
  EXPECT_EQ(out,
            "ok\n"
            "error: line too long: at most 4096 bytes a command\n"
            "1\n"
            "Hello\\nworld\n"
            "error: line too long: at most 4096 bytes a command\n"
            "1\n")
      << "the long click never ran; a last line without a line break still counts";
}

TEST_F(DriverTest, TinyFrameDurationsAreRefusedSoWaitAlwaysEnds) {
  // 0.0009 lies just below the smallest duration and 0.001 exactly on it. A refused dt keeps the
  // previous duration, so the wait of 0.5 still ends. With 1e-300 accepted, a wait would need an
  // endless number of frames.
  const std::string out = run("dt 1e-300\ndt 0.0009\nwait 0.5\ndt 0.001\nwait 0.01\n");
  EXPECT_EQ(out,
            "error: bad argument: dt takes a frame duration of 0.001 to 10 seconds\n"
            "error: bad argument: dt takes a frame duration of 0.001 to 10 seconds\n"
            "ok\nok\nok\n");
  EXPECT_NEAR(backend_.frameSeconds(), 0.001, 1e-12);
}

TEST_F(DriverTest, AScreenshotThatCannotBeWrittenIsAnError) {
  const auto folder = dataDir() / "shots";
  std::filesystem::create_directories(folder);
  // Three different failures come before the success: a device that opens but has no room for
  // data, a path in a folder that does not exist, and a path that is itself a folder.
  const std::string out = run("screenshot /dev/full\nscreenshot " + (folder / "none" / "a.png").string() +
                              "\nscreenshot " + folder.string() + "\nscreenshot " + (folder / "a.png").string() + "\n");
  EXPECT_EQ(out, "error: cannot write /dev/full\nerror: cannot write " + (folder / "none" / "a.png").string() +
                     "\nerror: cannot write " + folder.string() + "\nok\n");
  // An answer of ok must be backed by a real picture, not by an empty file.
  EXPECT_GT(std::filesystem::file_size(folder / "a.png"), 1000u);
}

TEST_F(DriverTest, PrefSetSaysOkOnlyForAValueThatReadsBack) {
  GameLoop loop(backend_);
  Driver driver(loop, &backend_);
  using Lines = std::vector<std::string>;
  EXPECT_EQ(driver.execute("pref set coins int 5"), Lines{"ok"});
  // Another program holds the store's write lock past the wait: the write fails.
  sqlite3* holder = nullptr;
  // A second connection to the same database plays the other program. BEGIN IMMEDIATE takes the
  // write lock at once, without writing anything.
  ASSERT_EQ(sqlite3_open(KeyValueStore::path().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(driver.execute("pref set coins int 6"), Lines{"error: could not store coins"});
  EXPECT_EQ(driver.execute("pref set lang text ca"), Lines{"error: could not store lang"});
  // The refused write must leave the old 5 visible, not a 6 that was never stored.
  EXPECT_EQ(driver.execute("pref get coins"), Lines{"5"});
  // The commit releases the lock, after which the same command succeeds.
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(driver.execute("pref set coins int 6"), Lines{"ok"});
  EXPECT_EQ(driver.execute("pref get coins"), Lines{"6"});
}

TEST_F(DriverTest, InputCommandsRunAFrameThatSeesTheKey) {
  std::string out = run("back\nkey 1\nframes 3\n");
  EXPECT_EQ(out, "ok\nok\nok\n");
  EXPECT_EQ(watcher_->seen, "back 1 ") << "each key is down in exactly one frame";
}

TEST_F(DriverTest, TapPressesWhatIsOnTopAtTheCentreAsTheMouseDoes) {
  EXPECT_EQ(run("tap ButtonGo\ntext TextCount\n"), "ok\n1\n");
  GameObject* canvas = Driver::resolve("Canvas");
  ASSERT_NE(canvas, nullptr);
  GameObject& cover = canvas->addChild("Cover");
  scenekit::place(cover, Place::fill());
  cover.AddComponent<Image>().raycastTarget = true;
  Application::configure(Application::config());  // the first script's end asked to quit
  // The scene is still the one from the first script, so the count starts at 1: the tap leaves it
  // there and the click raises it to 2.
  EXPECT_EQ(run("tap ButtonGo\ntext TextCount\nclick ButtonGo\ntext TextCount\n"), "ok\n1\nok\n2\n")
      << "the cover takes the tap; click reaches the button itself";
}

TEST_F(DriverTest, WaitEndsEvenWhenTimeIsFrozenAndDtSetsTheFrameDuration) {
  // With a scale of 0 the game time stands still, so a wait that measured game time would never
  // end.
  Time::setTimeScale(0);
  std::int64_t before = Time::frameCount();
  EXPECT_EQ(run("dt 0.5\nwait 2\n"), "ok\nok\n");
  EXPECT_EQ(Time::frameCount() - before, 4) << "four frames of 0.5 s make 2 s of unscaled time";
  EXPECT_DOUBLE_EQ(Time::time(), 0.0);
}

TEST_F(DriverTest, LoadReplacesTheSceneAndLogListsLinesSinceLastTime) {
  // Drops what the start may have logged, so that the first log command finds exactly one entry.
  // That entry spans two lines but counts once.
  Debug::clear();
  Debug::Log("two\nlines");
  std::string out = run("log\nlog\nload Other\nscene\nactive OtherRoot\n");
  EXPECT_EQ(out, "1\ninfo two\\nlines\n0\nok\nOther\ntrue\n");
}

TEST_F(DriverTest, ClockIsSetAndMovedFromTheScript) {
  WallClock::hold(WallClock::now());  // the answers name whole seconds; a held clock cannot tick between lines
  // 172800 seconds are two days, which moves the clock from 1 to 3 January. Going back half a
  // second gives 23:59:59.5 on the day before, and the answer drops the fraction.
  std::string out = run(
      "clock set 2027-01-01T00:00:00Z\n"
      "clock\n"
      "clock advance 172800\n"
      "clock\n"
      "clock advance -0.5\n"
      "clock\n"
      "clock set 2027-02-30T00:00:00Z\n"
      "clock advance soon\n"
      "clock advance\n"
      "clock stop\n"
      "clock\n");
  EXPECT_EQ(out,
            "ok\n2027-01-01T00:00:00Z\n"
            "ok\n2027-01-03T00:00:00Z\n"
            "ok\n2027-01-02T23:59:59Z\n"
            "error: bad argument: clock set takes a UTC time such as 2027-01-01T00:00:00Z\n"
            "error: bad argument: clock advance takes seconds\n"
            "error: bad argument: clock | clock set TIME | clock advance SECONDS\n"
            "error: bad argument: clock | clock set TIME | clock advance SECONDS\n"
            "2027-01-02T23:59:59Z\n")
      << "a bad clock command leaves the clock where it was";
}

}  // namespace

namespace {

TEST_F(DriverTest, WindowAndOrientationScriptTheScreenAndTheDevice) {
  struct Seen {
    int width, height;
    ScreenOrientation screen;
    DeviceOrientation device;
  };
  std::vector<Seen> seen;
  // Samples the screen from inside a frame, so each entry is what a component would see once the
  // command has taken effect.
  everyFrame_ = [&seen] {
    seen.push_back({Screen::width(), Screen::height(), Screen::orientation(), Screen::deviceOrientation()});
  };
  // Two of the six commands are refused and run no frame. The entries therefore belong to the
  // first window, landscape, portrait and the last window, in that order.
  std::string out = run("window 1280x720\norientation landscape\nwindow 99x720\norientation sideways\n"
                        "orientation portrait\nwindow 540x960\n");
  EXPECT_EQ(out,
            "1280x720\nok\nerror: bad argument: window takes a size such as 1280x720\n"
            "error: bad argument: orientation takes portrait or landscape\nok\n540x960\n");
  ASSERT_EQ(seen.size(), 4u) << "each good command runs a frame";
  EXPECT_EQ(seen[0].width, 1280);
  EXPECT_EQ(seen[0].height, 720);
  EXPECT_EQ(seen[0].screen, ScreenOrientation::LandscapeLeft) << "wider than tall";
  EXPECT_EQ(seen[1].device, DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(seen[2].device, DeviceOrientation::Portrait);
  EXPECT_EQ(seen[3].screen, ScreenOrientation::Portrait);
  EXPECT_EQ(seen[3].width, 540);
}

}  // namespace
