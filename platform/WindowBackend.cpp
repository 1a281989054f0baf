/*
 * Runs the game in an SDL window: it turns SDL events into queued input, paces the frames, draws
 * through Renderer and reads back screenshots. The constructor builds the window, the SDL
 * renderer, the drawing and the sound in that order; close takes them down in reverse, at
 * destruction and also when opening fails half way. Mouse and finger positions are converted to
 * drawable pixels, the unit Screen is set in, before they reach Input. nextFrame belongs once in
 * each frame, because it measures from its previous call.
 */
#include "platform/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/AudioDevice.h"
#include "platform/Debug.h"
#include "platform/Input.h"
#include "platform/PictureLoader.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/SoundPlayer.h"

namespace engine {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// The shortest frame without vsync, and the length reported for the very first frame.
constexpr double kFrameCap = 1.0 / 60.0;
/// With vsync the present paces the loop; this floor keeps a minimised window (whose
/// present returns at once) from spinning.
constexpr double kVsyncFloor = 1.0 / 240.0;
// A longer gap, such as a stall, is reported as a quarter of a second, so game time does not leap
// ahead.
constexpr double kLongestFrame = 0.25;
constexpr int kIconSize = 256;

/// The key name `Input` knows for a key, or nothing for keys the game does not use.
std::optional<std::string> keyName(SDL_Keycode key) {
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return "escape";
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return "return";
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  // SDL numbers the keypad keys 1 to 9 and then 0, so 0 needs its own test below. SDLK_KP_3 gives
  // '1' + 2, which is '3'.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
  if (key == SDLK_KP_0) return "0";
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
  return std::nullopt;
}

}  // namespace

// The two SDL handles are raw pointers released by close. The Renderer draws through sdlRenderer
// and must therefore be destroyed before it.
struct WindowBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<SoundPlayer> sound;
  bool vsync = false;
  // The one finger that acts as the pointer; it has a meaning only while fingerDown is true.
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  // Performance counter reading at the start of the current frame; 0 marks that nextFrame has not
  // run yet.
  Uint64 frameStart = 0;

  void updateScreenSize();
  Vector2 toPixels(float windowX, float windowY) const;
  void handle(const SDL_Event& event);
  void setIcon();
  void close();
};

void WindowBackend::Impl::updateScreenSize() {
  int width = 0, height = 0;
  // A failed query or a zero size leaves the previous size in Screen, so later scaling does not
  // work with zero.
  if (SDL_GetRendererOutputSize(sdlRenderer, &width, &height) == 0 && width > 0 && height > 0) {
    Screen::setSize(width, height);
  }
}

// With a window 800 units wide and a drawable of 1600 pixels, sx is 2 and an x of 100 becomes 200.
// A window size of zero gives a scale of 1 instead of a division by zero.
Vector2 WindowBackend::Impl::toPixels(float windowX, float windowY) const {
  // Window coordinates differ from drawable pixels on high-density displays.
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  float sx = windowWidth > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(windowWidth) : 1.0f;
  float sy = windowHeight > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(windowHeight) : 1.0f;
  return {windowX * sx, windowY * sy};
}

void WindowBackend::Impl::handle(const SDL_Event& event) {
  // SDL gives finger positions as fractions of the window, so these are multiplied by the pixel
  // size directly and bypass toPixels: 0.5 across 1600 pixels is 800.
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  switch (event.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
        updateScreenSize();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The renderer's textures are gone: start with empty caches.
      renderer = std::make_unique<Renderer>(sdlRenderer);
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
      // Further fingers are ignored while one is down, and their motion and release fail the id
      // test below, so Input sees a single pointer.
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
      // With natural scrolling SDL reports the values reversed; negating them gives both settings
      // the same sign convention.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // Turning the wheel towards the user (negative) moves down the list.
      if (notches != 0) {
        Input::queueScroll(toPixels(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)),
                           -notches * kScrollPerNotch);
      }
      break;
    }
    case SDL_KEYDOWN:
      // Repeats from a held key are dropped, so one press queues one key.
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
    Debug::LogWarning(std::string("The window icon cannot be read: ") + IMG_GetError());
    return;
  }
  // SDL keeps its own copy of the picture, so the surface can be freed when this method returns.
  SDL_SetWindowIcon(window, icon.get());
}

void WindowBackend::Impl::close() {
  if (sound) {
    // Audio is detached before the player is destroyed, so that it is not left holding a dead
    // object.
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

WindowBackend::WindowBackend(int width, int height, bool fullscreen) : impl_(std::make_unique<Impl>()) {
  // SDL reads this hint when a texture is created, so it has to be set before any picture is
  // loaded.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl_->window = SDL_CreateWindow(Application::productName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(width, 1), std::max(height, 1), flags);
  if (impl_->window) {
    impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl_->sdlRenderer) {
      Debug::LogWarning(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
      impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!impl_->window || !impl_->sdlRenderer) {
    // The message is copied before the clean-up, whose own SDL calls could replace it. A
    // constructor that throws gets no destructor call, so everything opened so far has to be
    // released here.
    std::string why = SDL_GetError();
    impl_->close();
    SDL_QuitSubSystem(kSubsystems);
    throw std::runtime_error("Cannot open the window: " + why);
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl_->sdlRenderer, &info) == 0) {
    // Asks the renderer what it really provides, since the software fallback is created without
    // requesting vsync. nextFrame chooses its minimum frame length from this.
    impl_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Debug::Log(std::string("Window on ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name +
               (impl_->vsync ? " with vsync" : ""));
  }
  impl_->setIcon();
  // The drawable size can differ from the requested one, in full screen or on a high-density
  // display, so Screen is set from the renderer.
  impl_->updateScreenSize();
  impl_->renderer = std::make_unique<Renderer>(impl_->sdlRenderer);
  // Failing to open audio is not fatal: sound stays null and the window works without a player.
  if (AudioDevice::open()) {
    impl_->sound = std::make_unique<SoundPlayer>();
    impl_->sound->install();
  }
}

WindowBackend::~WindowBackend() {
  impl_->close();
  SDL_QuitSubSystem(kSubsystems);
}

void WindowBackend::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) impl_->handle(event);
}

void WindowBackend::present() {
  impl_->renderer->draw();
  SDL_RenderPresent(impl_->sdlRenderer);
}

// Returns the seconds since the previous call, sleeping first when the frame was too short. The
// first call has nothing to measure from and returns the nominal 1/60.
double WindowBackend::nextFrame() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 now = SDL_GetPerformanceCounter();
  if (impl_->frameStart == 0) {
    impl_->frameStart = now;
    return kFrameCap;
  }
  double elapsed = static_cast<double>(now - impl_->frameStart) / frequency;
  double shortest = impl_->vsync ? kVsyncFloor : kFrameCap;
  if (elapsed < shortest) {
    // Without vsync, a frame that took 10 ms is about 6.67 ms short of 16.67; the cast drops the
    // fraction and the sleep is 6 ms. The clock is read again afterwards because a sleep can last
    // longer than requested.
    SDL_Delay(static_cast<Uint32>((shortest - elapsed) * 1000.0));
    now = SDL_GetPerformanceCounter();
    elapsed = static_cast<double>(now - impl_->frameStart) / frequency;
  }
  // The reading after the sleep is stored, so the time slept counts in this frame and not again in
  // the next.
  impl_->frameStart = now;
  return std::clamp(elapsed, 0.0, kLongestFrame);
}

bool WindowBackend::screenshot(const std::filesystem::path& file) {
  // The frame is drawn again and read before any present, because SDL leaves the back buffer
  // undefined once it has been presented.
  impl_->renderer->draw();
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(impl_->sdlRenderer, &width, &height) != 0) return false;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
  // Pixels are requested in the surface's own format so that they need no conversion, and with its
  // pitch because rows may be padded.
  if (!surface ||
      SDL_RenderReadPixels(impl_->sdlRenderer, nullptr, SDL_PIXELFORMAT_RGB888, surface->pixels, surface->pitch) != 0) {
    Debug::LogError(std::string("Cannot read the window's picture: ") + SDL_GetError());
    return false;
  }
  if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    Debug::LogError("Cannot save the screenshot " + file.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

SDL_Window* WindowBackend::window() const { return impl_->window; }

bool WindowBackend::hasVsync() const { return impl_->vsync; }

}  // namespace engine
