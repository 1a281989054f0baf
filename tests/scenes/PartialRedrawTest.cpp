// The game played frame by frame with every frame drawn in place, only where it changed,
// against the same frames drawn whole: no pixel may be left stale, from the menu through a
// round (the clock running with its hundredths, wires cut, an explosion) and back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/CanvasGame.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "tests/support/MainSceneTest.h"
#include "tests/support/OffscreenTarget.h"

using namespace engine;

namespace {

class PartialRedrawTest : public MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    startGame();
    kept_ = std::make_unique<OffscreenTarget>();
    whole_ = std::make_unique<OffscreenTarget>();
    partial_ = std::make_unique<Renderer>(kept_->renderer());
    fresh_ = std::make_unique<Renderer>(whole_->renderer());
    drawBoth();
  }
  void TearDown() override {
    partial_.reset();
    fresh_.reset();
    kept_.reset();
    whole_.reset();
    MainSceneTest::TearDown();
  }

  /// Draws the frame both ways and fails at the first one that differs; the pixels the
  /// partial drawing drew again.
  long long drawBoth() {
    long long drawn = 0;
    for (const SDL_Rect& r : partial_->drawChanges()) drawn += static_cast<long long>(r.w) * r.h;
    fresh_->draw();
    const SDL_Rect wrong = OffscreenTarget::differences(kept_->pixels(), whole_->pixels());
    EXPECT_EQ(wrong.w * wrong.h, 0) << "frame " << frame_ << ": stale pixels in " << OffscreenTarget::describe(wrong);
    ++frame_;
    return drawn;
  }

  /// Runs `count` frames of 1/60 s, each drawn both ways; the most pixels one of them drew again.
  long long run(int count) {
    long long most = 0;
    for (int i = 0; i < count && !HasFailure(); ++i) {
      frames(1);
      most = std::max(most, drawBoth());
    }
    return most;
  }

  static long long screen() { return static_cast<long long>(Screen::width()) * Screen::height(); }

  std::unique_ptr<OffscreenTarget> kept_, whole_;
  std::unique_ptr<Renderer> partial_, fresh_;
  int frame_ = 0;
};

TEST_F(PartialRedrawTest, ARoundDrawnInPlaceLooksAsIfDrawnWhole) {
  run(30);  // the menu at rest
  click("ButtonMode10");
  drawBoth();
  run(100);  // the question shown, the clock started
  ASSERT_TRUE(round().isTime) << "the clock runs";

  // The clock's hundredths change every frame, and only the clock is drawn again.
  std::string shown = text("TextTime");
  long long mostWhileTicking = 0;
  for (int i = 0; i < 30 && !HasFailure(); ++i) {
    frames(1);
    const std::string now = text("TextTime");
    EXPECT_NE(now, shown) << "the clock shows hundredths";
    shown = now;
    mostWhileTicking = std::max(mostWhileTicking, drawBoth());
  }
  EXPECT_LT(mostWhileTicking, screen() / 50) << "a ticking clock draws its own rectangle, not the screen";

  cut(wrongWires()[0]);
  drawBoth();
  run(30);
  cut(rightWire());  // the bomb goes off
  drawBoth();
  run(150);  // the explosion, then the next bomb
  key("escape");
  drawBoth();
  run(60);
}

}  // namespace
