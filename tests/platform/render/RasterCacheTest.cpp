/*
 * Checks the folder of stored rasters that saves rasterising a picture again at the next start. An
 * entry is stored and found either by picture and pixel size or by a name and an identity string,
 * and must come back only while its whole key still matches. The tests then change the picture,
 * damage entries on disk, age files and block the folder; a lookup must then find nothing instead
 * of giving wrong pixels. File times carry both the picture's last change and an entry's last use,
 * so several tests move them by hand. The last test goes through the picture loader, which uses
 * the shared cache.
 */
#include "platform/render/RasterCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/PictureLoader.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

/// A `width` x `height` RGBA raster whose every pixel differs from its neighbours.
SurfacePtr pattern(int width, int height, int seed = 0) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by pitch, which may be larger than width times 4.
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    // Here x counts bytes, four to a pixel. The value wraps at 256; the same channel differs by 28
    // from one pixel to the next and by 13 from one row to the next, so shifted rows or columns
    // are noticed.
    for (int x = 0; x < width * 4; ++x) row[x] = static_cast<Uint8>(x * 7 + y * 13 + seed);
  }
  return surface;
}

// Compares row by row over the visible width, since the two surfaces may have different pitches
// and the padding behind a row has no defined content. The byte count assumes 4 bytes a pixel,
// which holds for the RGBA surfaces used here.
bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
  for (int y = 0; y < a.h; ++y) {
    if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                    static_cast<const Uint8*>(b.pixels) + y * b.pitch, static_cast<std::size_t>(a.w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

class RasterCacheTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    picture_ = dataDir() / "wire.svg";
    // The picture has to exist on disk because its length and time of change are part of an
    // entry's key. The rasters stored for it are made by pattern, not drawn from it.
    std::ofstream(picture_) << R"(<svg width="16" height="70"></svg>)";
  }
  std::filesystem::path folder() const { return dataDir() / "rasters"; }
  std::vector<std::filesystem::path> entries() const {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // With an error code a folder that does not exist yet gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder(), error)) found.push_back(entry.path());
    return found;
  }

  std::filesystem::path picture_;
};

TEST_F(RasterCacheTest, AStoredRasterComesBackAsItWasForItsSizeOnly) {
  RasterCache cache(folder());
  EXPECT_FALSE(cache.find(picture_, 7, 5)) << "nothing stored yet";
  SurfacePtr raster = pattern(7, 31);
  // The raster is 31 rows high but filed under 30, so the lookup must go by the size asked for and
  // still return all 31 rows.
  ASSERT_TRUE(cache.store(picture_, 7, 30, *raster)) << "kept for the size asked, whatever the raster's own";
  SurfacePtr found = cache.find(picture_, 7, 30);
  ASSERT_TRUE(found);
  EXPECT_TRUE(samePixels(*found, *raster));
  EXPECT_FALSE(cache.find(picture_, 8, 30)) << "another size";
  EXPECT_FALSE(cache.find(dataDir() / "other.svg", 7, 30)) << "another picture";
  EXPECT_EQ(entries().size(), 1u) << "no partial file left beside";
}

TEST_F(RasterCacheTest, AnEntryByNameComesBackForItsWholeIdentityOnly) {
  RasterCache cache(folder());
  const std::string identity = "font.ttf\n1234\n99\nDefuse the bomb";
  EXPECT_FALSE(cache.find("text", identity)) << "nothing stored yet";
  SurfacePtr raster = pattern(40, 12, 3);
  ASSERT_TRUE(cache.store("text", identity, *raster));
  SurfacePtr found = cache.find("text", identity);
  ASSERT_TRUE(found);
  EXPECT_TRUE(samePixels(*found, *raster));
  // Three near misses: one character more at the end, one fewer at the start and one digit changed
  // in the middle.
  for (const std::string& other :
       {identity + " ", identity.substr(1), std::string("font.ttf\n1234\n98\nDefuse the bomb")}) {
    EXPECT_FALSE(cache.find("text", other)) << other;
  }
  EXPECT_FALSE(cache.find("label", identity)) << "another name";
  ASSERT_EQ(entries().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests that the file
  // name begins with the entry's name.
  EXPECT_EQ(entries()[0].filename().string().rfind("text-", 0), 0u) << entries()[0];
}

TEST_F(RasterCacheTest, AFileIsIdentifiedByItsPathLengthAndChange) {
  const std::string before = RasterCache::fileIdentity(picture_);
  EXPECT_NE(before.find(std::filesystem::absolute(picture_).string()), std::string::npos) << before;
  EXPECT_EQ(RasterCache::fileIdentity(picture_), before);
  // Appending one byte changes the length, so the identity differs even if the file system's clock
  // has not ticked between the two writes.
  std::ofstream(picture_, std::ios::app) << " ";
  EXPECT_NE(RasterCache::fileIdentity(picture_), before) << "a longer file";
  EXPECT_EQ(RasterCache::fileIdentity(dataDir() / "missing.svg"), "");
}

TEST_F(RasterCacheTest, AChangedPictureIsRasterisedAgain) {
  RasterCache cache(folder());
  SurfacePtr raster = pattern(4, 4);
  ASSERT_TRUE(cache.store(picture_, 4, 4, *raster));
  std::ofstream(picture_, std::ios::trunc) << R"(<svg width="16" height="70"><rect/></svg>)";
  EXPECT_FALSE(cache.find(picture_, 4, 4)) << "new content";
  ASSERT_TRUE(cache.store(picture_, 4, 4, *raster));
  // Only the time moves here while content and length stay the same, so the time of change alone
  // must make the entry stale.
  std::filesystem::last_write_time(picture_, std::filesystem::last_write_time(picture_) + std::chrono::seconds(5));
  EXPECT_FALSE(cache.find(picture_, 4, 4)) << "same length, changed since";
}

TEST_F(RasterCacheTest, ADamagedEntryIsIgnored) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  // Each case alters the raw bytes of a valid entry. In the size case four bytes of 0x7f make
  // 2139062143 as a 32-bit number in either byte order, which must be refused and not used to
  // allocate or read rows.
  const std::vector<Case> cases = {
      {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() - 3); }},
      {"longer than its rows", [](std::string& bytes) { bytes += "x"; }},
      {"another kind of file", [](std::string& bytes) { bytes[0] = 'P'; }},
      {"an absurd size", [](std::string& bytes) { std::memset(bytes.data() + 8, 0x7f, 4); }},
      {"empty", [](std::string& bytes) { bytes.clear(); }},
  };
  RasterCache cache(folder());
  SurfacePtr raster = pattern(6, 3);
  for (const Case& c : cases) {
    // Stored anew for each case, so the damage of the one before does not carry over. It replaces
    // the same entry, which is why the count below stays at one.
    ASSERT_TRUE(cache.store(picture_, 6, 3, *raster));
    ASSERT_EQ(entries().size(), 1u);
    const auto entry = entries()[0];
    std::string bytes;
    {
      std::ifstream in(entry, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.damage(bytes);
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(cache.find(picture_, 6, 3)) << c.name;
  }
}

TEST_F(RasterCacheTest, TheFolderStaysUnderItsLimitLosingWhatWasUsedLongestAgo) {
  // Each entry of a 10 x 10 raster takes a little over 400 bytes: the limit holds four.
  RasterCache cache(folder(), 1800);
  SurfacePtr raster = pattern(10, 10);
  for (int size = 1; size <= 4; ++size) {
    ASSERT_TRUE(cache.store(picture_, size, size, *raster));
    // Apart in time, in the order stored.
    for (const auto& entry : entries()) {
      // Each round ages what is already there by 10 seconds, so after four rounds the entries are
      // about 40, 30, 20 and 10 seconds old, the first stored being the oldest.
      std::filesystem::last_write_time(entry, std::filesystem::last_write_time(entry) - std::chrono::seconds(10));
    }
  }
  ASSERT_EQ(entries().size(), 4u);
  // A lookup counts as use and renews the entry's time. Size 1 thereby becomes recent, and size 2
  // is left as the oldest when the next store trims the folder.
  ASSERT_TRUE(cache.find(picture_, 1, 1)) << "the oldest, used again";
  ASSERT_TRUE(cache.store(picture_, 5, 5, *raster));
  EXPECT_LE(entries().size(), 3u) << "trimmed below the limit";
  EXPECT_TRUE(cache.find(picture_, 5, 5)) << "the newest stays";
  EXPECT_TRUE(cache.find(picture_, 1, 1)) << "just used, it stays";
  EXPECT_FALSE(cache.find(picture_, 2, 2)) << "used longest ago, it went";
}

TEST_F(RasterCacheTest, APartialEntryLeftByAnEndedProcessIsCleared) {
  RasterCache cache(folder());
  // Made by hand, since the leftovers must lie in the folder before the first store.
  std::filesystem::create_directories(folder());
  const auto old = folder() / "wire-4x4-0123456789abcdef.raster.4242.new";
  const auto fresh = folder() / "wire-5x5-0123456789abcdef.raster.4243.new";
  std::ofstream(old) << "half written";
  std::ofstream(fresh) << "being written";
  // Age is what tells the two apart: five minutes old is taken as abandoned, while the one written
  // just now must be left to its writer.
  std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  SurfacePtr raster = pattern(4, 4);
  ASSERT_TRUE(cache.store(picture_, 4, 4, *raster));
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(fresh)) << "another process may still be writing it";
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenOnlyMeansRasterisingAgain) {
  // A regular file at the folder's path makes it impossible to create the folder or write below
  // it.
  std::ofstream(folder()) << "a file where the folder would be";
  RasterCache cache(folder());
  SurfacePtr raster = pattern(3, 3);
  EXPECT_FALSE(cache.store(picture_, 3, 3, *raster));
  EXPECT_FALSE(cache.find(picture_, 3, 3));
}

TEST_F(RasterCacheTest, ThePictureLoaderRasterisesAPictureAndSizeOnceForEveryStart) {
  const auto wire = std::filesystem::path(KRASP_TEST_ASSETS) / "pictures" / "wire_blue.svg";
  // The cache begins without this wire at 40 x 175, so exactly one of the two loads below has to
  // rasterise.
  const std::uint64_t before = PictureLoader::rasterisations();
  SurfacePtr first = PictureLoader::load(wire, 40, 175);
  SurfacePtr again = PictureLoader::load(wire, 40, 175);
  ASSERT_TRUE(first);
  ASSERT_TRUE(again);
  EXPECT_EQ(PictureLoader::rasterisations(), before + 1) << "the second load reads the cache folder";
  EXPECT_TRUE(samePixels(*first, *again));
  EXPECT_TRUE(PictureLoader::load(wire, 41, 175));
  EXPECT_EQ(PictureLoader::rasterisations(), before + 2) << "another size is rasterised";
  EXPECT_TRUE(std::filesystem::exists(RasterCache::shared().folder()));
}

}  // namespace
