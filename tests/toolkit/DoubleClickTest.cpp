/*
 * Plays presses on one element at exact game times and checks when its DoubleClick fires and what
 * count it keeps between presses. The fixture builds a scene whose listener adds to fired_, and
 * pressAt then steps the engine in frames of kFrame so that each press is handled at its planned
 * time. The component keeps its state across pressAt calls, so a second call goes on with the
 * series the first one left.
 */
#include "toolkit/DoubleClick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Input.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.1;

/// Presses on an element carrying a DoubleClick, at chosen game times.
class DoubleClickTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    SceneManager::registerScene("Clicks", [this](Scene& scene) {
      target_ = &scene.createRoot("Target");
      detector_ = &target_->AddComponent<DoubleClick>();
      detector_->onDoubleClick.AddListener([this] { ++fired_; });
    });
    Engine::start("Clicks");
    Engine::frame(kFrame);
  }

  /// Presses at these game times, in seconds after the first press.
  void pressAt(const std::vector<double>& times) {
    // A queued press is handled by the next frame, so the earliest possible first press lies one
    // frame ahead of now.
    const double start = Time::time() + kFrame;
    for (double at : times) {
      while (Time::time() + kFrame < start + at - 1e-6) Engine::frame(kFrame);
      Input::queuePress(*target_);
      Engine::frame(kFrame);
      ASSERT_NEAR(Time::time() - start, at, 1e-6);
    }
  }

  GameObject* target_ = nullptr;
  DoubleClick* detector_ = nullptr;
  int fired_ = 0;
};

TEST_F(DoubleClickTest, TwoPressesWithinHalfASecondFireOnceAndStartAfresh) {
  pressAt({0.0, 0.3});
  EXPECT_EQ(fired_, 1);
  EXPECT_EQ(detector_->clicked, 0);
  EXPECT_EQ(detector_->clicktime, 0);
  // This press comes only 0.1 s after the one that fired, yet must not fire again.
  pressAt({0.0});
  EXPECT_EQ(fired_, 1) << "the next press is the first of a new series";
  EXPECT_EQ(detector_->clicked, 1);
}

TEST_F(DoubleClickTest, ASecondPressAfterHalfASecondKeepsTheCountUntilAThirdClearsIt) {
  pressAt({0.0, 0.7});
  EXPECT_EQ(fired_, 0);
  EXPECT_EQ(detector_->clicked, 2);
  pressAt({0.0});
  EXPECT_EQ(fired_, 0);
  EXPECT_EQ(detector_->clicked, 0) << "the third press only clears the count";
  pressAt({0.0, 0.2});
  EXPECT_EQ(fired_, 1);
}

TEST_F(DoubleClickTest, APressMoreThanASecondLateClearsTheCount) {
  pressAt({0.0, 1.5});
  EXPECT_EQ(fired_, 0);
  EXPECT_EQ(detector_->clicked, 0);
  const float third = static_cast<float>(Time::time()) + static_cast<float>(kFrame);
  pressAt({0.0});
  EXPECT_EQ(detector_->clicked, 1) << "the press at 1.6 s starts a new series";
  EXPECT_NEAR(detector_->clicktime, third, 1e-4f);
  pressAt({0.0, 0.2});
  EXPECT_EQ(fired_, 1) << "and the series completes";
}

TEST_F(DoubleClickTest, ThreePressesMakeASeriesWhenAskedFor) {
  detector_->numeberOfClicks = 3;
  pressAt({0.0, 0.2});
  EXPECT_EQ(fired_, 0);
  pressAt({0.0});
  EXPECT_EQ(fired_, 1);
}

TEST_F(DoubleClickTest, TheSeriesIsTimedInGameTime) {
  // The two presses are eight frames apart. Unscaled that would be 0.8 s, past the half-second
  // limit, so the event fires only if the series follows scaled time.
  Time::setTimeScale(0.5f);
  // 0.8 s of frames are 0.4 s of game time.
  Input::queuePress(*target_);
  Engine::frame(kFrame);
  for (int i = 0; i < 7; ++i) Engine::frame(kFrame);
  Input::queuePress(*target_);
  Engine::frame(kFrame);
  EXPECT_EQ(fired_, 1);
}

}  // namespace
