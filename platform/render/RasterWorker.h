#pragma once

#include <filesystem>
#include <string>

#include "platform/render/PictureLoader.h"

namespace engine {

/// Rasterises pictures on a thread of its own into a cache folder, for pictures that are not
/// shown yet: the frames go on meanwhile, and the picture, once wanted, is read back from
/// the folder in a fraction of the time. One thread for the process, started by the first
/// request and left to end with the process (so that closing never waits for a picture);
/// it touches nothing but the picture file and the folder. Main thread only.
class RasterWorker {
 public:
  /// Asks for `picture` at `width` x `height` in `folder` (the cache folder's pictures);
  /// a request already made is not made again.
  static void request(const std::filesystem::path& picture, PictureLoader::Size natural, int width, int height,
                      const std::filesystem::path& folder);
  /// True once the request for `picture` at that size has been done: its raster is in the
  /// folder, or it could not be made.
  static bool done(const std::filesystem::path& picture, int width, int height);
  /// Requests not done yet.
  static std::size_t waiting();
};

}  // namespace engine
