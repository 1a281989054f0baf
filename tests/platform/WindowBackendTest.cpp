/*
 * Drives the real SDL window on a private X server and checks its size, pixels, input, timing and
 * sound. The fixture starts the display, open() creates the backend, and startScene() loads a
 * small scene for the tests that need one. Input is made of synthetic SDL events pushed onto SDL's
 * queue, which pollEvents() passes on to the engine. open() has to come before frame(), which uses
 * the backend unchecked, and the backend has to go before the display stops.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/AudioDevice.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/ScrollRect.h"
#include "platform/Text.h"
#include "platform/WindowBackend.h"
#include "tests/platform/ScreenPixels.h"
#include "tests/platform/VirtualDisplay.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

// With both anchors and the pivot at zero, sizeDelta is the plain size and the anchored position
// is the object's lower left corner measured from the parent's. The rectangle is therefore
// relative to the parent, with y growing upwards.
GameObject& placeAt(GameObject& parent, const std::string& name, Rect r) {
  GameObject& object = parent.addChild(name);
  Transform& t = object.transform();
  t.anchorMin = {0, 0};
  t.anchorMax = {0, 0};
  t.pivot = {0, 0};
  t.sizeDelta = {r.width, r.height};
  t.setAnchoredPosition({r.x, r.y});
  return object;
}

// The three rectangles must not overlap. The label ends at y 1200 and the picture starts at 1400,
// and the screenshot test relies on that gap being empty.
const Rect kImageRect{100, 1400, 400, 300};
const Rect kLabelRect{100, 1000, 880, 200};
const Rect kButtonRect{300, 300, 480, 300};

/// Tests of the real window, on a private X server.
class WindowBackendTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    std::string why;
    // A skip in SetUp keeps the test body from running, but TearDown still runs, with backend_
    // null.
    if (!display_.start(why)) GTEST_SKIP() << why;
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed
    // The settings are copied, changed and put back, so the other values stay as the base fixture
    // left them.
    Application::Config config = Application::config();
    config.headless = false;
    config.mute = true;
    Application::configure(config);
  }
  void TearDown() override {
    // The window is a client of the X server and has to be closed while that server still runs.
    backend_.reset();
    KraspTest::TearDown();
    display_.stop();
  }

  /// Opens the window on the private X server. SDL is held to its X11 driver, so that a
  /// server that is slow to answer (many tests start at once) is retried instead of SDL
  /// quietly falling back to its offscreen driver.
  WindowBackend& open() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string failure;
    // Six attempts at most, with a pause of 200 ms after each failure. The server is replaced
    // after the second, fourth and sixth failure. If a backend already exists the loop does not
    // run and the same window is returned, so a test that wants a new one must reset backend_
    // first.
    for (int attempt = 0; attempt < 6 && !backend_; ++attempt) {
      try {
        backend_ = std::make_unique<WindowBackend>();
      } catch (const std::exception& e) {
        failure = e.what();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (attempt % 2 == 1) {
          // A server that stays unreachable is replaced by a fresh one.
          display_.stop();
          std::string why;
          // A failed restart does not end the loop. Its reason is added to the text, which is
          // thrown if no attempt succeeds.
          if (!display_.start(why)) failure += "; " + why;
        }
      }
    }
    if (!backend_) throw std::runtime_error("the window did not open on the X server: " + failure);
    return *backend_;
  }

  /// A scene with an image, a label and a button counting its clicks.
  void startScene() {
    // This builder sets button_, so the tests read that pointer after startScene() and a frame.
    SceneManager::registerScene("Window", [this](Scene& scene) {
      GameObject& eye = scene.createRoot("Main Camera");
      eye.tag = "MainCamera";
      // The white background is what lets the screenshot test count dark pixels as glyphs.
      eye.AddComponent<Camera>().backgroundColor = {1, 1, 1, 1};
      GameObject& canvas = scene.createRoot("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.transform().stretch();
      placeAt(canvas, "Picture", kImageRect).AddComponent<Image>().color = {1, 0, 0, 1};
      placeAt(canvas, "Label", kLabelRect).AddComponent<Text>().text = "Cut the red wire";
      GameObject& button = placeAt(canvas, "Button", kButtonRect);
      button.AddComponent<Image>().color = {0, 0, 1, 1};
      button_ = &button.AddComponent<Button>();
      button_->onClick.AddListener([this] { ++clicks_; });
    });
    Engine::start("Window");
  }

  /// Delivers the window's pending events and runs a frame with them.
  void frame() {
    // Events are polled first so that this frame already sees them. nextFrame() supplies the
    // seconds that the engine advances by, and present() comes last, when the frame's work is
    // done.
    backend_->pollEvents();
    Engine::frame(backend_->nextFrame());
    backend_->present();
  }

  // The position is in window pixels. The return type is void because ASSERT_EQ needs it, and a
  // failed assertion leaves this helper but not the calling test.
  static void pushMouseButton(Uint32 type, SDL_Point at) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = at.x;
    event.button.y = at.y;
    event.button.windowID = 0;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // Sends a key going down and no release. With repeat set, the event looks like the automatic
  // repeat of a held key.
  static void pushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // Declared before backend_, so that it is destroyed after it should TearDown not have reset the
  // window.
  VirtualDisplay display_;
  std::unique_ptr<WindowBackend> backend_;
  // Borrowed from the scene, and null until the scene's builder has run.
  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(WindowBackendTest, OpensAResizablePortraitWindowOnTheXServer) {
  WindowBackend& backend = open();
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11") << "the window must be real, not SDL's offscreen driver";
  ASSERT_NE(backend.window(), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(backend.window()), "Krasp");
  EXPECT_TRUE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_RESIZABLE);
  // 540 by 960 is taller than wide and so portrait. The later 720 by 640 is wider than tall and
  // must switch the orientation.
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);

  SDL_SetWindowSize(backend.window(), 720, 640);
  // The new size arrives as an event from the X server some time after the call, so the test polls
  // for up to about two seconds, 100 times 20 ms.
  for (int tries = 0; tries < 100 && Screen::width() != 720; ++tries) {
    backend.pollEvents();
    SDL_Delay(20);
  }
  EXPECT_EQ(Screen::width(), 720) << "a resized window resizes the screen";
  EXPECT_EQ(Screen::height(), 640);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(WindowBackendTest, ScreenshotReadsTheSceneBackFromTheWindow) {
  WindowBackend& backend = open();
  startScene();
  // One whole frame has to run first, or there would be no scene in the window to read back.
  frame();
  auto file = dataDir() / "window.png";
  ASSERT_TRUE(backend.screenshot(file));
  auto shot = ScreenPixels::load(file);
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->width(), 540);
  EXPECT_EQ(shot->height(), 960);
  SDL_Point image = ScreenPixels::centreOf(kImageRect);
  SDL_Color red = shot->at(image.x, image.y);
  // The colour limits leave a little room for rounding instead of asking for exactly 255 and 0.
  EXPECT_GE(red.r, 250);
  EXPECT_LE(red.g, 5);
  EXPECT_LE(red.b, 5);
  SDL_Point button = ScreenPixels::centreOf(kButtonRect);
  EXPECT_GE(shot->at(button.x, button.y).b, 250);
  EXPECT_GT(shot->countDark(ScreenPixels::pixelsOf(kLabelRect)), 200) << "the label's glyphs";
  // This strip covers y 1250 to 1350, inside the gap from 1200 to 1400, so a single dark pixel
  // means that something was drawn out of place.
  EXPECT_EQ(shot->countDark(ScreenPixels::pixelsOf({100, 1250, 880, 100})), 0) << "white between label and picture";
}

TEST_F(WindowBackendTest, PointerPressAndReleaseOnTheButtonClickIt) {
  open();
  startScene();
  frame();
  SDL_Point on = ScreenPixels::centreOf(button_->transform().worldRect());
  // The picture has no Button component and lies clear of the button, so its centre serves as a
  // point beside it.
  SDL_Point beside = ScreenPixels::centreOf(kImageRect);
  struct Case {
    const char* name;
    SDL_Point press, release;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"press and release on the button", on, on, 1},
      {"press and release beside it", beside, beside, 0},
      {"press on it, release beside it", on, beside, 0},
      {"press beside it, release on it", beside, on, 0},
  };
  for (const Case& c : cases) {
    // The counter is reset for each case, so a stray click cannot hide in a running total.
    clicks_ = 0;
    // Press and release go into separate frames, so the engine has to remember where the press
    // began. A click needs both ends on the button.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, c.press);
    frame();
    pushMouseButton(SDL_MOUSEBUTTONUP, c.release);
    frame();
    EXPECT_EQ(clicks_, c.clicks) << c.name;
  }
}

TEST_F(WindowBackendTest, FingerTapOnTheButtonClicksIt) {
  open();
  startScene();
  frame();
  SDL_Point on = ScreenPixels::centreOf(button_->transform().worldRect());
  // SDL gives finger positions as fractions of the window, so pixels are divided by the screen
  // size: x 270 in a window 540 wide becomes 0.5.
  auto finger = [&](Uint32 type, SDL_FingerID id, SDL_Point at) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = static_cast<float>(at.x) / static_cast<float>(Screen::width());
    event.tfinger.y = static_cast<float>(at.y) / static_cast<float>(Screen::height());
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  };
  finger(SDL_FINGERDOWN, 7, on);
  finger(SDL_FINGERDOWN, 8, {5, 5});  // a second finger is ignored
  frame();
  // The second finger lifts first. That must neither end the press held by finger 7 nor count as a
  // click, so the total stays at one.
  finger(SDL_FINGERUP, 8, {5, 5});
  finger(SDL_FINGERUP, 7, on);
  frame();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(WindowBackendTest, KeysBecomeTheGameKeyNames) {
  open();
  struct Case {
    SDL_Keycode key;
    const char* name;
  };
  // Several keys share a name: the Android back key acts as escape, and the keypad's keys act like
  // the ordinary digit and return keys.
  const std::vector<Case> cases = {
      {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"},  {SDLK_1, "1"}, {SDLK_9, "9"},
      {SDLK_0, "0"},           {SDLK_KP_4, "4"},          {SDLK_a, "a"}, {SDLK_z, "z"},
      {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "return"},
  };
  for (const Case& c : cases) {
    pushKey(c.key);
    // No engine frame runs here, so the test takes the steps itself: poll the event, dispatch it,
    // check the key, then end the frame so that the press does not carry over into the next case.
    backend_->pollEvents();
    Input::dispatchQueuedEvents();
    EXPECT_TRUE(Input::GetKeyDown(c.name)) << c.name;
    if (std::string(c.name) == "escape") {
      EXPECT_TRUE(Input::backKeyDown());
    }
    Input::endFrame();
  }
  pushKey(SDLK_b, true);
  backend_->pollEvents();
  Input::dispatchQueuedEvents();
  EXPECT_FALSE(Input::GetKeyDown("b")) << "a held key's repeats are not new presses";
}

TEST_F(WindowBackendTest, WheelScrollsTheListUnderThePointer) {
  open();
  GameObject* content = nullptr;
  // The view is 800 high and the content 2000, which leaves 1200 to scroll. Content placed at
  // -1200 has its top at -1200 + 2000 = 800, the height of the view.
  const Rect view{100, 400, 800, 800};
  SceneManager::registerScene("List", [&](Scene& scene) {
    GameObject& canvas = scene.createRoot("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.transform().stretch();
    GameObject& scroll = placeAt(canvas, "Scroll", view);
    // Content 2000 tall with its top at the view's top.
    content = &placeAt(scroll, "Content", {0, -1200, 800, 2000});
    scroll.AddComponent<ScrollRect>().content = content;
  });
  Engine::start("List");
  frame();
  float top = content->transform().worldRect().y;
  SDL_Point over = ScreenPixels::centreOf(view);
  auto wheel = [&](float notches, SDL_Point at) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // SDL carries the notches both as a whole number and as a float, and the event fills both so
    // that they agree.
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.preciseY = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // The event carries its own pointer position, so no mouse movement has to be sent before it.
    event.wheel.mouseX = at.x;
    event.wheel.mouseY = at.y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    frame();
  };
  // A notch of -1 raises the content by kScrollPerNotch, which brings lower rows into view. The
  // opposite notch must return it exactly to the start, and that start is then the baseline for
  // the turn outside the list.
  wheel(-1, over);
  EXPECT_FLOAT_EQ(content->transform().worldRect().y, top + WindowBackend::kScrollPerNotch)
      << "turning the wheel towards the user moves down the list";
  wheel(1, over);
  EXPECT_FLOAT_EQ(content->transform().worldRect().y, top);
  wheel(-1, {5, 5});
  EXPECT_FLOAT_EQ(content->transform().worldRect().y, top) << "the wheel outside the list scrolls nothing";
}

TEST_F(WindowBackendTest, ClosingTheWindowAsksTheGameToQuit) {
  open();
  EXPECT_FALSE(Application::isQuitRequested());
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  // Polling alone must set the request; no engine frame is run.
  backend_->pollEvents();
  EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(WindowBackendTest, FramesLastTheirRealDurationWithinSaneBounds) {
  WindowBackend& backend = open();
  double first = backend.nextFrame();
  EXPECT_NEAR(first, 1.0 / 60, 1e-9) << "the first frame has no measure yet";
  // 400 ms is well above the limit of 0.25 seconds, so the result is exactly the limit and does
  // not depend on how long the delay really took.
  SDL_Delay(400);
  EXPECT_DOUBLE_EQ(backend.nextFrame(), 0.25) << "a stalled frame counts as a quarter second";

  // The clock starts right after a nextFrame() call, so the ten measured frames and the wall time
  // cover the same span.
  auto started = std::chrono::steady_clock::now();
  double measured = 0;
  for (int i = 0; i < 10; ++i) {
    backend.present();
    double seconds = backend.nextFrame();
    EXPECT_GT(seconds, 0.0);
    EXPECT_LE(seconds, 0.25);
    measured += seconds;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The allowance is 10 ms plus 5 percent: for a wall time of 0.167 s that is about 0.018 s.
  EXPECT_NEAR(measured, wall, 0.01 + wall * 0.05) << "the frames add up to the time that passed";
  if (!backend.hasVsync()) {
    // Ten frames at 60 per second take 0.1667 s, so at least about 0.155 s must have been
    // measured.
    EXPECT_GE(measured, 10 * (1.0 / 60) - 0.012) << "without vsync frames are capped at 60/s";
  }
}

TEST_F(WindowBackendTest, SoundIsOpenedUnlessMuted) {
  struct Case {
    bool mute;
    bool heard;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    Application::Config config = Application::config();
    config.mute = c.mute;
    // The setting is in place before open(), because the sound is opened together with the window.
    Application::configure(config);
    open();
    EXPECT_EQ(AudioDevice::isOpen(), c.heard) << (c.mute ? "muted" : "not muted");
    Audio::play("no_such_sound");  // recorded, and silent either way
    // Besides closing the sound, the reset makes the next round's open() build a new backend under
    // the other setting.
    backend_.reset();
    EXPECT_FALSE(AudioDevice::isOpen()) << "closing the window closes the sound";
  }
}

}  // namespace
