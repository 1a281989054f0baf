/*
 * Lists the built game's linked libraries with ldd to show that SDL_mixer is absent at start, then
 * loads it on request.
 */
#include "platform/media/Mixer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Shell.h"

namespace {

TEST(MixerTest, TheGameStartsWithoutSdlMixerAndLoadsItWhenAsked) {
  // Its codecs' libraries would cost every start before the first frame.
  const shell::Result linked = shell::run("ldd " + shell::quoted(KRASP_BINARY_DIR "/krasp"));
  ASSERT_EQ(linked.status, 0);
  // Finding SDL first shows that the listing is a real one, so a missing name means something.
  EXPECT_NE(linked.output.find("libSDL2-2.0.so"), std::string::npos) << "the game links SDL itself";
  EXPECT_EQ(linked.output.find("libSDL2_mixer"), std::string::npos) << linked.output;

  ASSERT_TRUE(engine::Mixer::load()) << SDL_GetError();
  EXPECT_TRUE(engine::Mixer::isLoaded());
  EXPECT_TRUE(engine::Mixer::load()) << "loaded once, then kept";
}

}  // namespace
