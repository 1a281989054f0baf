#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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

  /// The raster kept under `name` (the start of its file's name: letters, digits, "-")
  /// for `identity`, a text that holds everything the raster was made from; null when
  /// there is none.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> find(const std::string& name,
                                                                const std::string& identity) const;
  /// Keeps `raster` (RGBA32) under `name` for `identity`; false when it could not be written.
  bool store(const std::string& name, const std::string& identity, const SDL_Surface& raster) const;

  /// What makes a file that one as it is now: its absolute path, length and modification
  /// time, one to a line; empty when it cannot be read.
  static std::string fileIdentity(const std::filesystem::path& file);

  /// The cache of the game's cache folder ("pictures" in `Application::cachePath()`).
  static const RasterCache& shared();
  /// The cache of drawn texts ("texts" in `Application::cachePath()`), kept smaller.
  static const RasterCache& texts();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path entryFor(const std::filesystem::path& picture, int width, int height) const;
  std::filesystem::path entryFor(const std::string& name, const std::string& identity) const;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> read(const std::filesystem::path& entry) const;
  bool write(const std::filesystem::path& entry, const SDL_Surface& raster) const;
  void trim() const;

  std::filesystem::path folder_;
  std::uintmax_t limit_;
};

}  // namespace engine
