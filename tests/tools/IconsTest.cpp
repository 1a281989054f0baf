/*
 * Runs the built icon maker and the install step as separate processes and inspects the files they
 * leave behind. Pictures are loaded into plain RGBA bytes, so tests can probe single pixels or
 * compare whole images. InstallTest installs the build into a prefix before each of its tests, and
 * the last test starts the installed game from there with scripted commands. The binaries, build
 * icons and source picture must already exist under the paths set at compile time.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kIconMaker = KRASP_BINARY_DIR "/tools/krasp-icons/krasp-icons";
constexpr const char* kLauncherSvg = KRASP_SOURCE_DIR "/assets/pictures/ic_launcher.svg";
const std::vector<int> kInstalledSizes{16, 24, 32, 48, 64, 128, 256, 512};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// A picture as RGBA bytes, whatever format it was read in.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // The coordinates are not checked, so callers make sure of the size first. In a picture 40 wide,
  // pixel (20, 20) has its alpha at (20 * 40 + 20) * 4 + 3 = 3283.
  int alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

// Only reads the surface; the caller still owns it. A null surface or a failed conversion gives an
// empty picture instead of an error.
Pixels pixelsOf(SDL_Surface* surface) {
  Pixels pixels;
  if (!surface) return pixels;
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) return pixels;
  pixels.width = rgba->w;
  pixels.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad rows, so each one starts at a multiple of pitch, and only width * 4 bytes of it
    // are copied. Copying the buffer in one go could bring padding into the comparison.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    pixels.rgba.insert(pixels.rgba.end(), row, row + static_cast<std::ptrdiff_t>(rgba->w) * 4);
  }
  return pixels;
}

// A missing or broken file comes back as an empty picture, which the callers' size checks then
// report.
Pixels loadPng(const fs::path& file) {
  SurfacePtr surface(IMG_Load(file.c_str()), SDL_FreeSurface);
  return pixelsOf(surface.get());
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs a shell command and gives its exit code (-1 when it did not end normally).
int run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep spaces and shell characters in a path literal. The path itself must not
// contain a single quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

int makeIcons(const std::string& arguments) { return run(std::string(kIconMaker) + " " + arguments + " 2>/dev/null"); }

/// The launcher-icon checks every icon must pass: square at its size, transparent rounded
/// corners (wholly outside the tile's rounding from 16 pixels up), an opaque middle.
void expectLauncherIcon(const Pixels& icon, int size, const std::string& what) {
  // The size checks are fatal because the pixel reads below would run past the end of an empty or
  // smaller picture. They leave only this function; the calling test goes on.
  ASSERT_EQ(icon.width, size) << what;
  ASSERT_EQ(icon.height, size) << what;
  const int last = size - 1;
  for (auto [x, y] : {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}}) {
    EXPECT_EQ(icon.alpha(x, y), 0) << what << ": corner " << x << "," << y << " is not transparent";
  }
  EXPECT_EQ(icon.alpha(size / 2, size / 2), 255) << what << ": the middle is not opaque";
  EXPECT_EQ(icon.alpha(size / 2, 0), 255) << what << ": the tile does not reach the top edge";
}

/// Installs the build tree into a fresh prefix, as a packager would. Everything is in the
/// default component; naming it keeps the build tree's own install_manifest.txt untouched.
class InstallTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    prefix_ = dataDir() / "prefix";
    const std::string install = "cmake --install " + quoted(KRASP_BINARY_DIR) + " --component Unspecified --prefix ";
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test inspects a
    // half-finished install.
    ASSERT_EQ(run(install + quoted(prefix_) + " >/dev/null"), 0) << "cmake --install failed";
  }
  const fs::path& prefix() const { return prefix_; }

 private:
  fs::path prefix_;
};

}  // namespace

TEST_F(KraspTest, BuildMakesASharpLauncherIconForEveryInstalledSize) {
  const fs::path icons = fs::path(KRASP_BINARY_DIR) / "icons";
  for (int size : kInstalledSizes) {
    const std::string what = "ic_launcher-" + std::to_string(size) + ".png";
    Pixels icon = loadPng(icons / what);
    expectLauncherIcon(icon, size, what);
    // Rasterised straight at its size, not scaled from another one.
    SDL_RWops* source = SDL_RWFromFile(kLauncherSvg, "rb");
    ASSERT_NE(source, nullptr);
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed separately. It is opened anew
    // for each size because loading moves the read position.
    SurfacePtr direct(IMG_LoadSizedSVG_RW(source, size, size), SDL_FreeSurface);
    SDL_RWclose(source);
    // The vectors are compared inside EXPECT_TRUE so that a mismatch prints the file name and not
    // up to a million bytes, which is 512 * 512 * 4.
    EXPECT_TRUE(icon.rgba == pixelsOf(direct.get()).rgba) << what << " differs from the picture drawn at its size";
  }
}

TEST_F(KraspTest, IconMakerWritesTheSizesAskedForIntoANewFolder) {
  // Neither new nor icons exists yet, so the tool has to create both levels.
  const fs::path out = dataDir() / "new" / "icons";
  ASSERT_EQ(makeIcons(quoted(kLauncherSvg) + " " + quoted(out) + " 20 100 1000"), 0);
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(out)) written.push_back(entry.path().filename().string());
  // Directory order is unspecified. Sorting as text puts 100 before 1000 and both before 20, and
  // comparing the whole list also shows that no other file was written.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"ic_launcher-100.png", "ic_launcher-1000.png", "ic_launcher-20.png"}));
  for (int size : {20, 100, 1000}) {
    expectLauncherIcon(loadPng(out / ("ic_launcher-" + std::to_string(size) + ".png")), size, std::to_string(size));
  }
}

// A 200 by 100 picture fitted into 40 is scaled by 0.2 to 40 by 20. That leaves 20 rows, 10 above
// and 10 below, so the picture covers rows 10 to 29.
TEST_F(KraspTest, IconMakerCentresAWidePictureOnATransparentSquare) {
  const fs::path svg = dataDir() / "wide.svg";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the tool reads it.
  std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
                     << R"(<rect width="200" height="100" fill="#c03020"/></svg>)";
  ASSERT_EQ(makeIcons(quoted(svg) + " " + quoted(dataDir()) + " 40"), 0);
  Pixels icon = loadPng(dataDir() / "ic_launcher-40.png");
  ASSERT_EQ(icon.width, 40);
  ASSERT_EQ(icon.height, 40);
  for (int x : {0, 20, 39}) {
    EXPECT_EQ(icon.alpha(x, 0), 0) << "above the picture at x " << x;
    EXPECT_EQ(icon.alpha(x, 9), 0) << "just above the picture at x " << x;
    EXPECT_EQ(icon.alpha(x, 10), 255) << "the picture's top row at x " << x;
    EXPECT_EQ(icon.alpha(x, 29), 255) << "the picture's bottom row at x " << x;
    EXPECT_EQ(icon.alpha(x, 30), 0) << "just below the picture at x " << x;
  }
  // The centre pixel must keep the fill colour exactly, with red, green and blue in that order.
  const std::uint8_t* red = &icon.rgba[(20 * 40 + 20) * 4];
  EXPECT_EQ(red[0], 0xc0);
  EXPECT_EQ(red[1], 0x30);
  EXPECT_EQ(red[2], 0x20);
}

// Exit code 2 stands for bad arguments and 1 for a picture that cannot be read.
TEST_F(KraspTest, IconMakerRefusesBadArgumentsAndUnreadablePictures) {
  const fs::path garbage = dataDir() / "garbage.svg";
  std::ofstream(garbage) << "this is not a picture";
  struct Case {
    std::string arguments;
    int exitCode;
  };
  const fs::path out = dataDir() / "out";
  const std::string svg = quoted(kLauncherSvg), dir = quoted(out);
  const std::vector<Case> cases{
      {"", 2},
      {svg + " " + dir, 2},             // no size
      {svg + " " + dir + " 0", 2},      // too small
      {svg + " " + dir + " 4097", 2},   // too large
      {svg + " " + dir + " 32 -5", 2},  // one bad size spoils them all
      {svg + " " + dir + " 12px", 2},   // not a number
      {quoted(dataDir() / "missing.svg") + " " + dir + " 16", 1},
      {quoted(garbage) + " " + dir + " 16", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(makeIcons(c.arguments), c.exitCode) << "krasp-icons " << c.arguments;
    EXPECT_FALSE(fs::exists(out / "ic_launcher-16.png")) << "krasp-icons " << c.arguments;
    // In the "32 -5" case the first size is valid, so this holds only if all sizes are checked
    // before any file is written.
    EXPECT_FALSE(fs::exists(out / "ic_launcher-32.png")) << "krasp-icons " << c.arguments;
  }
}

TEST_F(InstallTest, InstallPutsTheIconsInTheHicolorTheme) {
  const fs::path theme = prefix() / "share" / "icons" / "hicolor";
  for (int size : kInstalledSizes) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    expectLauncherIcon(loadPng(theme / dir / "apps" / "krasp.png"), size, dir);
  }
  EXPECT_EQ(readText(theme / "scalable" / "apps" / "krasp.svg"), readText(kLauncherSvg));
  const std::string desktop = readText(prefix() / "share" / "applications" / "krasp.desktop");
  // The newlines on both sides make this match a whole line, so a longer value or a key that
  // merely ends in Icon would not pass.
  EXPECT_NE(desktop.find("\nIcon=krasp\n"), std::string::npos) << "the launcher names the installed icon";
  EXPECT_NE(desktop.find("\nExec=krasp\n"), std::string::npos);
}

TEST_F(InstallTest, InstalledGameRunsFromItsPrefixWithTheInstalledAssets) {
  ASSERT_TRUE(fs::is_regular_file(prefix() / "bin" / "krasp"));
  ASSERT_TRUE(fs::is_directory(prefix() / "share" / "krasp" / "assets" / "fonts"));
  // Mark the installed copy of the strings, so that the answer shows which assets were read.
  const fs::path strings = prefix() / "share" / "krasp" / "assets" / "string.tsv";
  std::string table = readText(strings);
  const std::string subtitle = "Cut the three wrong wires. Leave the right one!";
  const auto at = table.find(subtitle);
  // Without this stop a changed subtitle would pass npos to replace, which throws
  // std::out_of_range.
  ASSERT_NE(at, std::string::npos);
  table.replace(at, subtitle.size(), "Installed subtitle");
  std::ofstream(strings, std::ios::binary | std::ios::trunc) << table;

  const fs::path commands = dataDir() / "commands.txt", answers = dataDir() / "answers.txt";
  std::ofstream(commands) << "scene\ntext TextSubtitle\nquit\n";
  // Unsetting KRASP_ASSETS keeps a value from the surrounding environment out of the game, which
  // then has to find its assets by itself. Its data goes into the test's own folder.
  const std::string command = "env -u KRASP_ASSETS " + quoted(prefix() / "bin" / "krasp") +
                              " --headless --drive --lang en --data-dir " + quoted(dataDir() / "game") + " < " +
                              quoted(commands) + " > " + quoted(answers) + " 2>/dev/null";
  ASSERT_EQ(run(command), 0);
  std::istringstream lines(readText(answers));
  std::string line;
  std::vector<std::string> got;
  while (std::getline(lines, line)) got.push_back(line);
  // One answer line for each command, in order: the scene name, the marked subtitle and the reply
  // to quit.
  EXPECT_EQ(got, (std::vector<std::string>{"MainScene", "Installed subtitle", "ok"}));
}
