#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

/// Pictures rasterised before, kept as plain pixels in a folder of the cache so that a
/// later start reads them back (a fraction of a millisecond) instead of rasterising them
/// again (up to tens of milliseconds for a full-screen picture). An entry stands for one
/// picture file as it was (its path, length and modification time) at one pixel size; a
/// changed file simply makes new entries. The folder is kept under a size, the entries
/// used longest ago going first. Nothing here is needed: a missing, damaged or unwritable
/// entry only means rasterising again.
class RasterCache {
 public:
  static constexpr std::uintmax_t kDefaultLimit = 96u * 1024 * 1024;

  explicit RasterCache(std::filesystem::path folder, std::uintmax_t limitBytes = kDefaultLimit);

  /// The raster of `picture` made for `width` x `height`, as stored (its pixels mapped from
  /// the file, which the surface's own deleter unmaps); null when there is none.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> find(const std::filesystem::path& picture, int width,
                                                                int height) const;
  /// Keeps `raster` (RGBA32, its blend mode none when it is opaque) as the one of `picture`
  /// for `width` x `height`; false when it could not be written.
  bool store(const std::filesystem::path& picture, int width, int height, const SDL_Surface& raster) const;

  /// The cache of the game's cache folder ("pictures" in `Application::cachePath()`).
  static const RasterCache& shared();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path entryFor(const std::filesystem::path& picture, int width, int height) const;
  void trim() const;

  std::filesystem::path folder_;
  std::uintmax_t limit_;
};

}  // namespace engine
