#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/Texture2D.h"
#include "platform/render/Backend.h"
#include "platform/render/RendererChoice.h"

struct SDL_Window;

namespace engine {

/// The desktop window: shows the game in a resizable SDL window (portrait by default),
/// turns mouse, touch, wheel and key events into `Input`, paces frames to the display (or
/// to 60 per second) and makes sounds heard unless muted. The screen is the window's
/// drawable size; a window wider than tall is held as a device in landscape. One window
/// per process.
class WindowBackend : public Backend {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  /// Canvas units one wheel notch scrolls.
  static constexpr float kScrollPerNotch = 120;

  /// Opens the window titled "Krasp" and the sound; throws std::runtime_error when no
  /// window can be opened; one larger than the display's usable area is fitted into it,
  /// keeping its aspect, with a line in the log. It draws with the `renderer` kind when one
  /// is given, else with the one SDL_RENDER_DRIVER names, else with the one `RendererChoice`
  /// decided for this display (deciding it now, once, when there is none yet).
  explicit WindowBackend(int width = kDefaultWidth, int height = kDefaultHeight, bool fullscreen = false,
                         std::optional<RendererChoice::Kind> renderer = std::nullopt);

  struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(Size, Size) = default;
  };
  /// `wanted` scaled down, keeping its aspect, until it fits in `area`; unchanged when it fits.
  static Size fitInside(Size wanted, Size area);
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  void pollEvents() override;
  void present() override;
  double nextFrame() override;
  /// Resizes the window (its drawable size in pixels, on a high-density display).
  bool resize(int width, int height) override;
  bool screenshot(const std::filesystem::path& file) override;
  Presented lastPresent() const override;
  /// Paused while the window is hidden or minimised; sounds are held meanwhile, and the
  /// first frame after it comes back is an ordinary one, with no catch-up of the time away.
  bool isPaused() const override;
  void waitWhilePaused() override;

  /// The SDL window, for tools and tests.
  SDL_Window* window() const;
  /// True when presenting waits for the display's refresh.
  bool hasVsync() const;
  /// How many presents have drawn and shown a picture since the window opened. A present
  /// that finds nothing changed skips drawing and is not counted, nor are screenshots.
  std::uint64_t drawnFrames() const;

 private:
  /// Draws the current state and reads the window's pixels back.
  std::optional<Texture2D> readPicture();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
