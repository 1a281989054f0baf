/*
 * Drives the texture cache through inserts, lookups and frame ends to pin down when an entry is
 * kept and when it goes. A lookup counts as a use and endFrame() moves the cache on by a frame, so
 * the order of the two decides each case. Ordinary entries go by idle frames, lasting ones by a
 * byte budget.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/PictureLoader.h"
#include "platform/render/TextureCache.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

class TextureCacheTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target_, nullptr);
    // The software renderer draws into target_, so textures can be made without a window. The
    // surface must outlive the renderer, which is why TearDown destroys the renderer first.
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    KraspTest::TearDown();
  }
  static SurfacePtr picture(int width, int height) {
    return {SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface};
  }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextureCacheTest, KeepsTexturesByKeyAndRemembersFailures) {
  TextureCache cache(renderer_);
  EXPECT_EQ(cache.find("a"), nullptr);
  SurfacePtr surface = picture(12, 7);
  const TextureCache::Entry* made = cache.insert("a", surface.get());
  ASSERT_NE(made->texture, nullptr);
  EXPECT_EQ(made->width, 12);
  EXPECT_EQ(made->height, 7);
  const TextureCache::Entry* found = cache.find("a");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->texture, made->texture);

  // A null surface still makes an entry. The two kinds of null stay apart: find() returns null for
  // an unknown key, and an entry with a null texture for a known failure.
  const TextureCache::Entry* failed = cache.insert("broken", nullptr);
  EXPECT_EQ(failed->texture, nullptr);
  ASSERT_NE(cache.find("broken"), nullptr) << "a failure is kept so that it is not retried every frame";

  SurfacePtr bigger = picture(20, 20);
  EXPECT_EQ(cache.insert("a", bigger.get())->width, 20) << "inserting again replaces the entry";
  EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextureCacheTest, EntriesUnusedForAWhileAreFreed) {
  TextureCache cache(renderer_);
  SurfacePtr surface = picture(4, 4);
  cache.insert("kept", surface.get());
  cache.insert("dropped", surface.get());
  cache.endFrame(100);
  cache.find("dropped");  // used in more than one frame
  // After these 50 frames the unused entry is still short of the limit of 100 idle frames; the 200
  // that follow take it well past.
  for (int frame = 0; frame < 50; ++frame) {
    cache.find("kept");
    cache.endFrame(100);
  }
  EXPECT_EQ(cache.size(), 2u) << "nothing is freed before it has been idle long enough";
  for (int frame = 0; frame < 200; ++frame) {
    cache.find("kept");
    cache.endFrame(100);
  }
  EXPECT_NE(cache.find("kept"), nullptr);
  EXPECT_EQ(cache.find("dropped"), nullptr);
  EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextureCacheTest, AnEntryUsedInASingleFrameGoesSoonAfter) {
  // A running clock's texts: one a frame, never shown again.
  TextureCache cache(renderer_);
  SurfacePtr surface = picture(4, 4);
  cache.insert("00:19:99", surface.get());
  cache.insert("Score", surface.get());
  for (int frame = 0; frame < 12; ++frame) {
    // Ending the frame before the lookup puts each use of "Score" in a new frame, while the clock
    // text is used just in the frame that inserted it.
    cache.endFrame(600);
    cache.find("Score");
  }
  EXPECT_EQ(cache.find("00:19:99"), nullptr) << "gone long before the idle limit";
  EXPECT_NE(cache.find("Score"), nullptr) << "what stays on the screen stays";
}

TEST_F(TextureCacheTest, LastingEntriesGoOnlyPastTheBudgetLeastRecentlyUsedFirst) {
  TextureCache cache(renderer_);
  SurfacePtr surface = picture(10, 10);  // 400 bytes
  // Room for two pictures of 400 bytes: a third brings the total to 1200, and dropping one brings
  // it back to 800.
  cache.setLastingBudget(1000);
  cache.insert("menu background", surface.get(), true);
  cache.insert("round background", surface.get(), true);
  for (int frame = 0; frame < 2000; ++frame) {
    if (frame % 10 == 0) cache.find("round background");
    cache.endFrame(100);
  }
  EXPECT_NE(cache.find("menu background"), nullptr) << "unused for long, but within the budget";
  // The lookup above renewed the menu background. Two frames on the round background is used
  // again, so the menu one is the older of the two when the third picture arrives.
  cache.endFrame(100);
  cache.endFrame(100);
  cache.find("round background");
  cache.insert("bomb", surface.get(), true);
  for (int frame = 0; frame < 8; ++frame) cache.endFrame(100);
  EXPECT_EQ(cache.size(), 2u) << "back within the budget";
  EXPECT_EQ(cache.find("menu background"), nullptr) << "used longest ago";
  EXPECT_NE(cache.find("bomb"), nullptr);
  EXPECT_NE(cache.find("round background"), nullptr);
}

}  // namespace
