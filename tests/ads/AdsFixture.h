#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ads/Admob.h"
#include "ads/AdmobSmall.h"
#include "ads/FullBanner.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/StandInAnswers.h"
#include "platform/shell/Driver.h"
#include "platform/ui/Input.h"
#include "tests/support/TestEnvironment.h"
#include "toolkit/Logs.h"

/// The ad components on the SDK stand-ins: a simulated phone platform (Android unless a
/// test picks another), answers at their defaults with no latency, the wall clock held at
/// a known moment, the debug switch off, and scenes a test builds from the components it
/// needs.
class AdsFixture : public KraspTest {
 public:
  using Builder = std::function<void(engine::Scene&)>;

 protected:
  static inline const engine::WallClock::TimePoint kStart = *engine::WallClock::parse("2027-01-01T12:00:00Z");

  void SetUp() override {
    KraspTest::SetUp();
    engine::StandInAnswers::reset();
    engine::StandInAnswers::set("latency", "0");
    engine::WallClock::hold(kStart);
    Logs::isDebug = false;
    usePlatform(engine::RuntimePlatform::Android);
  }

  static void usePlatform(engine::RuntimePlatform platform) {
    engine::Application::Config config = engine::Application::config();
    config.platform = platform;
    engine::Application::configure(config);
  }
  static void allowAds() { Admob::setIsConsentForm(1); }

  /// Registers scene `name` built by `build` and starts it, or loads it when a scene runs.
  static void open(const std::string& name, Builder build) {
    engine::SceneManager::registerScene(name, std::move(build));
    if (engine::SceneManager::activeScene()) {
      engine::SceneManager::LoadScene(name);
    } else {
      engine::Engine::start(name);
    }
    frames(1);
  }
  static void frames(int count = 1) {
    for (int i = 0; i < count; ++i) engine::Engine::frame(1.0 / 60.0);
  }
  static void advanceClock(int seconds) { engine::WallClock::advance(std::chrono::seconds(seconds)); }

  static engine::GameObject* find(const std::string& name) { return engine::Driver::resolve(name); }
  static bool shown(const std::string& name) {
    engine::GameObject* object = find(name);
    return object && object->activeInHierarchy() && !object->isDestroyRequested();
  }
  static void tap(const std::string& name) {
    engine::GameObject* target = find(name);
    ASSERT_NE(target, nullptr) << "nothing named " << name;
    engine::Input::queueClick(*target);
    frames(1);
  }
  static std::size_t count(const std::string& action) { return engine::Outbox::find(action).size(); }
  /// Whether the developer log has a line with exactly `text`.
  static bool logged(const std::string& text);
};

/// A scene root carrying a `FullBanner`.
inline void addFullBanner(engine::Scene& scene) { scene.createRoot("FullBanner").AddComponent<FullBanner>(); }
