/*
 * Saves a small surface as PNG in memory and loads it back through the image library, then checks
 * that a file that is no picture gives no surface and an error text.
 */
#include "platform/engine/ImageLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

TEST(ImageLibraryTest, EncodesAndDecodesThroughTheLoadedLibrary) {
  SurfacePtr square(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  ASSERT_TRUE(square);
  SDL_FillRect(square.get(), nullptr, SDL_MapRGBA(square->format, 200, 40, 10, 255));
  char buffer[4096];
  SDL_RWops* out = SDL_RWFromMem(buffer, sizeof buffer);
  // The last argument 0 leaves the stream open, so its position can be read afterwards as the size
  // of the PNG.
  ASSERT_EQ(engine::ImageLibrary::SavePNG_RW(square.get(), out, 0), 0) << SDL_GetError();
  const Sint64 size = SDL_RWtell(out);
  SDL_RWclose(out);
  // The PNG signature alone takes 8 bytes, so a real picture must be longer.
  ASSERT_GT(size, 8);
  // Here the 1 hands the stream over to the loader, which closes it.
  SurfacePtr back(engine::ImageLibrary::LoadTyped_RW(SDL_RWFromConstMem(buffer, static_cast<int>(size)), 1, "PNG"),
                  SDL_FreeSurface);
  ASSERT_TRUE(back) << SDL_GetError();
  EXPECT_EQ(back->w, 3);
  EXPECT_EQ(back->h, 2);
}

TEST(ImageLibraryTest, AFileThatIsNoPictureFailsWithTheReasonSet) {
  // Clears any older error, so the text checked below must come from this load.
  SDL_ClearError();
  SurfacePtr none(engine::ImageLibrary::Load("/proc/self/status"), SDL_FreeSurface);
  EXPECT_FALSE(none);
  EXPECT_STRNE(SDL_GetError(), "");
}

}  // namespace
