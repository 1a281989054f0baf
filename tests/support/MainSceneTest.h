#pragma once

#include <string>

#include "core/CanvasGame.h"
#include "core/GameControl.h"
#include "platform/engine/GameObject.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TestEnvironment.h"

/// A fixture that starts the real "MainScene" on the headless clock and plays it the way
/// the scripted driver does: clicks on named objects, keys, frames of 1/60 s. The consent
/// stand-in asks nothing and allows no ads, so that no form or ad stands in front of the
/// game; tests of the ads and the consent flow set other answers.
class MainSceneTest : public KraspTest {
 protected:
  void SetUp() override;

  /// Starts the game (its first frame runs the start-up steps).
  void startGame();
  void frames(int count, double seconds = 1.0 / 60.0);
  /// Runs frames until `seconds` of game time have passed.
  void play(double seconds);
  /// A tap on the named object (a path from a root or an active name); fails the test when
  /// the object is missing or hidden.
  void click(const std::string& name);
  void key(const std::string& name);
  engine::GameObject& object(const std::string& name);
  std::string text(const std::string& name);
  std::string sprite(const std::string& name);
  bool active(const std::string& name);
  bool cuttable(int position);

  CanvasGame& round();
  GameControl& flow();
  /// The wire positions of the three wrong answers of the current bomb.
  std::vector<int> wrongWires();
  int rightWire();
  /// Cuts a wire and waits for its judgement (0.75 s of blinking).
  void cut(int position);
  /// Runs frames of 1/60 s until the clock shows `secondsShown` (minutes 0).
  void runClockTo(int secondsShown);
  /// Starts "FinishScene" for a stored run: its mode, bombs defused, score, and whether
  /// its last bomb was defused.
  void showFinish(int mode, int success, int score, bool lastDefused);
  /// Draws the current state offscreen into NAME.png in the data folder and reads it back.
  ScreenPixels shoot(const std::string& name);
};
