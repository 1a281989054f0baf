/*
 * Checks that a picture can be rasterised in the background into a cache folder. A request returns
 * without a result; the test polls until the raster is reported done and then reads it from the
 * folder with a cache of its own.
 */
#include "platform/render/RasterWorker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/render/RasterCache.h"

using namespace engine;

namespace {

TEST(RasterWorkerTest, RasterisesAsideIntoTheFolderOncePerPictureAndSize) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("krasp-worker-" + std::to_string(::getpid()));
  const auto wire = std::filesystem::path(KRASP_TEST_ASSETS) / "pictures" / "wire_green.svg";
  const PictureLoader::Size natural{160, 700};
  const std::uint64_t before = PictureLoader::rasterisations();
  RasterWorker::request(wire, natural, 40, 175, folder);
  RasterWorker::request(wire, natural, 40, 175, folder);  // asked twice, made once
  // Waits 400 times 5 milliseconds, at least two seconds, before giving up, so a stuck worker
  // fails the test instead of hanging it.
  for (int i = 0; i < 400 && !RasterWorker::done(wire, 40, 175); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(RasterWorker::done(wire, 40, 175));
  EXPECT_EQ(RasterWorker::waiting(), 0u);
  EXPECT_EQ(PictureLoader::rasterisations(), before + 1);
  EXPECT_FALSE(RasterWorker::done(wire, 41, 175)) << "another size was never asked for";
  SurfacePtr kept = RasterCache(folder).find(wire, 40, 175);
  ASSERT_TRUE(kept) << "the raster is in the folder";
  EXPECT_EQ(kept->w, 40);
  EXPECT_EQ(kept->h, 175);
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

}  // namespace
