/*
 * Drives the game's scenes from a test by stepping the engine frame by frame. Clicks and keys are
 * queued first, and the frame run straight after picks them up, so the caller can check the
 * outcome at once. Objects are looked up by name on each call, so no pointer is kept from one
 * scene to the next. A scene has to be started, by startGame() or showFinish(), before objects can
 * be found.
 */
#include "tests/support/MainSceneTest.h"

#include "core/GameControlPrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/StandInAnswers.h"
#include "platform/shell/Driver.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"

using namespace engine;

void MainSceneTest::SetUp() {
  KraspTest::SetUp();
  registerScenes();
  // Set before startGame(), so the answers are in place when the first frame runs.
  StandInAnswers::set("consent.required", "no");
  StandInAnswers::set("consent.canRequestAds", "no");
}

void MainSceneTest::startGame() {
  Engine::start("MainScene");
  frames(1);
}

void MainSceneTest::frames(int count, double seconds) {
  for (int i = 0; i < count; ++i) Engine::frame(seconds);
}

void MainSceneTest::play(double seconds) {
  // The tiny slack absorbs rounding in the summed frame times; without it, 0.8 s could take 49
  // frames instead of 48.
  double until = Time::time() + seconds - 1e-9;
  while (Time::time() < until) Engine::frame(1.0 / 60.0);
}

GameObject& MainSceneTest::object(const std::string& name) {
  GameObject* found = Driver::resolve(name);
  if (!found) throw std::runtime_error("no object " + name);
  return *found;
}

void MainSceneTest::click(const std::string& name) {
  GameObject& target = object(name);
  // A failed assertion leaves only click() itself, so cut() would still go on to play its frames.
  ASSERT_TRUE(target.activeInHierarchy()) << name << " is hidden";
  Input::queueClick(target);
  frames(1);
}

void MainSceneTest::key(const std::string& name) {
  Input::queueKeyDown(name);
  frames(1);
}

std::string MainSceneTest::text(const std::string& name) {
  GameObject& target = object(name);
  if (auto* own = target.GetComponent<Text>()) return own->text;
  auto* child = target.GetComponentInChildren<Text>(true);
  return child ? child->text : "";
}

std::string MainSceneTest::sprite(const std::string& name) {
  auto* image = object(name).GetComponent<Image>();
  return image ? image->sprite.name : "";
}

bool MainSceneTest::active(const std::string& name) {
  // A missing object counts as inactive here, whereas object() throws.
  GameObject* found = Driver::resolve(name);
  return found && found->activeInHierarchy();
}

bool MainSceneTest::cuttable(int position) {
  return round().getButtonAnswer(std::to_string(position))->interactable;
}

CanvasGame& MainSceneTest::round() {
  return *object("Canvas/Frame/CanvasGame").GetComponent<CanvasGame>();
}

GameControl& MainSceneTest::flow() { return *object("GameControl").GetComponent<GameControl>(); }

int MainSceneTest::rightWire() { return std::stoi(GameControlPrefs::getCorrectAnswer()); }

std::vector<int> MainSceneTest::wrongWires() {
  std::vector<int> wrong;
  for (int i = 0; i < 4; ++i) {
    // With 2 as the right wire, this leaves 0, 1 and 3.
    if (i != rightWire()) wrong.push_back(i);
  }
  return wrong;
}

void MainSceneTest::cut(int position) {
  click("ButtonAnswer" + std::to_string(position));
  play(0.8);
}

void MainSceneTest::runClockTo(int secondsShown) {
  // Gives up after 7200 frames, two minutes of game time, so a stopped clock fails the test
  // instead of hanging it.
  for (int guard = 0; guard < 60 * 120; ++guard) {
    // The cast drops the fraction, so 9.98 seconds counts as 9.
    if (round().minutes == 0 && static_cast<int>(round().seconds) == secondsShown) return;
    frames(1);
  }
  FAIL() << "the clock never showed " << secondsShown << " seconds";
}

void MainSceneTest::showFinish(int mode, int success, int score, bool lastDefused) {
  Engine::shutdown();
  GameControlPrefs::setMode(mode);
  GameControlPrefs::setLevelSuccess(success);
  // With 3 bombs defused, the level is 3 when the last one was defused and 4 when it was not.
  GameControlPrefs::setLevel(success + (lastDefused ? 0 : 1));
  GameControlPrefs::setScore(score);
  CanvasGame::estaDesactivada = lastDefused;
  Engine::start("FinishScene");
  // The third frame brings the player's best on the board from the game service.
  frames(3);
}

ScreenPixels MainSceneTest::shoot(const std::string& name) {
  auto file = dataDir() / (name + ".png");
  // ASSERT cannot be used in a function that returns a value, so after a failure the test goes on
  // with an empty picture.
  EXPECT_TRUE(Renderer::renderToPng(file));
  auto pixels = ScreenPixels::load(file);
  EXPECT_TRUE(pixels.has_value());
  return pixels ? *pixels : ScreenPixels{};
}
