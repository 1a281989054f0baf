/*
 * Holds the registered scene builders, the current scene, the scene that survives loads and the
 * name of a requested load, all in one shared state. LoadScene only notes the name, which
 * takePendingLoad later hands out once and clears. The persistent scene is created when first
 * asked for.
 */
#include "platform/engine/SceneManager.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/base/Debug.h"
#include "platform/engine/Scene.h"

namespace engine {
namespace {

struct Scenes {
  std::map<std::string, SceneManager::Builder> builders;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::string pendingLoad;
};

Scenes& scenes() {
  static Scenes state;
  return state;
}

}  // namespace

void SceneManager::registerScene(const std::string& name, Builder builder) {
  scenes().builders[name] = std::move(builder);
}

bool SceneManager::hasScene(const std::string& name) { return scenes().builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
  if (!hasScene(name)) {
    Debug::LogError("Scene '" + name + "' is not registered");
    return;
  }
  // A second request made before the first is taken replaces it, so the last one wins.
  scenes().pendingLoad = name;
}

std::string SceneManager::activeSceneName() { return scenes().active ? scenes().active->name() : std::string(); }

Scene* SceneManager::activeScene() { return scenes().active.get(); }

Scene& SceneManager::persistentScene() {
  auto& persistent = scenes().persistent;
  if (!persistent) persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  return *persistent;
}

std::string SceneManager::takePendingLoad() { return std::exchange(scenes().pendingLoad, std::string()); }

// The pointer leads into the map and stays valid when other scenes are registered; registering the
// same name again changes the builder behind it.
const SceneManager::Builder* SceneManager::builder(const std::string& name) {
  auto it = scenes().builders.find(name);
  return it == scenes().builders.end() ? nullptr : &it->second;
}

void SceneManager::setActiveScene(std::unique_ptr<Scene> scene) { scenes().active = std::move(scene); }
std::unique_ptr<Scene> SceneManager::releaseActiveScene() { return std::move(scenes().active); }
void SceneManager::releasePersistentScene() { scenes().persistent.reset(); }

}  // namespace engine
