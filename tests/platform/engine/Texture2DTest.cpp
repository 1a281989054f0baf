/*
 * Exercises a texture's pixel storage, its size limits and its conversion from and to picture
 * files. Test pictures are generated in memory with known colours, loaded into a texture and then
 * sampled at chosen pixels. A load that succeeds replaces size, pixels and revision, while a
 * refused one must leave size and revision as they were.
 */
#include "platform/engine/Texture2D.h"

#include <gtest/gtest.h>

#include "tests/support/TestPictures.h"

using engine::Texture2D;

namespace {

constexpr SDL_Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kSeeThrough{0, 255, 0, 128};

/// The RGBA of pixel (x, y), y from the top.
SDL_Color pixel(const Texture2D& texture, int x, int y) {
  const auto& p = texture.pixels();
  // Rows are stored from the top with four bytes a pixel. In a 3 x 2 texture, pixel (2, 1) starts
  // at (1 * 3 + 2) * 4 = 20, the last four of 24 bytes. The formula does not fit an RGB24 texture,
  // which has three bytes a pixel.
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width()) + static_cast<std::size_t>(x)) * 4;
  return {p[at], p[at + 1], p[at + 2], p[at + 3]};
}

void expectNear(SDL_Color got, SDL_Color want, int tolerance, const char* where) {
  EXPECT_NEAR(got.r, want.r, tolerance) << where;
  EXPECT_NEAR(got.g, want.g, tolerance) << where;
  EXPECT_NEAR(got.b, want.b, tolerance) << where;
  EXPECT_NEAR(got.a, want.a, tolerance) << where;
}

TEST(Texture2DTest, MadeTransparentWithinThePlatformsSizes) {
  auto texture = Texture2D::Create(3, 2);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->pixels().size(), 3u * 2 * 4);
  expectNear(pixel(*texture, 2, 1), {0, 0, 0, 0}, 0, "a new texture is transparent");
  EXPECT_NE(Texture2D::Create(1, 1)->id(), texture->id());
  // Zero and negative sides are refused as well as sides beyond kMaxSide, and one bad side is
  // enough.
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-1, 5}, {Texture2D::kMaxSide + 1, 1}, {1, 65535}}) {
    EXPECT_FALSE(Texture2D::Create(w, h)) << w << " x " << h;
  }
  EXPECT_TRUE(Texture2D::Create(Texture2D::kMaxSide, 1));

  Texture2D screen(3, 2);
  EXPECT_EQ(screen.format(), Texture2D::Format::RGB24);
  EXPECT_EQ(screen.pixels().size(), 3u * 2 * 3) << "a screen picture has no alpha";
  Texture2D copy = screen;
  EXPECT_NE(copy.id(), screen.id()) << "a copy is drawn from its own pixels";
}

TEST(Texture2DTest, LoadsPngAndJpegTakingTheirSize) {
  auto texture = Texture2D::Create(300, 200);
  const auto before = texture->revision();
  ASSERT_TRUE(texture->LoadImage(testpictures::png(40, 10, kRed, kSeeThrough)));
  EXPECT_EQ(texture->width(), 40);
  EXPECT_EQ(texture->height(), 10);
  EXPECT_NE(texture->revision(), before);
  expectNear(pixel(*texture, 5, 5), kRed, 0, "left half of the png");
  expectNear(pixel(*texture, 35, 5), kSeeThrough, 0, "right half keeps its alpha");

  ASSERT_TRUE(texture->LoadImage(testpictures::jpeg(64, 32, kRed, kBlue)));
  EXPECT_EQ(texture->width(), 64);
  EXPECT_EQ(texture->height(), 32);
  // JPEG is lossy, hence the tolerance of 12 where the png is compared exactly. Columns 8 and 56
  // lie far from the colour edge at 32, where compression blurs most.
  expectNear(pixel(*texture, 8, 16), kRed, 12, "left half of the jpeg");
  expectNear(pixel(*texture, 56, 16), kBlue, 12, "right half of the jpeg");
}

TEST(Texture2DTest, RefusesWhatIsNotAWholePictureAndStaysAsItWas) {
  const auto good = testpictures::png(16, 16, kBlue);
  auto truncated = good;
  truncated.resize(good.size() / 2);
  auto jpegCut = testpictures::jpeg(64, 64, kRed, kBlue);
  jpegCut.resize(20);
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"empty", ""},
      {"text", "this is not a picture"},
      {"truncated png", truncated},
      {"png header claiming 70000 pixels", testpictures::pngHeaderOnly(70000, 200)},
      {"png header claiming 4096 x 4096 with no data", testpictures::pngHeaderOnly(4096, 4096)},
      {"jpeg cut before its frame header", jpegCut},
      {"bmp", std::string("BM\0\0\0\0\0\0\0\0\x36\0\0\0", 14)},
  };
  // Each case gets a fresh 3 x 2 texture, so damage done by one bad input cannot hide in the next.
  for (const auto& [what, bytes] : bad) {
    auto texture = Texture2D::Create(3, 2);
    const auto revision = texture->revision();
    EXPECT_FALSE(texture->LoadImage(bytes)) << what;
    EXPECT_EQ(texture->width(), 3) << what;
    EXPECT_EQ(texture->height(), 2) << what;
    EXPECT_EQ(texture->revision(), revision) << what;
  }
}

TEST(Texture2DTest, EncodesToPngThatDecodesToTheSamePixels) {
  auto texture = Texture2D::Create(1, 1);
  // A decoded JPEG gives less uniform pixels than a plain fill, which makes the round trip a
  // stricter comparison.
  ASSERT_TRUE(texture->LoadImage(testpictures::jpeg(50, 20, kRed, kBlue)));
  const std::optional<std::string> png = texture->EncodeToPNG();
  ASSERT_TRUE(png);
  // The signature, the header chunk's length and type, and the width and height take 24 bytes, so
  // a real file must be longer.
  ASSERT_GT(png->size(), 24u);
  EXPECT_EQ(png->substr(1, 3), "PNG");
  auto again = Texture2D::Create(1, 1);
  ASSERT_TRUE(again->LoadImage(*png));
  EXPECT_EQ(again->width(), 50);
  EXPECT_EQ(again->height(), 20);
  EXPECT_EQ(again->pixels(), texture->pixels()) << "PNG is lossless";
}

}  // namespace
