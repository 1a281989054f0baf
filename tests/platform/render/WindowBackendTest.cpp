/*
 * Runs the window backend against a real X server: SDL events go in, the engine runs frames, and
 * what the window holds is read back as pixels. The fixture starts a private display, opens the
 * window with retries and builds a small scene; its frame() joins polling, the engine's frame and
 * the present in the order the backend needs. Many tests compare two pictures, a fresh drawing
 * made through a screenshot and the pixels the last present left in the window, to show that
 * skipped or partial drawing leaves nothing stale. Others cover input, resizing, pausing, sound
 * and the remembered choice of renderer.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/media/Audio.h"
#include "platform/media/AudioDevice.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/RendererChoice.h"
#include "platform/render/WindowBackend.h"
#include "platform/shell/GameLoop.h"
#include "platform/engine/Time.h"
#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VertexHelper.h"
#include "tests/support/CanvasPlacement.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/VirtualDisplay.h"
#include "toolkit/AspectUtility.h"

using namespace engine;

namespace {

// Rectangles are in canvas units with y upwards, on a canvas 1080 by 1920 units in the default
// window of 540 by 960 pixels. They must not overlap, since the tests look into one of them to
// judge one element.
const Rect kImageRect{100, 1400, 400, 300};
const Rect kLabelRect{100, 1000, 880, 200};
const Rect kButtonRect{300, 300, 480, 300};
/// Between the label and the picture: only the camera's background shows there.
const Rect kEmptyRect{100, 1250, 880, 100};
// These are the beginnings of log lines, matched as prefixes by logged(), so a change to the start
// of a logged message has to be made here too.
const char* const kGlOnCpu = "The GL driver draws on the CPU";
const char* const kNoAccelerated = "No accelerated renderer";
const char* const kNoDevice = "No graphics device";
const char* const kDecidedBefore = "Drawing with the ";
// Too long for one line of the label, so that wrapping and best fit have something to do.
const char* const kLongText = "Cut the red wire before the timer runs out, then the blue one, and never the yellow one";

/// Sets its label's text and its image's colour every frame, always to the same values, as
/// game code that refreshes what it shows does.
class SameEveryFrame : public Component {
 public:
  SameEveryFrame(Text& label, Image& image) : label_(label), image_(image) {}
  void Update() override {
    // The assignments happen on each update although the values stay equal, so a backend that took
    // a mere write for a change would draw each frame.
    label_.text = "Cut the red wire";
    image_.color = {1, 0, 0, 1};
    ++updates;
  }
  // Shows that the component really ran, since a scene that stood still would also cause no
  // drawing.
  int updates = 0;

 private:
  Text& label_;
  Image& image_;
};

/// Colours the upper vertices of its element's mesh.
class TopColour : public BaseMeshEffect {
 public:
  Color32 top{0, 0, 255, 255};
  void ModifyMesh(VertexHelper& vh) override {
    for (int i = 0; i < vh.currentVertCount(); ++i) {
      UIVertex v;
      // The vertex is copied out, changed and written back; altering the copy alone would leave
      // the mesh as it was.
      vh.PopulateUIVertex(v, i);
      if (v.uv0.y > 0.5f) v.color = top;
      vh.SetUIVertex(v, i);
    }
  }
};

// Uses the steady clock, so a change of the system time during a test cannot stretch or shrink a
// measured span.
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Vector2 toVector(SDL_Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

/// Tests of the real window, on a private X server.
class WindowBackendTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    std::string why;
    // Skipping in SetUp also keeps the test body from running, so a machine that cannot start the
    // display reports a skip and not a failure.
    if (!display_.start(why)) GTEST_SKIP() << why;
    // The variable may hold a driver without a window from the surroundings of the test run; it
    // must not decide for these tests.
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed
    Application::Config config = Application::config();
    config.headless = false;
    config.mute = true;
    Application::configure(config);
  }
  void TearDown() override {
    // The window has to close while its X server is still running, so the backend goes first and
    // the display last.
    backend_.reset();
    KraspTest::TearDown();
    display_.stop();
  }

  /// Opens the window on the private X server. SDL is held to its X11 driver, so that a
  /// server that is slow to answer (many tests start at once) is retried instead of SDL
  /// quietly falling back to its offscreen driver.
  WindowBackend& open(std::optional<RendererChoice::Kind> renderer = std::nullopt) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string failure;
    // Makes up to six attempts with a pause of 200 ms after each failure. When a window is already
    // open the loop does not run and that window is returned whatever renderer is asked for, so
    // callers reset backend_ before opening another kind.
    for (int attempt = 0; attempt < 6 && !backend_; ++attempt) {
      try {
        backend_ = std::make_unique<WindowBackend>(WindowBackend::kDefaultWidth, WindowBackend::kDefaultHeight, false,
                                                   renderer);
      } catch (const std::exception& e) {
        failure = e.what();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Attempts count from 0, so the server is replaced after the second, fourth and sixth
        // failure; in between the same server gets another chance.
        if (attempt % 2 == 1) {
          // A server that stays unreachable is replaced by a fresh one.
          display_.stop();
          std::string why;
          if (!display_.start(why)) failure += "; " + why;
        }
      }
    }
    // An exception and not an assertion, because this method returns a reference and has none to
    // give. gtest reports it as a failure of the test.
    if (!backend_) throw std::runtime_error("the window did not open on the X server: " + failure);
    return *backend_;
  }

  /// Opens the window and checks that it is a real X11 one.
  void openOnX11(std::optional<RendererChoice::Kind> renderer = std::nullopt) {
    open(renderer);
    // A fatal failure leaves just this method. Callers wrap the call in ASSERT_NO_FATAL_FAILURE so
    // that the test itself stops too.
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11") << "the window must be real, not SDL's offscreen driver";
  }

  /// The name of the SDL renderer the window draws with.
  std::string rendererName() const {
    SDL_RendererInfo info;
    // Returns an empty name when no window is open or SDL gives no information, so a comparison
    // with an expected name fails and nothing is dereferenced.
    if (!backend_ || SDL_GetRendererInfo(SDL_GetRenderer(backend_->window()), &info) != 0) return "";
    return info.name;
  }

  /// How many log lines since the last `Debug::clear()` start with `start`.
  static int logged(const std::string& start) {
    int count = 0;
    // rfind with position 0 looks at the start of the text alone, which makes it a prefix test.
    for (const Debug::Entry& entry : Debug::entries()) count += entry.text.rfind(start, 0) == 0 ? 1 : 0;
    return count;
  }

  /// The remembered decision's two lines: the kind and the conditions.
  static std::pair<std::string, std::string> rememberedLines() {
    // If the file does not exist both reads fail and the pair holds two empty strings.
    std::ifstream in(RendererChoice::file());
    std::string kind, conditions;
    std::getline(in, kind);
    std::getline(in, conditions);
    return {kind, conditions};
  }

  /// A scene with an image, a label and a button counting its clicks.
  void startScene() {
    // The builder runs again each time the scene is loaded and sets the fixture's pointers anew. A
    // pointer copied out of them before a reload must not be used after it.
    SceneManager::registerScene("Window", [this](Scene& scene) {
      GameObject& eye = scene.createRoot("Main Camera");
      eye.tag = "MainCamera";
      camera_ = &eye.AddComponent<Camera>();
      camera_->backgroundColor = {1, 1, 1, 1};
      GameObject& canvas = scene.createRoot("Canvas");
      canvas_ = &canvas;
      canvas.AddComponent<Canvas>();
      canvas.transform().stretch();
      picture_ = &placeAt(canvas, "Picture", kImageRect).AddComponent<Image>();
      picture_->color = {1, 0, 0, 1};
      label_ = &placeAt(canvas, "Label", kLabelRect).AddComponent<Text>();
      label_->text = "Cut the red wire";
      GameObject& button = placeAt(canvas, "Button", kButtonRect);
      button.AddComponent<Image>().color = {0, 0, 1, 1};
      button_ = &button.AddComponent<Button>();
      button_->onClick.AddListener([this] { ++clicks_; });
    });
    Engine::start("Window");
  }

  /// Delivers the window's pending events and runs a frame with them.
  void frame() {
    // Events are polled first so that this frame sees them, and the present comes last so that it
    // shows what the frame changed. nextFrame() gives the length of the frame that the engine is
    // advanced by.
    backend_->pollEvents();
    Engine::frame(backend_->nextFrame());
    backend_->present();
  }

  static void pushMouseButton(Uint32 type, SDL_Point at) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = at.x;
    event.button.y = at.y;
    event.button.windowID = 0;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on an error, so the test is for exactly 1.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // Sends a key going down and no matching release; a repeat is what SDL reports while a key stays
  // held.
  static void pushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  /// Runs a frame and tells whether its present drew.
  bool frameDraws() {
    // Compares the counter before and after, because present() is called in each frame whether or
    // not it draws.
    const std::uint64_t before = backend_->drawnFrames();
    frame();
    return backend_->drawnFrames() > before;
  }

  /// Runs frames until one of them finds nothing to draw; false when none does in two
  /// seconds' worth of frames.
  bool settle() {
    // A draw along the way is not a failure; a single frame that skips is enough. At 60 frames a
    // second 120 frames are two seconds.
    for (int i = 0; i < 120; ++i) {
      if (!frameDraws()) return true;
    }
    return false;
  }

  /// A fresh picture of the current state, through the backend's screenshot.
  std::optional<ScreenPixels> fresh() {
    // The same file is written over by each call. Pictures returned earlier stay usable for
    // comparison because they were loaded before that.
    auto file = dataDir() / "fresh.png";
    if (!backend_->screenshot(file)) return std::nullopt;
    return ScreenPixels::load(file);
  }

  /// What the window holds now, read back without drawing. SDL's software renderer draws
  /// straight into the window's pixels, so this is the last picture the presents drew
  /// (screenshots draw aside); with other renderers it would mean nothing.
  std::optional<ScreenPixels> shown() {
    SDL_Renderer* renderer = SDL_GetRenderer(backend_->window());
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "software") {
      // Records the failure without leaving by an assertion, which a method with a return value
      // cannot do, and hands back nothing so the caller's own check stops the test.
      ADD_FAILURE() << "the window's pixels can be read back only from the software renderer";
      return std::nullopt;
    }
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return std::nullopt;
    // The surface and the read below name the same pixel format and the surface's own pitch, so
    // the rows land where ScreenPixels expects them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!surface ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
      return std::nullopt;
    }
    return ScreenPixels::fromSurface(surface.get());
  }

  // Worked out at each call, since tests resize the window.
  static SDL_Rect wholeScreen() { return {0, 0, Screen::width(), Screen::height()}; }

  /// One change to the scene the renderer shows: `setup` prepares the scene (not checked),
  /// `change` is made between two frames, `area` (canvas units) is where it shows.
  struct Change {
    const char* name;
    // May be nullptr, which makes an empty function, for changes that start from the plain scene.
    std::function<void()> setup;
    std::function<void()> change;
    Rect area;
  };

  /// For each change, on a freshly loaded scene at rest: the frame right after the change
  /// draws, the window then shows what a fresh drawing shows, the change is visible there,
  /// and the frame after that finds nothing new to draw.
  void checkChangesAreDrawn(const std::vector<Change>& changes) {
    ASSERT_NO_FATAL_FAILURE(openOnX11());
    startScene();
    frame();
    for (const Change& c : changes) {
      SCOPED_TRACE(c.name);
      // Each change starts from the same state: the input reset forgets where the pointer was and
      // whether it was pressed, and the reload undoes what the change before did to the objects.
      Input::reset();
      SceneManager::LoadScene("Window");
      // One frame goes by before setup, so that the reloaded scene stands and the fixture's
      // pointers lead to its new objects.
      frame();
      if (c.setup) c.setup();
      ASSERT_TRUE(settle()) << "the scene does not come to rest";
      // The order matters: this picture and the counter are taken at rest, then comes the change,
      // and a single frame follows. Drawing one frame late would therefore fail the counter check.
      auto before = fresh();
      ASSERT_TRUE(before.has_value());
      const std::uint64_t drawn = backend_->drawnFrames();
      c.change();
      frame();
      EXPECT_GT(backend_->drawnFrames(), drawn) << "the change is drawn on the next frame";
      // Two questions are asked of three pictures. Before against after, within the area, shows
      // that the change is visible at all; the window against after, over the whole screen, shows
      // that the present left nothing old behind.
      auto now = shown();
      auto after = fresh();
      ASSERT_TRUE(now.has_value());
      ASSERT_TRUE(after.has_value());
      EXPECT_FALSE(before->sameIn(*after, ScreenPixels::pixelsOf(c.area))) << "the change shows in the picture";
      EXPECT_TRUE(now->sameIn(*after, wholeScreen())) << "the window shows the changed scene";
      // An idle scene is still redrawn about once a second, so this holds because the checks since
      // the last draw take less time than that.
      EXPECT_FALSE(frameDraws()) << "once shown, the unchanged picture is not drawn again";
    }
  }

  // Declared before backend_, so that members destroyed in reverse order also close the window
  // before the display goes away.
  VirtualDisplay display_;
  std::unique_ptr<WindowBackend> backend_;
  // These point into the current scene and own nothing. They are null until startScene() has run,
  // and a reload replaces them.
  Camera* camera_ = nullptr;
  GameObject* canvas_ = nullptr;
  Image* picture_ = nullptr;
  Text* label_ = nullptr;
  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(WindowBackendTest, OpensAResizablePortraitWindowOnTheXServer) {
  WindowBackend& backend = open();
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11") << "the window must be real, not SDL's offscreen driver";
  ASSERT_NE(backend.window(), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(backend.window()), "Krasp");
  EXPECT_TRUE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);

  SDL_SetWindowSize(backend.window(), 720, 640);
  // A resize goes to the X server and comes back as an event, so the size is polled for. 100 tries
  // of 20 ms give it about two seconds.
  for (int tries = 0; tries < 100 && Screen::width() != 720; ++tries) {
    backend.pollEvents();
    SDL_Delay(20);
  }
  EXPECT_EQ(Screen::width(), 720) << "a resized window resizes the screen";
  EXPECT_EQ(Screen::height(), 640);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
}

TEST(WindowFitTest, AWindowLargerThanTheDisplayIsFittedKeepingItsAspect) {
  using Size = WindowBackend::Size;
  struct Case {
    Size wanted, area, fitted;
  };
  // A window that fits is left as it is and never enlarged. A larger one is scaled by the smaller
  // of the two ratios and cut to whole pixels: 1080 by 1920 in 1280 by 1024 takes 1024 / 1920,
  // which gives 576 by 1024, and 16384 by 100 takes 1280 / 16384, where 7.8 becomes 7.
  const Case cases[] = {
      {{540, 960}, {1280, 1024}, {540, 960}},
      {{1280, 1024}, {1280, 1024}, {1280, 1024}},
      {{16384, 16384}, {1280, 1024}, {1024, 1024}},
      {{1080, 1920}, {1280, 1024}, {576, 1024}},
      {{16384, 100}, {1280, 1024}, {1280, 7}},
      {{100, 16384}, {1280, 1024}, {6, 1024}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowBackend::fitInside(c.wanted, c.area), c.fitted) << c.wanted.width << "x" << c.wanted.height;
  }
}

TEST_F(WindowBackendTest, AHugeWindowOpensFittedIntoTheDisplay) {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::unique_ptr<WindowBackend> huge;
  // Has its own retry loop because open() uses the default size and this window asks for another.
  for (int attempt = 0; attempt < 6 && !huge; ++attempt) {
    try {
      huge = std::make_unique<WindowBackend>(16384, 16384);
    } catch (const std::exception&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  ASSERT_TRUE(huge) << "the window did not open";
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  int width = 0, height = 0;
  SDL_GetWindowSize(huge->window(), &width, &height);
  EXPECT_LE(width, usable.w);
  EXPECT_LE(height, usable.h);
  // A square was asked for, so equal sides show that both were scaled by the same factor.
  EXPECT_EQ(width, height) << "the aspect is kept";
  EXPECT_LE(Screen::width(), usable.w);
  int lines = 0;
  for (const auto& entry : Debug::entries()) lines += entry.text.find("is larger than the display's usable area") != std::string::npos;
  EXPECT_EQ(lines, 1);
  huge.reset();
}

TEST_F(WindowBackendTest, ScreenshotReadsTheSceneBackFromTheWindow) {
  WindowBackend& backend = open();
  startScene();
  frame();
  auto file = dataDir() / "window.png";
  ASSERT_TRUE(backend.screenshot(file));
  auto shot = ScreenPixels::load(file);
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->width(), 540);
  EXPECT_EQ(shot->height(), 960);
  SDL_Point image = ScreenPixels::centreOf(kImageRect);
  SDL_Color red = shot->at(image.x, image.y);
  // A few steps of tolerance are left on each channel, so the test asks for red and not for one
  // exact value.
  EXPECT_GE(red.r, 250);
  EXPECT_LE(red.g, 5);
  EXPECT_LE(red.b, 5);
  SDL_Point button = ScreenPixels::centreOf(kButtonRect);
  EXPECT_GE(shot->at(button.x, button.y).b, 250);
  EXPECT_GT(shot->countDark(ScreenPixels::pixelsOf(kLabelRect)), 200) << "the label's glyphs";
  EXPECT_EQ(shot->countDark(ScreenPixels::pixelsOf({100, 1250, 880, 100})), 0) << "white between label and picture";
}

TEST_F(WindowBackendTest, PointerPressAndReleaseOnTheButtonClickIt) {
  open();
  startScene();
  frame();
  // Taken from the button's rectangle in the running scene, while the point beside it comes from
  // the picture, which has no click handler.
  SDL_Point on = ScreenPixels::centreOf(button_->transform().worldRect());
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
  // Press and release go into separate frames, as they would from a hand. Each case sets the count
  // to zero first, so a click left over from the one before cannot be counted twice.
  for (const Case& c : cases) {
    clicks_ = 0;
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
  auto finger = [&](Uint32 type, SDL_FingerID id, SDL_Point at) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, not as pixels, so pixel coordinates
    // are divided by the screen size: x = 270 of 540 is sent as 0.5.
    event.tfinger.x = static_cast<float>(at.x) / static_cast<float>(Screen::width());
    event.tfinger.y = static_cast<float>(at.y) / static_cast<float>(Screen::height());
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  };
  finger(SDL_FINGERDOWN, 7, on);
  finger(SDL_FINGERDOWN, 8, {5, 5});  // a second finger is ignored
  frame();
  // The second finger is lifted first. If its release were taken for the first finger's, the press
  // on the button would end at (5, 5) and give no click.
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
  // Several keys share a name on purpose: the back key of a phone acts as escape, and the enter
  // key of the number pad as return.
  const std::vector<Case> cases = {
      {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"},  {SDLK_1, "1"}, {SDLK_9, "9"},
      {SDLK_0, "0"},           {SDLK_KP_4, "4"},          {SDLK_a, "a"}, {SDLK_z, "z"},
      {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "return"},
  };
  for (const Case& c : cases) {
    pushKey(c.key);
    // No engine frame runs here, so the test does the steps itself: polling turns the SDL event
    // into a queued one, dispatching makes it visible, and endFrame() closes the input frame
    // before the next key.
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
  // Filled in by the scene builder, which runs after the registration; the capture by reference is
  // what brings the pointer out.
  GameObject* content = nullptr;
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
    // SDL carries the notches twice, as a whole number and as a float. Both are filled so that the
    // event is consistent whichever one is read.
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.preciseY = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = at.x;
    event.wheel.mouseY = at.y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    frame();
  };
  wheel(-1, over);
  // Canvas y points upwards, so moving down the list pushes the content up and its y grows by one
  // notch's worth.
  EXPECT_FLOAT_EQ(content->transform().worldRect().y, top + WindowBackend::kScrollPerNotch)
      << "turning the wheel towards the user moves down the list";
  wheel(1, over);
  EXPECT_FLOAT_EQ(content->transform().worldRect().y, top);
  // The point (5, 5) lies outside the view, which starts 100 units or 50 pixels from the left.
  wheel(-1, {5, 5});
  EXPECT_FLOAT_EQ(content->transform().worldRect().y, top) << "the wheel outside the list scrolls nothing";
}

TEST_F(WindowBackendTest, ClosingTheWindowAsksTheGameToQuit) {
  open();
  EXPECT_FALSE(Application::isQuitRequested());
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  // Polling merely records the request. The test can go on afterwards because quitting is left to
  // whoever reads it.
  backend_->pollEvents();
  EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(WindowBackendTest, FramesLastTheirRealDurationWithinSaneBounds) {
  WindowBackend& backend = open();
  double first = backend.nextFrame();
  EXPECT_NEAR(first, 1.0 / 60, 1e-9) << "the first frame has no measure yet";
  // Longer than the cap of 0.25 s, so the returned value must be the cap and not the 0.4 s that
  // passed.
  SDL_Delay(400);
  EXPECT_DOUBLE_EQ(backend.nextFrame(), 0.25) << "a stalled frame counts as a quarter second";

  auto started = std::chrono::steady_clock::now();
  double measured = 0;
  for (int i = 0; i < 10; ++i) {
    // The present belongs inside the measured span, as this is where a frame may wait for the
    // display or for its turn.
    backend.present();
    double seconds = backend.nextFrame();
    EXPECT_GT(seconds, 0.0);
    EXPECT_LE(seconds, 0.25);
    measured += seconds;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Allows 10 ms plus a twentieth of the time passed, since the two clocks are not read at the
  // same instant.
  EXPECT_NEAR(measured, wall, 0.01 + wall * 0.05) << "the frames add up to the time that passed";
  if (!backend.hasVsync()) {
    // Ten frames at 60 a second last 166.7 ms; with the 12 ms of slack at least 154.7 ms are asked
    // for.
    EXPECT_GE(measured, 10 * (1.0 / 60) - 0.012) << "without vsync frames are capped at 60/s";
  }
}

TEST_F(WindowBackendTest, AHiddenWindowRunsNoFramesAndComesBackWithoutATimeJump) {
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  startScene();
  GameLoop loop(*backend_);
  // The X server's own news of the window's first showing comes in the first frames.
  auto openedAt = std::chrono::steady_clock::now();
  while (secondsSince(openedAt) < 0.5) loop.runFrame();
  ASSERT_FALSE(backend_->isPaused());
  // Both counters are taken after the window has settled, so that frames caused by its first
  // showing are not blamed on the hiding.
  const std::int64_t frames = Time::frameCount();
  const double gameTime = Time::time();

  SDL_HideWindow(backend_->window());
  // The loop goes on being called for 0.6 s while hidden. This is what makes the unchanged
  // counters mean something.
  auto hiddenAt = std::chrono::steady_clock::now();
  while (secondsSince(hiddenAt) < 0.6) loop.runFrame();
  EXPECT_TRUE(backend_->isPaused()) << "a hidden window pauses the application";
  EXPECT_EQ(Time::frameCount(), frames) << "no frame ran while hidden";
  EXPECT_EQ(Time::time(), gameTime) << "game time stood still";

  SDL_ShowWindow(backend_->window());
  auto shownAt = std::chrono::steady_clock::now();
  while (backend_->isPaused() && secondsSince(shownAt) < 5) loop.runFrame();
  ASSERT_FALSE(backend_->isPaused()) << "the window came back";
  // Exactly one more, because the waiting loop above ends as soon as the pause is over and so
  // cannot run a second frame.
  EXPECT_EQ(Time::frameCount(), frames + 1) << "the first frame back has run";
  // The bound is two frames of 1/60 s, far below the 0.6 s spent hidden, so time counted while
  // away would show.
  EXPECT_LE(Time::time() - gameTime, 1.0 / 30) << "an ordinary frame, not the time away";
  // Hides the fixture's method of the same name within this test: this one compares whole lines,
  // not beginnings.
  auto logged = [](const std::string& line) {
    for (const auto& entry : Debug::entries()) {
      if (entry.text == line) return true;
    }
    return false;
  };
  EXPECT_TRUE(logged("The window is hidden: the game is paused"));
  EXPECT_TRUE(logged("The window is back: the game goes on"));
}

TEST_F(WindowBackendTest, SoundIsOpenedOnTheFrameAfterTheFirstPresentUnlessMuted) {
  struct Case {
    bool mute;
    bool heard;
  };
  // Both settings run in one test, each with its own window. The configuration is set before the
  // window opens, replacing the mute that SetUp chose.
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    Application::Config config = Application::config();
    config.mute = c.mute;
    Application::configure(config);
    open();
    // No scene is started; the sound depends on presented frames alone, and an empty engine can
    // present them.
    frame();
    EXPECT_FALSE(AudioDevice::isOpen()) << "the first frame is presented before the sound device opens";
    frame();
    EXPECT_EQ(AudioDevice::isOpen(), c.heard) << (c.mute ? "muted" : "not muted");
    Audio::play("no_such_sound");  // recorded, and silent either way
    // Besides checking that the sound closes, this lets the next round's open() make a new window
    // instead of returning the old one.
    backend_.reset();
    EXPECT_FALSE(AudioDevice::isOpen()) << "closing the window closes the sound";
  }
}

TEST_F(WindowBackendTest, OnAVirtualDisplayTheWindowDrawsWithTheSoftwareRenderer) {
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  EXPECT_EQ(rendererName(), "software") << "Xvfb has no GPU: its GL, if any, is Mesa drawing on the CPU";
  EXPECT_FALSE(backend_->hasVsync()) << "SDL's software renderer never waits for the display";
  // A fresh start ends in one of three reasons for the software renderer, depending on what the
  // machine offers. The sum lets the test accept whichever applies and still insist on a single
  // decision.
  const int decided = logged(kGlOnCpu) + logged(kNoAccelerated) + logged(kNoDevice);
  if (std::getenv("SDL_RENDER_DRIVER")) {
    EXPECT_EQ(decided, 0) << "a renderer asked for by name is kept";
  } else {
    EXPECT_EQ(decided, 1) << "the first start decides once, with or without trying GL";
  }
  EXPECT_EQ(logged("Window on x11, renderer software"), 1);
}

TEST_F(WindowBackendTest, TheRendererDecisionIsRememberedUntilItsConditionsChange) {
  // A renderer named in the environment would be kept without a decision, and this test is about
  // the decision.
  unsetenv("SDL_RENDER_DRIVER");
  // A machine without graphics devices: GL could only draw on the CPU, nothing to try.
  std::filesystem::create_directories(dataDir() / "dev");
  RendererChoice::setDeviceFolder(dataDir() / "dev");
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  EXPECT_EQ(rendererName(), "software");
  EXPECT_EQ(logged(kNoDevice), 1);
  const auto [kind, conditions] = rememberedLines();
  EXPECT_EQ(kind, "software");
  // The file keeps the decision in its first line and the circumstances it was taken under in the
  // second. A later start follows the first line only while the second still matches.
  EXPECT_EQ(conditions, RendererChoice::conditions());
  EXPECT_NE(conditions.find("video x11"), std::string::npos) << conditions;

  backend_.reset();
  // Clearing the log makes the counts below speak for the second start alone.
  Debug::clear();
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  EXPECT_EQ(rendererName(), "software");
  EXPECT_EQ(logged(kDecidedBefore + std::string("software renderer, as decided before")), 1);
  EXPECT_EQ(logged(kNoDevice), 0) << "nothing is decided again";

  // Another driver than the one the decision was taken with.
  backend_.reset();
  // Writes a decision in the file's own form but with other conditions. The kind is the same as
  // before, so only the mismatch in the second line can cause a new decision.
  std::ofstream(RendererChoice::file(), std::ios::trunc) << "software\nvideo wayland; display wayland-0\n";
  Debug::clear();
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  EXPECT_EQ(logged(kDecidedBefore), 0);
  EXPECT_EQ(logged(kNoDevice), 1) << "decided again";
  EXPECT_EQ(rememberedLines().second, RendererChoice::conditions()) << "and remembered for this driver";
  // The device folder is a static setting that outlives the test, so it is put back for the tests
  // that follow.
  RendererChoice::setDeviceFolder("/dev");
}

TEST_F(WindowBackendTest, WithAGraphicsDeviceGlIsTriedOnceAndItsDecisionKept) {
  if (std::getenv("SDL_RENDER_DRIVER")) GTEST_SKIP() << "SDL_RENDER_DRIVER keeps GL out of this build's tests";
  std::filesystem::create_directories(dataDir() / "dev" / "dri");
  // An empty file is enough to stand for a graphics device, as its name is what the conditions
  // list.
  std::ofstream(dataDir() / "dev" / "dri" / "renderD128") << "";
  RendererChoice::setDeviceFolder(dataDir() / "dev");
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  EXPECT_EQ(rendererName(), "software") << "Xvfb's GL is Mesa drawing on the CPU";
  EXPECT_EQ(logged(kGlOnCpu), 1) << "GL was tried and found drawing on the CPU";
  EXPECT_EQ(rememberedLines().first, "software");
  EXPECT_NE(rememberedLines().second.find("devices dri/renderD128"), std::string::npos) << rememberedLines().second;

  backend_.reset();
  Debug::clear();
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  EXPECT_EQ(rendererName(), "software");
  EXPECT_EQ(logged(kGlOnCpu) + logged(kNoAccelerated), 0) << "no renderer made to be thrown away";
  EXPECT_EQ(logged(kDecidedBefore), 1);

  // A decision for the accelerated renderer is followed as it stands.
  backend_.reset();
  // Read back before the file is overwritten, so that the new decision carries matching conditions
  // and is accepted as still valid.
  const std::string conditions = rememberedLines().second;
  std::ofstream(RendererChoice::file(), std::ios::trunc) << "accelerated\n" << conditions << "\n";
  Debug::clear();
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  // A prefix check, so that SDL's OpenGL and OpenGL ES renderers both pass.
  EXPECT_EQ(rendererName().rfind("opengl", 0), 0u) << "Xvfb's GL: " << rendererName();
  EXPECT_EQ(logged(kGlOnCpu), 0) << "the accelerated renderer is kept even on the CPU";
  RendererChoice::setDeviceFolder("/dev");
}

TEST_F(WindowBackendTest, ARendererAskedForIsUsedAndNotRemembered) {
  ASSERT_NO_FATAL_FAILURE(openOnX11(RendererChoice::Kind::Software));
  EXPECT_EQ(rendererName(), "software");
  // Asking for a renderer must leave no trace, or a single try of one kind would settle later
  // starts that ask for none.
  EXPECT_FALSE(std::filesystem::exists(RendererChoice::file()));
  if (std::getenv("SDL_RENDER_DRIVER")) return;  // GL stays out of this build's tests
  backend_.reset();
  ASSERT_NO_FATAL_FAILURE(openOnX11(RendererChoice::Kind::Accelerated));
  EXPECT_EQ(rendererName().rfind("opengl", 0), 0u) << "Xvfb's GL: " << rendererName();
  EXPECT_EQ(logged(kGlOnCpu), 0) << "kept although it draws on the CPU";
  EXPECT_FALSE(std::filesystem::exists(RendererChoice::file()));
}

TEST_F(WindowBackendTest, TheFirstFrameDrawnIsLoggedOnce) {
  // Taken before the window opens, while the logged time starts with the window. Together with a
  // bound read after the frame, this gives a span that must contain the logged one.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  startScene();
  auto firstFrameLines = [] {
    std::vector<std::string> lines;
    for (const Debug::Entry& entry : Debug::entries()) {
      if (entry.text.rfind("First frame drawn after ", 0) == 0) lines.push_back(entry.text);
    }
    return lines;
  };
  // Comes before the first present on purpose: the screenshot draws the whole scene and still must
  // not use up the one log line.
  ASSERT_TRUE(fresh().has_value());
  EXPECT_TRUE(firstFrameLines().empty()) << "a screenshot is not a frame the player saw";

  EXPECT_TRUE(frameDraws());
  const double bound = secondsSince(started) * 1000;
  std::vector<std::string> lines = firstFrameLines();
  ASSERT_EQ(lines.size(), 1u) << "logged by the first present";
  long ms = -1;
  // Room for three characters and the terminating zero, matching the width in %3s.
  char unit[4] = {};
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "First frame drawn after %ld %3s", &ms, unit), 2) << lines[0];
  EXPECT_STREQ(unit, "ms");
  EXPECT_GE(ms, 0);
  EXPECT_LE(static_cast<double>(ms), bound) << "counted from the window's opening";

  // A new text in each frame forces real draws, and the unchanged frames after them cover skipped
  // presents. Neither kind may log the line again.
  for (int i = 0; i < 8; ++i) {
    label_->text = "Frame " + std::to_string(i);  // every one of these frames is drawn
    EXPECT_TRUE(frameDraws()) << i;
  }
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(firstFrameLines().size(), 1u) << "later frames do not log it again";
}

TEST_F(WindowBackendTest, AnIdleSceneIsNotDrawnEveryFrame) {
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  startScene();
  // Writes equal values into the label and the image in each frame, so the test covers a busy but
  // unchanging scene and not just one left alone.
  auto& refresher = canvas_->AddComponent<SameEveryFrame>(*label_, *picture_);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(frameDraws()) << "the first frame is drawn";
  constexpr int kIdleFrames = 30;
  for (int i = 0; i < kIdleFrames; ++i) frame();
  const double seconds = secondsSince(started);
  EXPECT_GE(refresher.updates, kIdleFrames) << "the scene ran all along";
  // Each safety draw comes a second after the one before, the first a second after `started`.
  const auto allowed = 1 + static_cast<std::uint64_t>(seconds);
  // One draw for the first frame and one for each full second since: 31 frames in half a second
  // allow a single draw, and a slow run of 2.3 s allows three.
  EXPECT_LE(backend_->drawnFrames(), allowed) << (kIdleFrames + 1) << " frames in " << seconds << " s";
  EXPECT_GE(backend_->drawnFrames(), 1u);

  auto now = shown();
  auto expected = fresh();
  ASSERT_TRUE(now.has_value());
  ASSERT_TRUE(expected.has_value());
  EXPECT_TRUE(now->sameIn(*expected, wholeScreen())) << "the window still shows the scene";
  SDL_Point image = ScreenPixels::centreOf(kImageRect);
  EXPECT_GE(now->at(image.x, image.y).r, 250);
}

TEST_F(WindowBackendTest, ChangedLabelsAreDrawnOnTheNextFrame) {
  auto longText = [this] { label_->text = kLongText; };
  // Larger than the label, because text that stops wrapping or grows past its rectangle spills
  // over the edges and the change shows there.
  const Rect around{0, 800, 1080, 600};
  checkChangesAreDrawn({
      {"text", nullptr, [this] { label_->text = "Cut the blue wire"; }, kLabelRect},
      {"colour", nullptr, [this] { label_->color = {1, 0, 0, 1}; }, kLabelRect},
      {"font size", nullptr, [this] { label_->fontSize = 80; }, kLabelRect},
      {"alignment", nullptr, [this] { label_->alignment = TextAnchor::MiddleLeft; }, kLabelRect},
      {"wrap", longText, [this] { label_->wrap = false; }, around},
      {"bold", nullptr, [this] { label_->bold = true; }, kLabelRect},
      {"best fit",
       [this] {
         label_->text = kLongText;
         label_->fontSize = 80;
       },
       [this] { label_->bestFit = true; }, around},
      {"smallest best-fit size",
       [this] {
         // Best fit has first to shrink the text below 75 units for the change to show. Raising
         // the minimum then makes it stop at a larger size, which spills out of the label.
         label_->text = kLongText;
         label_->fontSize = 120;
         label_->bestFit = true;
       },
       [this] { label_->minFontSize = 75; }, around},
      {"switched off", nullptr, [this] { label_->setEnabled(false); }, kLabelRect},
      {"emptied", nullptr, [this] { label_->text.clear(); }, kLabelRect},
      // A label on a line of no height keeps its rectangle when scaled; its glyphs grow.
      {"scale of a label without height",
       [this] {
         label_->transform().sizeDelta = {880, 0};
         label_->wrap = false;
       },
       [this] { label_->transform().localScale = {1, 2, 1}; }, around},
  });
}

TEST_F(WindowBackendTest, ChangedImagesAndObjectsAreDrawnOnTheNextFrame) {
  const Rect scrollView{100, 650, 880, 300};
  // Setup stores the new object here and the change uses it afterwards, so both lambdas capture by
  // reference. The variables outlive the call that runs them.
  GameObject* scroll = nullptr;
  TopColour* effect = nullptr;
  checkChangesAreDrawn({
      {"mesh effect", [&] { effect = &picture_->gameObject().AddComponent<TopColour>(); },
       [&] { effect->top = {0, 255, 0, 255}; }, kImageRect},
      {"colour", nullptr, [this] { picture_->color = {0, 1, 0, 1}; }, kImageRect},
      {"see-through", nullptr, [this] { picture_->color.a = 0.5f; }, kImageRect},
      {"sprite", nullptr, [this] { picture_->sprite = Sprite{"panel"}; }, kImageRect},
      {"aspect kept", [this] { picture_->sprite = Sprite{"panel"}; }, [this] { picture_->preserveAspect = true; },
       kImageRect},
      {"switched off", nullptr, [this] { picture_->setEnabled(false); }, kImageRect},
      {"position", nullptr, [this] { picture_->transform().setAnchoredPosition({580, 1400}); },
       {100, 1400, 880, 300}},
      {"scale", nullptr, [this] { picture_->transform().localScale = {0.5f, 0.5f, 1}; }, kImageRect},
      {"parent's scale", nullptr, [this] { canvas_->transform().localScale = {0.9f, 0.9f, 1}; },
       {0, 0, 1080, 1920}},
      {"hidden", nullptr, [this] { picture_->gameObject().SetActive(false); }, kImageRect},
      {"shown again", [this] { picture_->gameObject().SetActive(false); },
       [this] { picture_->gameObject().SetActive(true); }, kImageRect},
      {"added", nullptr, [this] { placeAt(*canvas_, "Extra", kEmptyRect).AddComponent<Image>().color = {0, 0, 0, 1}; },
       kEmptyRect},
      {"scroll view's clip",
       [&] {
         scroll = &placeAt(*canvas_, "Scroll", scrollView);
         GameObject& inside = placeAt(*scroll, "Inside", {0, 0, scrollView.width, scrollView.height});
         inside.AddComponent<Image>().color = {0, 0.6f, 0, 1};
         // The content fills the view exactly. Halving the view's height then leaves the content
         // as large as it was, and only the clip can hide the part outside.
         scroll->AddComponent<ScrollRect>().content = &inside;
       },
       [&] { scroll->transform().sizeDelta.y = scrollView.height / 2; }, scrollView},
  });
}

TEST_F(WindowBackendTest, ButtonStatesAreDrawnOnTheNextFrame) {
  // These events go to the engine's input directly and not through SDL. What a setup queues is
  // delivered by the frames that settle() runs, and what a change queues by the single frame after
  // it.
  const Vector2 on = toVector(ScreenPixels::centreOf(kButtonRect));
  const Vector2 beside = toVector(ScreenPixels::centreOf(kEmptyRect));
  checkChangesAreDrawn({
      {"hovered", nullptr, [&] { Input::queuePointerMove(on); }, kButtonRect},
      {"pressed", [&] { Input::queuePointerMove(on); }, [&] { Input::queuePointerDown(on); }, kButtonRect},
      {"released",
       [&] {
         // The press has to be delivered before the change, or the release would have nothing to
         // end and the button would look the same.
         Input::queuePointerMove(on);
         Input::queuePointerDown(on);
       },
       [&] { Input::queuePointerUp(on); }, kButtonRect},
      {"left", [&] { Input::queuePointerMove(on); }, [&] { Input::queuePointerMove(beside); }, kButtonRect},
      {"disabled", nullptr, [this] { button_->interactable = false; }, kButtonRect},
      {"state colour", nullptr, [this] { button_->colors.normalColor = {0.5f, 0.5f, 0.5f, 1}; }, kButtonRect},
  });
}

TEST_F(WindowBackendTest, ChangedCamerasAreDrawnOnTheNextFrame) {
  Camera* backdrop = nullptr;
  checkChangesAreDrawn({
      {"background", nullptr, [this] { camera_->backgroundColor = {0.2f, 0.6f, 0.2f, 1}; }, kEmptyRect},
      {"viewport", nullptr, [this] { camera_->rect = {0, 0, 0.5f, 1}; }, {0, 0, 1080, 1920}},
      // The lowest camera clears the whole screen; the main one fills only its viewport.
      {"depth",
       [&] {
         // The main camera is kept to the upper half, so the lower half shows whichever camera
         // clears the screen. Moving the backdrop's depth from 1 to -1 makes it the lowest and
         // turns that half black.
         camera_->rect = {0, 0.5f, 1, 0.5f};
         backdrop = &canvas_->addChild("Backdrop").AddComponent<Camera>();
         backdrop->depth = 1;
         backdrop->backgroundColor = {0, 0, 0, 1};
       },
       [&] { backdrop->depth = -1; }, {0, 0, 1080, 960}},
      {"switched off", nullptr, [this] { camera_->setEnabled(false); }, kEmptyRect},
  });
}

TEST_F(WindowBackendTest, ASmallChangeIsDrawnAndSentToTheWindowAloneAndLeavesNothingStale) {
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  startScene();
  frame();
  ASSERT_TRUE(settle());
  const std::int64_t screen = static_cast<std::int64_t>(Screen::width()) * Screen::height();
  // The second text differs from the first in one digit, where a small area is easiest to get
  // wrong. The third is much longer, so old and new glyphs cover different places.
  for (const char* text : {"00:19:99", "00:19:98", "Cut the blue wire before the clock stops"}) {
    SCOPED_TRACE(text);
    label_->text = text;
    ASSERT_TRUE(frameDraws());
    // Read straight after the frame, since the next present replaces it.
    const Backend::Presented presented = backend_->lastPresent();
    EXPECT_TRUE(presented.drawn);
    EXPECT_GT(presented.pixels, 0);
    // The window has 518400 pixels, so the limit is 129600. The label's own rectangle is 440 by
    // 100 pixels, or 44000, which leaves room for a margin.
    EXPECT_LT(presented.pixels, screen / 4) << "only around the label";
    auto now = shown();
    auto expected = fresh();
    ASSERT_TRUE(now.has_value());
    ASSERT_TRUE(expected.has_value());
    EXPECT_TRUE(now->sameIn(*expected, wholeScreen())) << "the window shows what a whole frame would";
  }
  EXPECT_FALSE(frameDraws());
  // A skipped present reports no pixels instead of keeping the numbers of the last real one.
  EXPECT_EQ(backend_->lastPresent().pixels, 0);
}

TEST_F(WindowBackendTest, AnIdleSceneIsStillDrawnAboutOnceASecond) {
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  startScene();
  frame();
  ASSERT_TRUE(settle());
  // Taken before the change, so the measured wait includes the whole second since the draw and
  // cannot come out short.
  const auto changed = std::chrono::steady_clock::now();
  label_->text = "Cut the blue wire";
  ASSERT_TRUE(frameDraws());
  const std::uint64_t drawn = backend_->drawnFrames();
  int idleFrames = 0;
  // Ends with the first draw that nothing asked for, or after three seconds if none comes, so a
  // backend that stops drawing fails the test and does not hang it.
  while (backend_->drawnFrames() == drawn && secondsSince(changed) < 3) {
    frame();
    ++idleFrames;
  }
  const double waited = secondsSince(changed);
  ASSERT_EQ(backend_->drawnFrames(), drawn + 1) << "nothing drawn in " << waited << " s of idle frames";
  EXPECT_GE(waited, 1.0) << "drawn again after " << idleFrames << " idle frames";
  EXPECT_GT(idleFrames, 1);

  auto now = shown();
  auto expected = fresh();
  ASSERT_TRUE(now.has_value());
  ASSERT_TRUE(expected.has_value());
  EXPECT_TRUE(now->sameIn(*expected, wholeScreen()));
  // The safety draw starts a new second of rest; it must not set off drawing in each frame.
  EXPECT_FALSE(frameDraws()) << "the next frame is idle again";
}

TEST_F(WindowBackendTest, ScreenshotsDrawTheCurrentStateWhenPresentSkips) {
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  startScene();
  frame();
  ASSERT_TRUE(settle()) << "the last present skipped";
  // Screenshots taken below must leave this number alone, since it counts presented frames.
  const std::uint64_t drawn = backend_->drawnFrames();
  const SDL_Point image = ScreenPixels::centreOf(kImageRect);

  auto idle = fresh();
  ASSERT_TRUE(idle.has_value());
  EXPECT_GE(idle->at(image.x, image.y).r, 250);
  EXPECT_GT(idle->countDark(ScreenPixels::pixelsOf(kLabelRect)), 200) << "the whole scene, label too";

  // Changed after the frame, before any present: only a fresh drawing shows it.
  picture_->color = {0, 1, 0, 1};
  auto changed = fresh();
  ASSERT_TRUE(changed.has_value());
  SDL_Color green = changed->at(image.x, image.y);
  EXPECT_LE(green.r, 5);
  EXPECT_GE(green.g, 250);
  // Only the image was recoloured, so the label must come out the same in both screenshots.
  EXPECT_TRUE(idle->sameIn(*changed, ScreenPixels::pixelsOf(kLabelRect)));
  EXPECT_EQ(backend_->drawnFrames(), drawn) << "screenshots are not presented frames";

  // Had the screenshot marked the new colour as shown, this present would skip and the window
  // would keep the red image.
  EXPECT_TRUE(frameDraws()) << "a screenshot of the change does not stand in for presenting it";
  auto now = shown();
  ASSERT_TRUE(now.has_value());
  EXPECT_TRUE(now->sameIn(*changed, wholeScreen()));
  EXPECT_FALSE(frameDraws());
  // Taken after a present that drew nothing, so the picture cannot be a leftover of the frame just
  // drawn.
  auto again = fresh();
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->sameIn(*changed, wholeScreen())) << "after a skipped present too";
}

}  // namespace

namespace {

TEST_F(WindowBackendTest, ALandscapeWindowShowsThePortraitPictureWithBarsAndClicksLandOnWhatIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(openOnX11());
  ASSERT_TRUE(backend_->resize(1280, 720));
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::LandscapeLeft) << "a wide window is held landscape";
  SceneManager::registerScene("Landscape", [this](Scene& scene) {
    GameObject& eye = scene.createRoot("Main Camera");
    eye.tag = "MainCamera";
    camera_ = &eye.AddComponent<Camera>();
    camera_->backgroundColor = {1, 1, 1, 1};
    // Narrows the camera to 9:16 and colours the bars green. Green, the red picture and the blue
    // button are far enough apart for the pixel tests below to tell them from one another.
    AspectUtility& aspect = eye.AddComponent<AspectUtility>();
    aspect.wantedAspectRatio = 9.0f / 16.0f;
    aspect.colorFons = {0, 1, 0, 1};
    GameObject& canvas = scene.createRoot("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.transform().stretch();
    GameObject& picture = canvas.addChild("Picture");
    picture.transform().stretch();
    picture.AddComponent<Image>().color = {1, 0, 0, 1};
    GameObject& button = placeAt(canvas, "Button", {600, 300, 300, 200});
    button.AddComponent<Image>().color = {0, 0, 1, 1};
    button_ = &button.AddComponent<Button>();
    button_->onClick.AddListener([this] { ++clicks_; });
  });
  Engine::start("Landscape");
  ASSERT_TRUE(settle());
  auto shot = fresh();
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width(), 1280);

  // 720 pixels high at 9:16 is 405 wide, centred: columns 437 to 842.
  int left = -1, right = -1;
  // Walks along the middle row. The first column that is not green becomes the left edge and the
  // last one the right edge: 1280 - 405 = 875 is shared by two bars, 437.5 pixels each, hence the
  // tolerance of one.
  for (int x = 0; x < shot->width(); ++x) {
    SDL_Color c = shot->at(x, 360);
    bool bar = c.g > 200 && c.r < 50 && c.b < 50;
    if (!bar && left < 0) left = x;
    if (!bar) right = x;
  }
  EXPECT_NEAR(left, 437, 1) << "bar on the left";
  EXPECT_NEAR(right, 842, 1) << "bar on the right";
  // Rows near the top, in the middle and near the bottom show that the bars and the picture run
  // over the full height.
  for (int y : {2, 360, 717}) {
    SDL_Color barLeft = shot->at(200, y), barRight = shot->at(1100, y), inside = shot->at(640, y);
    EXPECT_GT(barLeft.g, 200) << "left bar at row " << y;
    EXPECT_GT(barRight.g, 200) << "right bar at row " << y;
    EXPECT_GT(inside.r, 200) << "the portrait picture at row " << y;
    EXPECT_LT(inside.g, 50) << "the portrait picture at row " << y;
  }

  // The button's centre as drawn, found in the picture: a click there clicks it.
  SDL_Rect drawn = shot->boundsWhere(wholeScreen(), [](SDL_Color c) { return c.b > 200 && c.r < 50 && c.g < 50; });
  ASSERT_GT(drawn.w, 0) << "the button is drawn";
  // The point comes from the drawn pixels and not from the button's transform. A click there
  // succeeds only if drawing and hit testing place the button alike beside the bars.
  const SDL_Point centre{drawn.x + drawn.w / 2, drawn.y + drawn.h / 2};
  pushMouseButton(SDL_MOUSEBUTTONDOWN, centre);
  frame();
  pushMouseButton(SDL_MOUSEBUTTONUP, centre);
  frame();
  EXPECT_EQ(clicks_, 1) << "a click on the drawn centre (" << centre.x << ", " << centre.y << ")";
}

}  // namespace
