#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A picture in memory, 24-bit RGB without alpha, rows from the top. It can take the
/// screen's pixels from the last drawn picture and be written out as PNG.
class Texture2D {
 public:
  /// What the drawing backend gives: the whole screen's picture, or nothing when it cannot.
  using ScreenReader = std::function<std::optional<Texture2D>()>;

  /// A black picture of `width` x `height` pixels.
  Texture2D(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Three bytes a pixel, row after row from the top.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }

  /// Copies the screen's pixels into this picture, from the screen's lower-left corner over
  /// this picture's size; false (and nothing changed) when no backend can read the screen.
  bool ReadPixels();
  /// The picture as a PNG file's bytes; nothing when encoding failed.
  std::optional<std::string> EncodeToPNG() const;

  /// Installed by the drawing backend (null when it goes).
  static void setScreenReader(ScreenReader reader);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
