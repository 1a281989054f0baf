#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/Configuration.h"
#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Input.h"

void KraspTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "krasp-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  ASSERT_NE(made, nullptr) << "cannot create a temporary folder";
  dataDir_ = made;
  // Speech and sound libraries keep their own folders under these, and the game its cache;
  // keep them here.
  std::filesystem::create_directories(dataDir_ / "home");
  std::filesystem::create_directories(dataDir_ / "runtime");
  setenv("HOME", (dataDir_ / "home").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (dataDir_ / "runtime").c_str(), 1);
  setenv("XDG_CACHE_HOME", (dataDir_ / "home" / ".cache").c_str(), 1);

  engine::Application::Config config;
  config.dataDir = dataDir_ / "data";
  config.cacheDir = dataDir_ / "cache";
  config.assetsDir = KRASP_TEST_ASSETS;
  config.language = "en";
  config.headless = true;
  engine::Application::configure(config);
  engine::KeyValueStore::close();
  engine::Screen::reset();
  engine::Time::reset();
  engine::Input::reset();
  engine::Debug::clear();
  engine::Debug::setEcho(std::getenv("KRASP_TEST_LOG") != nullptr);
  engine::Outbox::clear();
  // Tests reach only servers they start themselves: the publisher's packaged addresses are
  // blanked, so a scene that fetches gets a failed request and no socket is opened.
  const std::filesystem::path offline = dataDir_ / "offline.conf";
  std::ofstream(offline) << "notification_url =\nimage_url =\nmore_games_url =\n";
  Configuration::load(offline);
}

void KraspTest::TearDown() {
  engine::Engine::shutdown();
  engine::KeyValueStore::close();
  std::error_code error;
  std::filesystem::remove_all(dataDir_, error);
}
