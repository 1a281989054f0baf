#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/engine/Texture2D.h"

struct SDL_Renderer;

namespace engine {

/// Draws the loaded scenes through an SDL renderer: the cameras' clear colours and
/// viewports, images (SVG or PNG pictures, or plain rectangles) tinted by their colour and
/// their button's state, text labels in the font of their script, clipping inside scroll
/// views. Drawing reads the scene and never changes it.
class Renderer {
 public:
  explicit Renderer(SDL_Renderer* target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws one frame into the target (which has the screen's pixel size).
  void draw();

  /// Renders the current state offscreen at the screen's size into a PNG file.
  static bool renderToPng(const std::filesystem::path& file);
  /// Renders the current state offscreen at the screen's size into a picture.
  static std::optional<Texture2D> renderToPicture();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
