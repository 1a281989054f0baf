/*
 * Checks how the choice between software and accelerated rendering is named, remembered in a file
 * and held valid. A decision is written together with a line describing the conditions it was
 * taken under, and is given back only when that whole line matches; otherwise the caller gets
 * nothing and has to decide again. The last test looks for graphics devices in a folder made up
 * for it.
 */
#include "platform/render/RendererChoice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Debug.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;
using Kind = RendererChoice::Kind;

namespace {

const std::string kHere = "video x11; display :5 screen; devices dri/renderD128; SDL 2.26.5";
// Differs from the line above only in the video driver and display, so the device and SDL parts
// alone must not be enough for a match.
const std::string kOtherDriver = "video wayland; display wayland-0 screen; devices dri/renderD128; SDL 2.26.5";

class RendererChoiceTest : public KraspTest {
 protected:
  std::filesystem::path file() const { return dataDir() / "renderer"; }
};

TEST_F(RendererChoiceTest, NamesTheKindsAsTheCommandLineDoes) {
  for (Kind kind : {Kind::Software, Kind::Accelerated}) {
    // Writing and reading a name must agree, because the remembered file holds the kind as text.
    EXPECT_EQ(RendererChoice::parse(RendererChoice::name(kind)), kind) << RendererChoice::name(kind);
  }
  for (const char* wrong : {"", "Software", "gl", "soft"}) EXPECT_FALSE(RendererChoice::parse(wrong)) << wrong;
}

TEST_F(RendererChoiceTest, ADecisionHoldsOnlyForTheConditionsItWasTakenUnder) {
  EXPECT_FALSE(RendererChoice::remembered(file(), kHere)) << "nothing decided yet";
  ASSERT_TRUE(RendererChoice::remember(file(), kHere, Kind::Software));
  EXPECT_EQ(RendererChoice::remembered(file(), kHere), Kind::Software);
  EXPECT_FALSE(RendererChoice::remembered(file(), kOtherDriver)) << "another driver is decided again";

  ASSERT_TRUE(RendererChoice::remember(file(), kOtherDriver, Kind::Accelerated));
  EXPECT_EQ(RendererChoice::remembered(file(), kOtherDriver), Kind::Accelerated);
  EXPECT_FALSE(RendererChoice::remembered(file(), kHere)) << "one decision is kept, the latest";
}

TEST_F(RendererChoiceTest, AnUnreadableDecisionIsTakenAgain) {
  // A usable file has the kind on its first line and the full conditions on the second. The last
  // case cuts the conditions to "video x11; display :", so a match on the beginning alone would
  // wrongly be accepted.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"kind only", "software\n"},
      {"unknown kind", "fast\n" + kHere + "\n"},
      {"conditions cut short", "software\n" + kHere.substr(0, 20) + "\n"},
  };
  for (const auto& [name, content] : cases) {
    std::ofstream(file(), std::ios::trunc) << content;
    EXPECT_FALSE(RendererChoice::remembered(file(), kHere)) << name;
  }
}

TEST_F(RendererChoiceTest, AFolderThatCannotHoldTheFileCostsOnlyAWarning) {
  const auto blocked = dataDir() / "not-a-folder";
  std::ofstream(blocked) << "a file where the cache folder would be";
  // The parent of this path is a regular file, so the write must fail and say so by its result.
  EXPECT_FALSE(RendererChoice::remember(blocked / "renderer", kHere, Kind::Software));
  bool warned = false;
  for (const Debug::Entry& entry : Debug::entries()) {
    // Comparing with 0 asks for the message to begin with these words.
    warned |= entry.severity == LogSeverity::Warning && entry.text.find("Cannot remember the renderer") == 0;
  }
  EXPECT_TRUE(warned);
  EXPECT_FALSE(RendererChoice::remembered(blocked / "renderer", kHere));
}

TEST_F(RendererChoiceTest, GraphicsDevicesAreRenderNodesOrNvidiasDevice) {
  const auto dev = dataDir() / "dev";
  std::filesystem::create_directories(dev / "dri");
  RendererChoice::setDeviceFolder(dev);
  std::ofstream(dev / "dri" / "card0") << "";
  EXPECT_FALSE(RendererChoice::hasGraphicsDevice()) << "a display card alone draws nothing for GL";
  std::ofstream(dev / "dri" / "renderD128") << "";
  EXPECT_TRUE(RendererChoice::hasGraphicsDevice());
  // The render node has to go first, or it would hide whether nvidia0 counts by itself.
  std::filesystem::remove(dev / "dri" / "renderD128");
  std::ofstream(dev / "nvidia0") << "";
  EXPECT_TRUE(RendererChoice::hasGraphicsDevice());
  // The device folder is static and outlives the test, so it is set back for whatever runs next.
  RendererChoice::setDeviceFolder("/dev");
}

}  // namespace
