#include "platform/render/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/Resources.h"
#include "platform/device/Screen.h"
#include "platform/engine/CanvasSpace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/media/Audio.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/SoundPlayer.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/RasterCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererChoice.h"
#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VertexHelper.h"

namespace engine {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
constexpr double kFrameCap = 1.0 / 60.0;
/// With vsync a frame may come this much before it is due: the wait for the display's
/// refresh makes up the rest, and the two never fight over the same refresh.
constexpr double kVsyncSlack = 0.002;
constexpr double kLongestFrame = 0.25;
/// An unchanged picture is not drawn again, but at least this often all the same, so that
/// a change the frame description misses shows within this time.
constexpr double kLongestUnchanged = 1.0;
constexpr int kIconSize = 256;

/// The shortest frame with vsync: a whole number of the display's refreshes, as many as
/// keep the game near 60 frames a second (one at 60 or 75 Hz, two at 120 or 144 Hz), less
/// the slack. Presenting does not always wait (a virtual display, a minimised window, a
/// driver that only says it waits), so this cap keeps such a loop from spinning.
double vsyncFrame(int refreshRate) {
  const double hertz = refreshRate > 0 ? refreshRate : 60.0;
  const double refreshes = std::max(1.0, std::floor(hertz * kFrameCap + 0.1));
  return refreshes / hertz - kVsyncSlack;
}

/// True when the renderer's GL driver draws on the CPU (Mesa's llvmpipe or softpipe, as on a
/// virtual display or a machine without a graphics driver).
bool drawsGlOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
  if (!SDL_GL_GetCurrentContext()) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  std::string lower(reinterpret_cast<const char*>(name));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("llvmpipe") != std::string::npos || lower.find("softpipe") != std::string::npos ||
         lower.find("software rasterizer") != std::string::npos;
}

/// Everything the renderer reads to draw a frame, as bytes: two equal descriptions draw
/// the same picture. Cheaper to make than the renderer's own list of drawing steps, it
/// spares an idle frame that list. Keep it in step with what `Renderer` draws.
class FrameDescription {
 public:
  void describe() {
    bytes_.clear();
    add(Screen::width());
    add(Screen::height());
    add(CanvasSpace::viewportPixels());
    add(CanvasSpace::scaleFactor());
    add(CanvasSpace::size());
    add(static_cast<const void*>(Camera::main()));
    for (Camera* camera : Camera::allCameras()) {
      add(static_cast<const void*>(camera));
      add(camera->rect);
      add(camera->depth);
      add(camera->backgroundColor);
      add(camera->cullingMask);
    }
    for (GameObject* object : Raycaster::drawOrder()) describe(*object);
  }

  bool operator==(const FrameDescription& other) const { return bytes_ == other.bytes_; }
  void swap(FrameDescription& other) { bytes_.swap(other.bytes_); }

 private:
  void describe(const GameObject& object) {
    auto* image = object.GetComponent<Image>();
    auto* text = object.GetComponent<Text>();
    const bool showsImage = image && image->enabled();
    const bool showsText = text && text->enabled() && !text->text.empty();
    if (!showsImage && !showsText) return;
    add(static_cast<const void*>(&object));
    add(object.transform().worldRect());
    for (const GameObject* up = object.parent(); up; up = up->parent()) {
      if (up->GetComponent<ScrollRect>()) add(up->transform().worldRect());
    }
    if (showsImage) {
      add('i');
      add(image->color);
      add(image->preserveAspect);
      add(image->sprite.name);
      const Texture2D* texture = image->sprite.texture.get();
      add(texture ? texture->id() : std::uint64_t{0});
      add(texture ? texture->revision() : std::uint64_t{0});
      add(image->sprite.rect);
      auto* button = object.GetComponent<Button>();
      add(button && button->image() == image ? button->currentColor() : Color::white());
      // Mesh effects change what is drawn by their own settings: their mesh over the
      // element's rectangle says what they do now.
      if (object.GetComponent<BaseMeshEffect>()) {
        image->buildMesh(mesh_, object.transform().worldRect());
        for (const UIVertex& vertex : mesh_.vertices()) add(vertex);
      }
    }
    if (showsText) {
      add('t');
      add(text->text);
      add(text->color);
      add(text->fontSize);
      add(text->alignment);
      add(text->wrap);
      add(text->bold);
      add(text->bestFit);
      add(text->minFontSize);
      // The font follows the object's scale, which a rectangle without height or width
      // does not show.
      add(object.transform().lossyScale().y);
    }
  }

  template <typename T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void add(const std::string& text) {
    add(text.size());
    bytes_.append(text);
  }

  std::string bytes_;
  VertexHelper mesh_;
};

/// The key name `Input` knows for a key, or nothing for keys the game does not use.
std::optional<std::string> keyName(SDL_Keycode key) {
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return "escape";
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return "return";
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
  if (key == SDLK_KP_0) return "0";
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
  return std::nullopt;
}

}  // namespace

struct WindowBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<SoundPlayer> sound;
  bool vsync = false;
  double shortestFrame = kFrameCap;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  Uint64 frameStart = 0;
  /// When the window started opening; the first present logs how long it took.
  std::chrono::steady_clock::time_point openedAt = std::chrono::steady_clock::now();
  bool presentedOnce = false;
  /// The icon and the sound device wait for the frame after the first present.
  bool extrasOpened = false;
  /// What the last frame drawn showed, and the frame being asked for.
  FrameDescription shown, wanted;
  /// The window's pixels no longer hold what was drawn last (shown again, resized, lost).
  bool redrawNeeded = true;
  /// SDL's software renderer draws into the window's own pixels, which keep the last frame:
  /// a present needs to send the window only the rectangles that changed.
  bool keepsPixels = false;
  bool drewLastFrame = false;
  Presented lastPresent;
  bool paused = false;
  std::uint64_t drawnFrames = 0;
  std::chrono::steady_clock::time_point drawnAt;

  void updateScreenSize();
  void updatePacing();
  /// Draws what changed since the last present; the rectangles drawn again.
  std::vector<SDL_Rect> drawChanges();
  Vector2 toPixels(float windowX, float windowY) const;
  void handle(const SDL_Event& event);
  void setIcon();
  SDL_Renderer* chooseRenderer(std::optional<RendererChoice::Kind> forced);
  SDL_Renderer* makeRenderer(RendererChoice::Kind kind);
  void setPaused(bool pause);
  void close();
};

void WindowBackend::Impl::setPaused(bool pause) {
  if (pause == paused) return;
  paused = pause;
  AudioDevice::setPaused(pause);
  if (pause) {
    Debug::Log("The window is hidden: the game is paused");
  } else {
    // The time away is not game time: the next frame starts the count afresh.
    frameStart = 0;
    redrawNeeded = true;
    Debug::Log("The window is back: the game goes on");
  }
}

void WindowBackend::Impl::updateScreenSize() {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(sdlRenderer, &width, &height) == 0 && width > 0 && height > 0) {
    Screen::setSize(width, height);
    // On the desktop the window is the device: its shape is the way it is held.
    Screen::setDeviceOrientation(width > height ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait);
  }
}

void WindowBackend::Impl::updatePacing() {
  if (!vsync) {
    shortestFrame = kFrameCap;
    return;
  }
  SDL_DisplayMode mode{};
  shortestFrame = vsyncFrame(SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0);
}

std::vector<SDL_Rect> WindowBackend::Impl::drawChanges() {
  const auto now = std::chrono::steady_clock::now();
  // An idle picture is drawn again all the same now and then, in case a change to the
  // screen went unnoticed.
  const bool stale = redrawNeeded || now - drawnAt >= std::chrono::duration<double>(kLongestUnchanged);
  wanted.describe();
  if (!stale && wanted == shown) return {};
  shown.swap(wanted);
  if (stale) renderer->forgetShown();
  // Other renderers present a new buffer whose old contents are gone: a change draws all.
  std::vector<SDL_Rect> changed = renderer->drawChanges(!keepsPixels);
  if (!changed.empty()) {
    redrawNeeded = false;
    drawnAt = now;
  }
  return changed;
}

Vector2 WindowBackend::Impl::toPixels(float windowX, float windowY) const {
  // Window coordinates differ from drawable pixels on high-density displays.
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  float sx = windowWidth > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(windowWidth) : 1.0f;
  float sy = windowHeight > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(windowHeight) : 1.0f;
  return {windowX * sx, windowY * sy};
}

void WindowBackend::Impl::handle(const SDL_Event& event) {
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  switch (event.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      // Shown again, uncovered, resized, moved to another display: the picture is redrawn.
      redrawNeeded = true;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
        updateScreenSize();
      }
      if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) updatePacing();
      if (event.window.event == SDL_WINDOWEVENT_HIDDEN || event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        setPaused(true);
      } else if (event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED ||
                 event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
        setPaused(false);
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The renderer's textures are gone: start with empty caches.
      renderer = std::make_unique<Renderer>(sdlRenderer);
      redrawNeeded = true;
      break;
    // Touches also arrive as mouse events from SDL_TOUCH_MOUSEID; the finger events count.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        Input::queuePointerDown(toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        Input::queuePointerUp(toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        Input::queuePointerMove(toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      }
      break;
    case SDL_FINGERDOWN:
      if (!fingerDown) {
        fingerDown = true;
        finger = event.tfinger.fingerId;
        Input::queuePointerDown({event.tfinger.x * screen.x, event.tfinger.y * screen.y});
      }
      break;
    case SDL_FINGERMOTION:
      if (fingerDown && event.tfinger.fingerId == finger) {
        Input::queuePointerMove({event.tfinger.x * screen.x, event.tfinger.y * screen.y});
      }
      break;
    case SDL_FINGERUP:
      if (fingerDown && event.tfinger.fingerId == finger) {
        fingerDown = false;
        Input::queuePointerUp({event.tfinger.x * screen.x, event.tfinger.y * screen.y});
      }
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // Turning the wheel towards the user (negative) moves down the list.
      if (notches != 0) {
        Input::queueScroll(toPixels(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)),
                           -notches * kScrollPerNotch);
      }
      break;
    }
    case SDL_KEYDOWN:
      if (event.key.repeat == 0) {
        if (auto name = keyName(event.key.keysym.sym)) Input::queueKeyDown(*name);
      }
      break;
    default:
      break;
  }
}

void WindowBackend::Impl::setIcon() {
  auto file = Resources::picturePath("ic_launcher");
  if (file.empty()) return;
  SurfacePtr icon = PictureLoader::load(file, kIconSize, kIconSize);
  if (!icon) {
    Debug::LogWarning(std::string("The window icon cannot be read: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon.get());
}

void WindowBackend::Impl::close() {
  if (sound) {
    Audio::setPlayer(nullptr);
    sound.reset();
  }
  AudioDevice::close();
  renderer.reset();
  if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
  if (window) SDL_DestroyWindow(window);
  sdlRenderer = nullptr;
  window = nullptr;
}

/// The window's renderer: the kind asked for on the command line, the one SDL_RENDER_DRIVER
/// names, or the one decided for this display before; decided now when there is none.
SDL_Renderer* WindowBackend::Impl::chooseRenderer(std::optional<RendererChoice::Kind> forced) {
  if (forced) return makeRenderer(*forced);
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  const std::filesystem::path file = RendererChoice::file();
  const std::string conditions = RendererChoice::conditions();
  if (auto kind = RendererChoice::remembered(file, conditions)) {
    Debug::Log(std::string("Drawing with the ") + RendererChoice::name(*kind) + " renderer, as decided before");
    SDL_Renderer* made = makeRenderer(*kind);
    if (made || *kind == RendererChoice::Kind::Software) return made;
    // The driver no longer gives what it gave: decide again.
  }
  SDL_Renderer* made = nullptr;
  if (!RendererChoice::hasGraphicsDevice()) {
    Debug::Log("No graphics device: drawing with the software renderer");
    made = makeRenderer(RendererChoice::Kind::Software);
  } else {
    made = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!made) {
      Debug::LogWarning(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
      made = makeRenderer(RendererChoice::Kind::Software);
    } else if (drawsGlOnCpu(made)) {
      // A GL driver that draws on the CPU spends several times what SDL's own software
      // renderer does on the same frame, so use that one, straight into the window's pixels
      // rather than through GL again. Made once per display and driver: remembered below.
      Debug::Log("The GL driver draws on the CPU: drawing with the software renderer instead");
      SDL_DestroyRenderer(made);
      made = makeRenderer(RendererChoice::Kind::Software);
    }
  }
  if (made) {
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(made, &info) == 0 && std::string(info.name) == "software";
    RendererChoice::remember(file, conditions,
                             software ? RendererChoice::Kind::Software : RendererChoice::Kind::Accelerated);
  }
  return made;
}

SDL_Renderer* WindowBackend::Impl::makeRenderer(RendererChoice::Kind kind) {
  if (kind == RendererChoice::Kind::Accelerated) {
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  // The software renderer draws into the window's own pixels, not through GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

WindowBackend::WindowBackend(int width, int height, bool fullscreen, std::optional<RendererChoice::Kind> renderer)
    : impl_(std::make_unique<Impl>()) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Rect usable;
  if (!fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const Size fitted = fitInside({width, height}, {usable.w, usable.h});
    if (fitted != Size{width, height}) {
      Debug::LogWarning("The window " + std::to_string(width) + "x" + std::to_string(height) +
                        " is larger than the display's usable area " + std::to_string(usable.w) + "x" +
                        std::to_string(usable.h) + ": opened at " + std::to_string(fitted.width) + "x" +
                        std::to_string(fitted.height));
      width = fitted.width;
      height = fitted.height;
    }
  }
  impl_->window = SDL_CreateWindow(Application::productName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(width, 1), std::max(height, 1), flags);
  if (impl_->window) impl_->sdlRenderer = impl_->chooseRenderer(renderer);
  if (!impl_->window || !impl_->sdlRenderer) {
    std::string why = SDL_GetError();
    impl_->close();
    SDL_QuitSubSystem(kSubsystems);
    throw std::runtime_error("Cannot open the window: " + why);
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl_->sdlRenderer, &info) == 0) {
    // SDL's software renderer says it waits for the display but never does.
    impl_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::string(info.name) != "software";
    impl_->keepsPixels = std::string(info.name) == "software";
    Debug::Log(std::string("Window on ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name +
               (impl_->vsync ? " with vsync" : ""));
  }
  impl_->updatePacing();
  impl_->updateScreenSize();
  impl_->renderer = std::make_unique<Renderer>(impl_->sdlRenderer);
  impl_->renderer->keepFirstTexts(&RasterCache::texts());
  Texture2D::setScreenReader([this] { return readPicture(); });
  // Sounds stay silent until the device opens after the first frame has been shown.
  impl_->sound = std::make_unique<SoundPlayer>();
  impl_->sound->install();
}

WindowBackend::~WindowBackend() {
  Texture2D::setScreenReader(nullptr);
  impl_->close();
  SDL_QuitSubSystem(kSubsystems);
}

void WindowBackend::pollEvents() {
  if (impl_->presentedOnce && !impl_->extrasOpened) {
    // The icon and the sound device (connecting to the sound server) take a while: the
    // player sees the window first. Nothing sounds before a first frame anyway.
    impl_->extrasOpened = true;
    impl_->setIcon();
    AudioDevice::open();
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) impl_->handle(event);
}

void WindowBackend::present() {
  // An idle screen is not composed again every frame, and a round redraws only its clock:
  // on a machine that draws on the CPU every pixel composed again costs.
  impl_->lastPresent = {};
  const std::vector<SDL_Rect> changed = impl_->drawChanges();
  impl_->drewLastFrame = !changed.empty();
  if (!impl_->drewLastFrame) {
    // A frame with time to spare: a picture of a screen not shown yet is made now rather
    // than in the frame that shows it.
    if (impl_->presentedOnce) impl_->renderer->prefetch();
    return;
  }
  std::int64_t pixels = 0;
  for (const SDL_Rect& r : changed) pixels += static_cast<std::int64_t>(r.w) * r.h;
  if (impl_->keepsPixels) {
    SDL_RenderFlush(impl_->sdlRenderer);
    SDL_UpdateWindowSurfaceRects(impl_->window, changed.data(), static_cast<int>(changed.size()));
  } else {
    SDL_RenderPresent(impl_->sdlRenderer);
  }
  impl_->lastPresent = {true, pixels};
  ++impl_->drawnFrames;
  if (!impl_->presentedOnce) {
    impl_->presentedOnce = true;
    auto waited = std::chrono::steady_clock::now() - impl_->openedAt;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(waited).count();
    Debug::Log("First frame drawn after " + std::to_string(ms) + " ms");
  }
}

double WindowBackend::nextFrame() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 now = SDL_GetPerformanceCounter();
  if (impl_->frameStart == 0) {
    impl_->frameStart = now;
    return kFrameCap;
  }
  double elapsed = static_cast<double>(now - impl_->frameStart) / frequency;
  // Without a present there was no wait for the display either.
  const double shortest = impl_->drewLastFrame ? impl_->shortestFrame : kFrameCap;
  if (elapsed < shortest) {
    // A sleep rather than SDL_Delay, whose whole milliseconds cut frames short.
    std::this_thread::sleep_for(std::chrono::duration<double>(shortest - elapsed));
    now = SDL_GetPerformanceCounter();
    elapsed = static_cast<double>(now - impl_->frameStart) / frequency;
  }
  impl_->frameStart = now;
  return std::clamp(elapsed, 0.0, kLongestFrame);
}

WindowBackend::Size WindowBackend::fitInside(Size wanted, Size area) {
  if (wanted.width <= area.width && wanted.height <= area.height) return wanted;
  const double scale = std::min(static_cast<double>(area.width) / wanted.width,
                                static_cast<double>(area.height) / wanted.height);
  return {std::max(1, static_cast<int>(wanted.width * scale)), std::max(1, static_cast<int>(wanted.height * scale))};
}

bool WindowBackend::resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return false;
  // Window coordinates differ from drawable pixels on high-density displays.
  int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(impl_->window, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(impl_->sdlRenderer, &pixelWidth, &pixelHeight);
  const double density = windowWidth > 0 && pixelWidth > 0 ? static_cast<double>(pixelWidth) / windowWidth : 1.0;
  SDL_SetWindowSize(impl_->window, std::max(1, static_cast<int>(std::lround(width / density))),
                    std::max(1, static_cast<int>(std::lround(height / density))));
  impl_->updateScreenSize();
  impl_->redrawNeeded = true;
  return true;
}

std::optional<Texture2D> WindowBackend::readPicture() {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(impl_->sdlRenderer, &width, &height) != 0) return std::nullopt;
  // Drawn aside, in a texture of its own, so that the window keeps the frame it shows.
  SDL_Texture* aside =
      SDL_CreateTexture(impl_->sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (aside && SDL_SetRenderTarget(impl_->sdlRenderer, aside) != 0) {
    SDL_DestroyTexture(aside);
    aside = nullptr;
  }
  if (!aside) impl_->redrawNeeded = true;  // drawn over the window's frame instead
  impl_->renderer->draw();
  Texture2D picture(width, height);
  const bool read =
      SDL_RenderReadPixels(impl_->sdlRenderer, nullptr, SDL_PIXELFORMAT_RGB24, picture.pixels().data(), width * 3) == 0;
  if (aside) {
    SDL_SetRenderTarget(impl_->sdlRenderer, nullptr);
    SDL_DestroyTexture(aside);
  }
  if (!read) {
    Debug::LogError(std::string("Cannot read the window's picture: ") + SDL_GetError());
    return std::nullopt;
  }
  return picture;
}

bool WindowBackend::screenshot(const std::filesystem::path& file) {
  std::optional<Texture2D> picture = readPicture();
  return picture && Renderer::savePng(*picture, file);
}

bool WindowBackend::isPaused() const { return impl_->paused; }

void WindowBackend::waitWhilePaused() {
  constexpr int kWaitMilliseconds = 100;
  SDL_WaitEventTimeout(nullptr, kWaitMilliseconds);
}

SDL_Window* WindowBackend::window() const { return impl_->window; }

bool WindowBackend::hasVsync() const { return impl_->vsync; }

std::uint64_t WindowBackend::drawnFrames() const { return impl_->drawnFrames; }

Backend::Presented WindowBackend::lastPresent() const { return impl_->lastPresent; }

}  // namespace engine
