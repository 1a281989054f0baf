/*
 * Checks how AspectUtility fits the main camera's viewport to a wanted aspect ratio and when it
 * adds or removes the camera that paints the bars. start() sets the screen size, runs a scene with
 * the utility on the main camera and steps one frame. The tests then compare viewports, change the
 * screen size, and either call SetCamera() themselves or let a frame notice the change. The later
 * tests cover the pixel read-outs and the error logged without a camera.
 */
#include "toolkit/AspectUtility.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/base/Debug.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Input.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

const Color kBars{0.2f, 0.1f, 0.3f, 1};

class AspectUtilityTest : public KraspTest {
 protected:
  /// Starts a scene whose main camera carries an AspectUtility wanting `ratio`.
  void start(int width, int height, float ratio) {
    Screen::setSize(width, height);
    SceneManager::registerScene("Aspect", [ratio](Scene& scene) {
      GameObject& eye = scene.createRoot("Main Camera");
      eye.tag = "MainCamera";
      eye.AddComponent<Camera>();
      AspectUtility& aspect = eye.AddComponent<AspectUtility>();
      aspect.wantedAspectRatio = ratio;
      aspect.colorFons = kBars;
    });
    Engine::start("Aspect");
    Engine::frame(1.0 / 60);
  }
  static Camera& camera() { return *Camera::main(); }
  // Null when no bar camera exists, which the tests use as the sign that the whole screen is in
  // use.
  static GameObject* bars() { return GameObject::Find("BackgroundCam"); }
};

// The tolerance fits expected values written to four decimals: 0.0556 stands for 0.05556, which is
// 4.4e-5 away.
void expectViewport(Rect actual, Rect expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 5e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 5e-5f) << what;
  EXPECT_NEAR(actual.width, expected.width, 5e-5f) << what;
  EXPECT_NEAR(actual.height, expected.height, 5e-5f) << what;
}

TEST_F(AspectUtilityTest, TheWantedRatioKeepsTheWholeScreenWithoutBars) {
  start(1080, 1920, 0.5625f);
  EXPECT_EQ(camera().rect, (Rect{0, 0, 1, 1}));
  EXPECT_EQ(bars(), nullptr);
}

TEST_F(AspectUtilityTest, AWiderScreenGetsBarsLeftAndRightOnABarCamera) {
  start(1440, 2560, 0.5f);
  // The screen is 0.5625 wide for its height, so the viewport keeps 0.5 / 0.5625 = 0.8889 of the
  // width and the remaining 0.1111 is split between the two sides.
  expectViewport(camera().rect, {0.0556f, 0, 0.8889f, 1}, "1440 x 2560 at 0.5");
  ASSERT_NE(bars(), nullptr);
  Camera* barCamera = bars()->GetComponent<Camera>();
  ASSERT_NE(barCamera, nullptr);
  EXPECT_EQ(barCamera->depth, static_cast<float>(std::numeric_limits<int>::min()));
  EXPECT_EQ(barCamera->cullingMask, 0) << "the bar camera draws no layer";
  EXPECT_EQ(barCamera->backgroundColor, kBars);
  EXPECT_EQ(barCamera->rect, (Rect{0, 0, 1, 1})) << "it clears the whole screen";
  EXPECT_EQ(Camera::allCameras().front(), barCamera) << "drawn before all others";
}

TEST_F(AspectUtilityTest, ANarrowerScreenGetsBarsAboveAndBelow) {
  start(1080, 2400, 0.5625f);  // 0.45: inset 0.2
  expectViewport(camera().rect, {0, 0.1f, 1, 0.8f}, "1080 x 2400 at 0.5625");
  EXPECT_NE(bars(), nullptr);
}

TEST_F(AspectUtilityTest, RatiosAreComparedToTwoDecimalsButInsetExactly) {
  // Both ratios must be cut to two decimals, not rounded: rounding would make 0.56614 into 0.57,
  // unequal to 0.56, and bars would appear.
  start(1087, 1920, 0.5625f);  // 0.56614: 0.56 like 0.5625
  EXPECT_EQ(camera().rect, (Rect{0, 0, 1, 1}));
  Screen::setSize(1100, 1920);  // 0.57291: unequal, inset from the exact values
  AspectUtility::SetCamera();
  // The exact ratios give an inset of 0.01818; the cut ones would give 1 - 0.56 / 0.57 = 0.01754,
  // far enough off for expectViewport to tell them apart.
  const float inset = 1 - 0.5625f / (1100.0f / 1920.0f);
  expectViewport(camera().rect, {inset / 2, 0, 1 - inset, 1}, "1100 x 1920");
}

TEST_F(AspectUtilityTest, EqualRatiosLaterRemoveTheBarCamera) {
  start(1920, 1080, 0.5625f);
  ASSERT_NE(bars(), nullptr);
  AspectUtility::SetCamera();
  Engine::frame(1.0 / 60);
  // The two roots are the main camera and the bar camera; a second SetCamera() has to reuse or
  // replace the first bar camera, not add to it.
  EXPECT_EQ(SceneManager::activeScene()->rootCount(), 2u) << "one bar camera, however often it is shaped";
  Screen::setSize(1080, 1920);
  AspectUtility::SetCamera();
  Engine::frame(1.0 / 60);
  EXPECT_EQ(bars(), nullptr);
  EXPECT_EQ(camera().rect, (Rect{0, 0, 1, 1}));
}

TEST_F(AspectUtilityTest, AResizedScreenIsShapedAgain) {
  start(1080, 1920, 0.5625f);
  Screen::setSize(1920, 1080);
  // SetCamera() is not called here: the frame alone has to pick up the new size.
  Engine::frame(1.0 / 60);
  const float inset = 1 - 0.5625f / (1920.0f / 1080.0f);
  expectViewport(camera().rect, {inset / 2, 0, 1 - inset, 1}, "turned to landscape");
  EXPECT_NE(bars(), nullptr);
}

TEST_F(AspectUtilityTest, ReadOutsGiveTheViewportInWholePixels) {
  start(1920, 1080, 0.5625f);  // viewport x 0.341797, width 0.316406
  // The fractions are dropped: 0.316406 * 1920 = 607.5 gives 607, and 0.341797 * 1920 = 656.25
  // gives 656.
  EXPECT_EQ(AspectUtility::screenWidth(), 607);
  EXPECT_EQ(AspectUtility::screenHeight(), 1080);
  EXPECT_EQ(AspectUtility::xOffset(), 656);
  EXPECT_EQ(AspectUtility::yOffset(), 0);
  EXPECT_EQ(AspectUtility::screenRect(), (Rect{656, 0, 607, 1080}));
  Input::queuePointerMove({700, 1000});
  Engine::frame(1.0 / 60);
  // x counts from the viewport's left edge, 700 - 656 = 44. y is turned over to count from the
  // bottom, 1080 - 1000 = 80, whereas guiMousePosition() below keeps the 1000 as queued.
  EXPECT_EQ(AspectUtility::mousePosition(), (Vector3{44, 80, 0}));
  Input::queuePointerMove({100, 1000});
  Engine::frame(1.0 / 60);
  Vector2 clamped = AspectUtility::guiMousePosition();
  // 100 lies left of the viewport, so x moves to its edge at 656.25, here with the fraction that
  // xOffset() drops.
  EXPECT_NEAR(clamped.x, 1920 * camera().rect.x, 1e-3f) << "clamped into the viewport";
  EXPECT_EQ(clamped.y, 1000);
}

TEST_F(AspectUtilityTest, WithoutACameraItSaysSo) {
  // This scene bypasses start(), which would add a camera. The error has to be logged while the
  // scene starts, as no frame is run.
  SceneManager::registerScene("NoCamera", [](Scene& scene) { scene.createRoot("Aspect").AddComponent<AspectUtility>(); });
  Engine::start("NoCamera");
  ASSERT_FALSE(Debug::entries().empty());
  EXPECT_EQ(Debug::entries().back().text, "No camera available");
  EXPECT_EQ(Debug::entries().back().severity, LogSeverity::Error);
}

}  // namespace
