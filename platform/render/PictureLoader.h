#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {

class RasterCache;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// Reads picture files into SDL surfaces: SVG is rasterised at the pixel size it will be
/// shown at (so it stays sharp at any screen size), PNG and other bitmaps load as they are.
class PictureLoader {
 public:
  /// A picture's own size in pixels; an SVG's may have fractions.
  struct Size {
    float width = 0;
    float height = 0;
  };

  /// True for a vector picture (.svg), which is rasterised per size.
  static bool isVector(const std::filesystem::path& file);
  /// The size an SVG declares on its root element: its `width` and `height`, each taken
  /// from the `viewBox` where it is missing or relative, in pixels at 96 per inch (as the
  /// rasteriser reads them). Nothing when it declares none. Reads only the file's start.
  static std::optional<Size> declaredSize(const std::filesystem::path& file);
  /// The same from the text of an SVG's start.
  static std::optional<Size> declaredSizeIn(std::string_view svg);
  /// The picture's own size: an SVG's declared one (it is rasterised to learn it only when
  /// it declares none), a bitmap's pixels. Nothing when the file cannot be read.
  static std::optional<Size> naturalSize(const std::filesystem::path& file);
  /// The picture at `width` x `height` pixels: an SVG is rasterised once, at the larger of
  /// the two scales its natural size needs, shrunk along the other axis to the size asked,
  /// and kept in the `RasterCache`, which gives it back on later calls and starts; a bitmap
  /// ignores the size. A raster without any transparency comes with the blend mode none.
  /// Null (with the SDL error set) when it cannot be read.
  static SurfacePtr load(const std::filesystem::path& file, int width, int height);
  /// The same with the natural size already known.
  static SurfacePtr load(const std::filesystem::path& file, Size natural, int width, int height);
  /// The same through `cache` (for a thread of its own: the shared cache follows the
  /// configuration, which only the main thread reads).
  static SurfacePtr load(const std::filesystem::path& file, Size natural, int width, int height,
                         const RasterCache& cache);
  /// How many times a vector picture has been rasterised in this process.
  static std::uint64_t rasterisations();
};

}  // namespace engine
