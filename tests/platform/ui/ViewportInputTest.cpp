#include <gtest/gtest.h>

#include <string>

#include "platform/device/Screen.h"
#include "platform/engine/CanvasSpace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "tests/support/CanvasPlacement.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

/// A landscape screen whose main camera draws into the middle half of it: the canvas lies
/// in that viewport, with bars left and right.
class ViewportInputTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    Screen::setSize(1920, 1080);
    SceneManager::registerScene("Viewport", [this](Scene& scene) {
      GameObject& eye = scene.createRoot("Main Camera");
      eye.tag = "MainCamera";
      camera_ = &eye.AddComponent<Camera>();
      camera_->rect = {0.25f, 0, 0.5f, 1};
      camera_->backgroundColor = {0, 0, 1, 1};
      GameObject& canvas = scene.createRoot("Canvas");
      canvas.transform().stretch();
      canvas.AddComponent<Canvas>();
      button_ = &addButton(canvas, "Button", {200, 300, 400, 200});
      // Hangs out of the canvas into the left bar, where nothing is drawn.
      outside_ = &addButton(canvas, "Outside", {-300, 0, 290, 1000});
      button_->onClick.AddListener([this] { ++clicks_; });
      outside_->onClick.AddListener([this] { ++outsideClicks_; });
    });
    Engine::start("Viewport");
    Engine::frame(1.0 / 60);
  }

  static Button& addButton(GameObject& parent, const std::string& name, Rect where) {
    GameObject& object = placeAt(parent, name, where);
    object.AddComponent<Image>().color = {1, 0, 0, 1};
    return object.AddComponent<Button>();
  }

  void tap(Vector2 pixel) {
    Input::queuePointerDown(pixel);
    Input::queuePointerUp(pixel);
    Engine::frame(1.0 / 60);
  }

  Camera* camera_ = nullptr;
  Button* button_ = nullptr;
  Button* outside_ = nullptr;
  int clicks_ = 0;
  int outsideClicks_ = 0;
};

TEST_F(ViewportInputTest, TheCanvasFollowsTheMainCamerasViewport) {
  Rect pixels = CanvasSpace::viewportPixels();
  EXPECT_EQ(pixels, (Rect{480, 0, 960, 1080}));
  // 960 x 1080 pixels against the 1080 x 1920 reference: a scale of sqrt(8/9 * 9/16).
  EXPECT_NEAR(CanvasSpace::scaleFactor(), 0.70711f, 1e-4f);
  EXPECT_NEAR(CanvasSpace::size().x, 960 / 0.70711f, 0.1f);
  Vector2 corner = CanvasSpace::screenToCanvas({480, 1080});
  EXPECT_NEAR(corner.x, 0, 1e-3f);
  EXPECT_NEAR(corner.y, 0, 1e-3f);
  Vector2 back = CanvasSpace::canvasToScreen(CanvasSpace::screenToCanvas({700, 300}));
  EXPECT_NEAR(back.x, 700, 1e-3f);
  EXPECT_NEAR(back.y, 300, 1e-3f);

  camera_->setEnabled(false);
  EXPECT_EQ(CanvasSpace::viewportPixels(), (Rect{0, 0, 1920, 1080})) << "no main camera: the whole screen";
}

TEST_F(ViewportInputTest, AClickOnAButtonsDrawnCentreClicksIt) {
  auto file = dataDir() / "viewport.png";
  ASSERT_TRUE(Renderer::renderToPng(file));
  auto shot = ScreenPixels::load(file);
  ASSERT_TRUE(shot.has_value());
  // Where the red button was drawn, found in the picture itself.
  SDL_Rect drawn = shot->boundsWhere({0, 0, shot->width(), shot->height()},
                                     [](SDL_Color c) { return c.r > 200 && c.g < 50 && c.b < 50; });
  ASSERT_GT(drawn.w, 0) << "the button is not drawn";
  EXPECT_GT(drawn.x, 480) << "drawn inside the viewport";
  Vector2 centre{drawn.x + drawn.w / 2.0f, drawn.y + drawn.h / 2.0f};
  tap(centre);
  EXPECT_EQ(clicks_, 1);
  // The same spot measured over the whole screen would lie far beside it.
  tap({centre.x - 480, centre.y});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ViewportInputTest, PressesInTheBarsReachNothing) {
  // The part hanging out of the canvas maps into the left bar, where it is not drawn.
  Vector2 inBar = CanvasSpace::canvasToScreen({-150, 500});
  ASSERT_LT(inBar.x, 480);
  ASSERT_GT(inBar.x, 0);
  tap(inBar);
  EXPECT_EQ(outsideClicks_, 0) << "a press in the bar at x " << inBar.x;
  tap(CanvasSpace::canvasToScreen({400, 400}));
  EXPECT_EQ(clicks_, 1) << "inside the canvas presses still land";
}

}  // namespace
