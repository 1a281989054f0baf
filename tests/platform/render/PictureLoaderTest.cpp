/*
 * Checks how a picture's size is found and how it is turned into pixels. The size is read from the
 * root element of the SVG text where one is declared, and a rasterisation is the fallback. Sizes
 * found this way are compared with what SDL_image produces for the bundled pictures. Loading at a
 * requested size must give exactly that size from one rasterisation. The tests share the
 * process-wide rasterisation counter, so they compare it with a value taken just before the step
 * they measure.
 */
#include "platform/render/PictureLoader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestEnvironment.h"

using namespace engine;
using Size = PictureLoader::Size;

namespace {

const std::filesystem::path kPictures = std::filesystem::path(KRASP_TEST_ASSETS) / "pictures";

class PictureLoaderTest : public KraspTest {
 protected:
  // The temporary stream closes at the end of its statement, so the content is on disk before the
  // path is returned.
  std::filesystem::path write(const std::string& name, const std::string& svg) const {
    auto file = dataDir() / name;
    std::ofstream(file, std::ios::binary) << svg;
    return file;
  }
};

TEST_F(PictureLoaderTest, TheDeclaredSizeComesFromTheRootElement) {
  struct Case {
    const char* name;
    std::string svg;
    std::optional<Size> size;
  };
  // The leading > closes the root tag left open in the cases. The inner 999 x 999 rectangle and
  // its stroke-width would show up in the result if attributes were read beyond the root or
  // matched by a part of their name.
  const std::string body = R"(><rect width="999" height="999" stroke-width="7"/></svg>)";
  // CSS lengths count 96 pixels to the inch, so 1in, 72pt, 2.54cm, 25.4mm and 6pc each make 96. A
  // missing side is taken from the viewBox as it stands, not scaled by the aspect: width 50 with a
  // 10 x 20 box gives 50 x 20, not 50 x 100.
  const std::vector<Case> cases = {
      {"width and height",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="900" height="150" viewBox="0 0 9 1.5")" + body,
       Size{900, 150}},
      {"viewBox alone", R"(<svg viewBox="0 0 160 700")" + body, Size{160, 700}},
      {"viewBox with commas", R"(<svg viewBox="-5,-5, 30 ,40")" + body, Size{30, 40}},
      {"width alone, height from the viewBox", R"(<svg width="50" viewBox="0 0 10 20")" + body, Size{50, 20}},
      {"fractions and px", R"(<svg width="100.5px" height="0.25e3")" + body, Size{100.5f, 250}},
      {"absolute units", R"(<svg width="1in" height="72pt")" + body, Size{96, 96}},
      {"metric units", R"(<svg width="2.54cm" height="25.4mm")" + body, Size{96, 96}},
      {"picas", R"(<svg width="6pc" height="12pc")" + body, Size{96, 192}},
      {"relative lengths give way to the viewBox", R"(<svg width="100%" height="2em" viewBox="0 0 30 40")" + body,
       Size{30, 40}},
      {"quotes, spaces and lines", "<svg\n  width = '64'\n\theight=\"32\"\n" + body, Size{64, 32}},
      {"after a declaration, comment and doctype",
       "<?xml version=\"1.0\"?>\n<!-- width=\"1\" -->\n<!DOCTYPE svg [ <!ENTITY a \"b\"> ]>\n<svg width=\"12\" "
       "height=\"34\"" +
           body,
       Size{12, 34}},
      {"a prefixed root", R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="8" height="9")" + body, Size{8, 9}},
      {"only the content has sizes", "<svg" + body, std::nullopt},
      {"a zero width without a viewBox", R"(<svg width="0" height="10")" + body, std::nullopt},
      {"a root that never ends", R"(<svg width="10" height="10")", std::nullopt},
      {"not a picture", "<html width=\"10\" height=\"10\"></html>", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    auto size = PictureLoader::declaredSizeIn(c.svg);
    // Stops before the comparison below would read an expected size that is not there.
    ASSERT_EQ(size.has_value(), c.size.has_value()) << c.name;
    if (!size) continue;
    EXPECT_NEAR(size->width, c.size->width, 0.01) << c.name;
    EXPECT_NEAR(size->height, c.size->height, 0.01) << c.name;
  }
}

TEST_F(PictureLoaderTest, EveryShippedPictureDeclaresTheSizeItIsRasterisedAt) {
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kPictures)) {
    if (!PictureLoader::isVector(entry.path())) continue;
    ++pictures;
    const std::string name = entry.path().filename().string();
    auto declared = PictureLoader::declaredSize(entry.path());
    ASSERT_TRUE(declared.has_value()) << name;
    SurfacePtr natural(IMG_Load(entry.path().c_str()), SDL_FreeSurface);
    ASSERT_TRUE(natural) << name << ": " << IMG_GetError();
    // A fractional declared size is rounded up to whole pixels, as 100.5 would become 101.
    EXPECT_EQ(static_cast<int>(std::ceil(declared->width)), natural->w) << name;
    EXPECT_EQ(static_cast<int>(std::ceil(declared->height)), natural->h) << name;
  }
  // Without this the test would pass on a folder where the loop found nothing to check.
  EXPECT_GT(pictures, 10);
}

TEST_F(PictureLoaderTest, ANaturalSizeIsReadWithoutRasterisingUnlessNoneIsDeclared) {
  const std::uint64_t before = PictureLoader::rasterisations();
  auto wire = PictureLoader::naturalSize(kPictures / "wire_red.svg");
  ASSERT_TRUE(wire.has_value());
  EXPECT_FLOAT_EQ(wire->width, 160);
  EXPECT_FLOAT_EQ(wire->height, 700);
  EXPECT_EQ(PictureLoader::rasterisations(), before) << "the declared size is read, not rasterised";

  auto undeclared = write("undeclared.svg", R"(<svg xmlns="http://www.w3.org/2000/svg">)"
                                            R"(<rect x="0" y="0" width="30" height="20" fill="red"/></svg>)");
  // The root has neither width, height nor viewBox, so the size can only come from drawing the 30
  // x 20 rectangle.
  auto size = PictureLoader::naturalSize(undeclared);
  ASSERT_TRUE(size.has_value());
  EXPECT_FLOAT_EQ(size->width, 30) << "the drawing's bounds";
  EXPECT_FLOAT_EQ(size->height, 20);
  EXPECT_EQ(PictureLoader::rasterisations(), before + 1) << "without a declared size it is rasterised once";
  EXPECT_FALSE(PictureLoader::naturalSize(dataDir() / "missing.svg").has_value());
}

TEST_F(PictureLoaderTest, ASizeIsMadeByOneRasterisation) {
  struct Case {
    int width, height;
  };
  // A 160 x 700 wire: tall and narrow sizes, a size a pixel short of its aspect either
  // way, and a square that only the height's scale covers.
  const std::vector<Case> cases = {{33, 143}, {34, 143}, {33, 145}, {160, 700}, {100, 100}, {40, 20}, {1, 1}};
  const auto file = kPictures / "wire_red.svg";
  for (const Case& c : cases) {
    const std::uint64_t before = PictureLoader::rasterisations();
    SurfacePtr raster = PictureLoader::load(file, c.width, c.height);
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    ASSERT_TRUE(raster) << size;
    EXPECT_EQ(PictureLoader::rasterisations(), before + 1) << size;
    // The raster has the size asked for even where the aspect differs: 100 x 100 stays square
    // although the wire is 160 x 700.
    EXPECT_EQ(raster->w, c.width) << size << ": drawn pixel for pixel";
    EXPECT_EQ(raster->h, c.height) << size;
  }
}

TEST_F(PictureLoaderTest, AnOpaqueRasterComesWithoutBlendingFromTheRasteriserAndTheCache) {
  struct Case {
    const char* name;
    const char* svg;
    SDL_BlendMode blend;
  };
  // The second drawing fills only the upper 4 of its 8 rows. The rest stays transparent, so that
  // raster must keep blending.
  const std::vector<Case> cases = {
      {"opaque.svg", R"(<svg width="8" height="8"><rect width="8" height="8" fill="#123456"/></svg>)",
       SDL_BLENDMODE_NONE},
      {"holed.svg", R"(<svg width="8" height="8"><rect width="8" height="4" fill="#123456"/></svg>)",
       SDL_BLENDMODE_BLEND},
  };
  for (const Case& c : cases) {
    const auto file = write(c.name, c.svg);
    // Both passes load the same file at the same size: the first makes the raster, the second
    // reads back the stored one. A blend mode set only when rasterising would fail on the second
    // pass.
    for (const char* made : {"rasterised", "from the cache"}) {
      SurfacePtr raster = PictureLoader::load(file, 16, 16);
      ASSERT_TRUE(raster) << c.name;
      // Starts at a value neither case expects, so a mode that was never written cannot pass for a
      // match.
      SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
      ASSERT_EQ(SDL_GetSurfaceBlendMode(raster.get(), &blend), 0);
      EXPECT_EQ(blend, c.blend) << c.name << ", " << made;
    }
  }
}

}  // namespace
