#pragma once

#include <SDL_rect.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Texture2D.h"

struct SDL_Renderer;

namespace engine {

class RasterCache;

/// Draws the loaded scenes through an SDL renderer: the cameras' clear colours and
/// viewports, images (SVG or PNG pictures, or plain rectangles) tinted by their colour and
/// their button's state, text labels in the font of their script, clipping inside scroll
/// views. A frame is first laid out as a list of drawing steps; comparing it with the one
/// drawn before tells what changed, so that only that is drawn again. Drawing reads the
/// scene and never changes it.
class Renderer {
 public:
  explicit Renderer(SDL_Renderer* target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws one whole frame into the target (which has the screen's pixel size).
  void draw();
  /// Draws what changed since the frame this call drew last into a target that still holds
  /// that frame, and returns the rectangles it drew again: none when nothing changed, the
  /// whole screen the first time and after `forgetShown`. Where nothing changed the pixels
  /// are those a whole frame would draw. With `everything`, a change draws the whole frame
  /// (for a target that keeps nothing from one frame to the next).
  std::vector<SDL_Rect> drawChanges(bool everything = false);
  /// The target no longer holds the last frame `drawChanges` drew (it was lost, resized or
  /// shown elsewhere): the next call draws everything.
  void forgetShown();
  /// Makes one picture that a hidden image will need, at the size the image has now, so
  /// that showing it (a round after the menu) finds it made; for frames with time to
  /// spare. A picture not in the cache folder yet is rasterised aside (`RasterWorker`) and
  /// made in a later call. False when there was none to make or wait for.
  bool prefetch();
  /// Keeps the texts of the first frame in `texts` and, in the first frame of a later
  /// start, reads them back from it rather than laying them out and drawing them (the
  /// window's renderer does; the offscreen ones do not). Null keeps none.
  void keepFirstTexts(const RasterCache* texts);

  /// Renders the current state offscreen at the screen's size into a PNG file.
  static bool renderToPng(const std::filesystem::path& file);
  /// Writes `picture` as a PNG file; false, with the reason in the log, when the file could
  /// not be written whole (a missing folder, a full disk).
  static bool savePng(const Texture2D& picture, const std::filesystem::path& file);
  /// Renders the current state offscreen at the screen's size into a picture.
  static std::optional<Texture2D> renderToPicture();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
