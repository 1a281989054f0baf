#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// Reads picture files into SDL surfaces: SVG is rasterised at the pixel size it will be
/// shown at (so it stays sharp at any screen size), PNG and other bitmaps load as they are.
class PictureLoader {
 public:
  /// True for a vector picture (.svg), which is rasterised per size.
  static bool isVector(const std::filesystem::path& file);
  /// The picture's own size in pixels; false when the file cannot be read.
  static bool naturalSize(const std::filesystem::path& file, int& width, int& height);
  /// The picture covering `width` x `height` pixels: an SVG is rasterised so that it fills
  /// the larger of the two scales (stretching it afterwards only shrinks); a bitmap ignores
  /// the size. Null (with the SDL error set) when it cannot be read.
  static SurfacePtr load(const std::filesystem::path& file, int width, int height);
  /// How many times a vector picture has been rasterised in this process.
  static std::uint64_t rasterisations();
};

}  // namespace engine
