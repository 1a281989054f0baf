#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/Application.h"
#include "platform/device/PackageFile.h"
#include "tests/support/TestEnvironment.h"

using engine::PackageFile;
using namespace std::string_literals;

namespace {

// The s suffix keeps the literal's full length; built from a plain character pointer, the string
// would end at the embedded zero and the test would miss a truncated read.
const std::string kBinary = "PK\x03\x04zip\0bytes\xff"s;

class PackageFileTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    assets_ = dataDir() / "pkg" / "assets";
    std::filesystem::create_directories(assets_ / "sub");
    write(assets_ / "EN.zip", kBinary);
    write(assets_ / "sub" / "inner.txt", "inner");
    write(dataDir() / "outside.txt", "outside");
    // Changes one field of the current configuration and hands it back, so the values set by
    // KraspTest stay in force.
    auto config = engine::Application::config();
    config.assetsDir = assets_;
    engine::Application::configure(config);
  }
  static void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  std::filesystem::path assets_;
};

TEST_F(PackageFileTest, TheAndroidLocationResolvesToTheAssetsFolder) {
  const std::string location = PackageFile::assetLocation("EN.zip");
  EXPECT_EQ(location, "jar:file://" + PackageFile::packagePath() + "!/assets/EN.zip");
  const auto read = PackageFile::read(location);
  ASSERT_TRUE(read.bytes) << read.error;
  EXPECT_EQ(*read.bytes, kBinary) << "binary bytes come back whole";
  // Any package path: only the asset name counts on the desktop.
  const auto other = PackageFile::read("jar:file:///data/app/com.orvel.krasp/base.apk!/assets/EN.zip");
  ASSERT_TRUE(other.bytes) << other.error;
  EXPECT_EQ(*other.bytes, kBinary);
}

TEST_F(PackageFileTest, PlainPathsAreReadAsTheyAre) {
  const auto read = PackageFile::read((dataDir() / "outside.txt").string());
  ASSERT_TRUE(read.bytes) << read.error;
  EXPECT_EQ(*read.bytes, "outside");
}

TEST_F(PackageFileTest, BadNamesAndMissingFilesGiveAnErrorText) {
  const std::string prefix = "jar:file://" + PackageFile::packagePath() + "!/assets/";
  // sub/inner.txt does exist, so its refusal shows that a location may name just a file directly
  // in the assets folder. The last entry is a folder, which must also give an error.
  for (const std::string& location :
       {prefix + "../outside.txt", prefix + "sub/inner.txt", prefix + "..", prefix + "", prefix + "FR.zip",
        prefix + "sub\\inner.txt", std::string("jar:file:///no/assets/mark/EN.zip"),
        (dataDir() / "missing.txt").string(), assets_.string()}) {
    SCOPED_TRACE(location);
    const auto read = PackageFile::read(location);
    EXPECT_FALSE(read.bytes);
    EXPECT_FALSE(read.error.empty());
  }
}

}  // namespace
