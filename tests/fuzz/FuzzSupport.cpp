/*
 * Builds a temporary folder tree on first use, points the process's home variables and the game's
 * configuration into it, and removes it at a normal exit. setUp creates the tree through
 * sandbox(), and a static flag makes its later calls return at once. root and dataFolder hand out
 * the paths that filesOutside and emptyDataFolder then work on.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "questions/PackSettings.h"
#include "toolkit/Logs.h"

namespace fuzz {
namespace {

struct Sandbox {
  std::filesystem::path root;
  std::filesystem::path data;
  Sandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "krasp-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string's own buffer, so pattern holds the real
    // folder name afterwards.
    if (!mkdtemp(pattern.data())) {
      std::perror("krasp fuzz: cannot make a sandbox");
      std::abort();
    }
    root = pattern;
    data = root / "a" / "b" / "data";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(root / "home");
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "home").c_str(), 1);
  }
  // The settings store, made after the sandbox, is closed by its own destructor before this.
  ~Sandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

Sandbox& sandbox() {
  static Sandbox made;
  return made;
}

}  // namespace

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Application::Config config;
  config.dataDir = sandbox().data;
  config.assetsDir = KRASP_FUZZ_ASSETS;
  config.language = "en";
  config.headless = true;
  config.mute = true;
  config.seed = 20240611u;
  engine::Application::configure(config);
  engine::Debug::setEcho(false);
  Logs::isDebug = false;
  // The passphrase has 12 characters and the salt 16 hex digits, that is 8 bytes: the sizes
  // SettingsFileFuzz requires of parsed settings.
  PackSettings::use(PackSettings::make("Fuzz_Wiresxy", "0123456789abcdef"));
}

const std::filesystem::path& root() { return sandbox().root; }
const std::filesystem::path& dataFolder() { return sandbox().data; }

std::vector<std::string> filesOutside(const std::vector<std::string>& allowed) {
  std::vector<std::string> found;
  std::error_code error;
  const auto& data = dataFolder();
  for (auto it = std::filesystem::recursive_directory_iterator(root(), error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::filesystem::path& path = it->path();
    const std::string relative = path.lexically_relative(root()).string();
    if (relative == "a" || relative == "a/b" || relative == "a/b/data" || relative.rfind("home", 0) == 0) continue;
    // Only direct children of the data folder are matched by name: with EN.rar allowed,
    // a/b/data/EN.rar is skipped, but a/b/data/x and a/b/data/x/EN.rar are both reported.
    if (path.parent_path() == data) {
      bool ok = false;
      for (const auto& name : allowed) ok = ok || path.filename() == name;
      if (ok) continue;
    }
    found.push_back(relative);
  }
  return found;
}

void emptyDataFolder() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder(), error)) {
    std::filesystem::remove_all(entry.path(), error);
  }
}

void forgetRecords() {
  engine::Debug::clear();
  engine::Outbox::clear();
}

// Aborts instead of throwing, because targets call this inside try blocks that catch
// std::exception and would swallow a thrown failure.
void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "krasp fuzz: broken promise: %s\n", what);
  std::abort();
}

}  // namespace fuzz
