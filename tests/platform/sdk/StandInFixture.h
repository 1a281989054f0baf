#pragma once

#include <string>
#include <vector>

#include "platform/base/Outbox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/StandInAnswers.h"
#include "platform/shell/Driver.h"
#include "platform/ui/Input.h"
#include "tests/support/TestEnvironment.h"

/// A running empty scene for the SDK stand-ins, whose answers start at their defaults
/// with no latency (results come at the next frame).
class StandInFixture : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    engine::StandInAnswers::reset();
    engine::StandInAnswers::set("latency", "0");
    engine::SceneManager::registerScene("Game", [](engine::Scene& scene) { scene.createRoot("GameRoot"); });
    engine::Engine::start("Game");
    frames(1);
  }

  static void frames(int count = 1) {
    for (int i = 0; i < count; ++i) engine::Engine::frame(1.0 / 60.0);
  }
  /// The object at a path from a root ("TestBanner/Strip") or the active one of that name.
  static engine::GameObject* find(const std::string& name) { return engine::Driver::resolve(name); }
  /// A tap on the object `name` (as `find` finds it), delivered at the next frame.
  static void tap(const std::string& name) {
    engine::GameObject* target = find(name);
    ASSERT_NE(target, nullptr) << "nothing named " << name << " is shown";
    engine::Input::queueClick(*target);
    frames(1);
  }
  static bool shown(const std::string& name) {
    engine::GameObject* object = find(name);
    return object && object->activeInHierarchy() && !object->isDestroyRequested();
  }
  /// The outbox's actions in order, without their arguments.
  static std::vector<std::string> actions() {
    std::vector<std::string> names;
    for (const auto& entry : engine::Outbox::entries()) names.push_back(entry.action);
    return names;
  }
};
