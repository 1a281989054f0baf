/*
 * Runs the publisher dialogs against a local HTTP server. SetUp points the configuration at that
 * server and registers the screen under the name that start then asks the engine for, so it has to
 * run first. After that a test drives time itself, through frames, settle and click, and looks at
 * the scene by object path. What outlives a restart is in KeyValueStore, which stored and
 * storeEarlier read and fill directly.
 */
#include "tests/promotion/PromotionFixture.h"

#include <fstream>
#include <stdexcept>
#include <thread>

#include "core/Configuration.h"
#include "platform/device/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/WebTransfers.h"
#include "platform/shell/Driver.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "promotion/DialogNotification.h"
#include "scenes/DialogFrame.h"
#include "scenes/PromotionDialogs.h"
#include "scenes/SceneKit.h"

using namespace engine;

void PromotionTest::SetUp() {
  KraspTest::SetUp();
  const std::filesystem::path overlay = dataDir() / "publisher.conf";
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before Configuration::load reads it.
  std::ofstream(overlay) << "notification_url = " << server_.url("/notification") << "\n"
                         << "image_url = " << server_.url("/image?export=view&id=") << "\n"
                         << "more_games_url = " << server_.url("") << "\n";
  Configuration::load(overlay);
  // reply({}) gives "[]", an array without fields, as the default answer.
  serve(reply({}), 200);
  SceneManager::registerScene("Promotion", [](Scene& scene) {
    GameObject& canvas = scenekit::layer(scene, "Canvas");
    GameObject& holder = scenekit::dialogHolder(canvas);
    scenekit::notificationDialog(holder);
    scenekit::rateUsDialog(holder);
  });
  WebLimits limits;
  // A transfer is cut off after 1.5 s, well inside the 5 s that settle waits by default.
  limits.total = std::chrono::milliseconds(1500);
  WebTransfers::setLimits(limits);
}

void PromotionTest::start() {
  Engine::start("Promotion");
  frames(1);
}

void PromotionTest::restart() {
  Engine::shutdown();
  start();
}

void PromotionTest::frames(int count) {
  for (int i = 0; i < count; ++i) Engine::frame(1.0 / 60);
}

void PromotionTest::settle(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (WebTransfers::running() > 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the web transfers did not end";
    // Game time advances by a fixed 1/60 s a pass, while the deadline follows the real clock.
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One more frame lets the scene act on the transfer that ended last.
  frames(1);
}

void PromotionTest::serve(const std::string& body, int status) {
  server_.route("/notification", LocalHttpServer::Reply::whole(status, body, "application/json"));
}

std::string PromotionTest::reply(const std::vector<std::string>& fields) {
  std::string text = "[";
  // The comma goes before each field but the first, so a and b give ["a","b"]. Fields are not
  // escaped.
  for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? ",\"" : "\"") + fields[i] + "\"";
  return text + "]";
}

std::string PromotionTest::stored() { return KeyValueStore::GetString(DialogNotification::KEY_INFORMATION, ""); }

void PromotionTest::storeEarlier(const std::string& record) {
  KeyValueStore::SetString(DialogNotification::KEY_INFORMATION, record);
  KeyValueStore::SetInt(DialogNotification::KEY_FIRST_OPEN, 1);
}

GameObject& PromotionTest::object(const std::string& path) {
  // A missing object throws here, whereas shown() takes it as not shown.
  GameObject* found = Driver::resolve(path);
  if (!found) throw std::runtime_error("no object " + path);
  return *found;
}

bool PromotionTest::shown(const std::string& path) {
  GameObject* found = Driver::resolve(path);
  return found && found->activeInHierarchy();
}

std::string PromotionTest::text(const std::string& path) {
  GameObject& target = object(path);
  // The object's own Text comes before one among its children. Having neither reads the same as an
  // empty label.
  auto* label = target.GetComponent<Text>() ? target.GetComponent<Text>() : target.GetComponentInChildren<Text>(true);
  return label ? label->text : "";
}

void PromotionTest::click(const std::string& path) {
  GameObject& target = object(path);
  // A failed assertion returns from click alone, before anything is queued; the test goes on.
  ASSERT_TRUE(target.activeInHierarchy()) << path << " is hidden";
  Input::queueClick(target);
  frames(1);
}

std::vector<std::string> PromotionTest::notificationRequests() const {
  std::vector<std::string> found;
  for (const auto& target : server_.requests()) {
    // rfind from position 0 can match only at the start, so this is a prefix test and a query
    // string may follow.
    if (target.rfind("/notification", 0) == 0) found.push_back(target);
  }
  return found;
}
