/*
 * Keeps a process-wide map of builder functions and turns a name into a new object tree that the
 * scene owns. Instantiate runs the builder and hands the detached tree to the given parent, or to
 * the active scene as a root.
 */
#include "platform/engine/Templates.h"

#include <map>

#include "platform/base/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace engine {
namespace {

std::map<std::string, Templates::Builder>& templates() {
  static std::map<std::string, Templates::Builder> registered;
  return registered;
}

}  // namespace

void Templates::registerTemplate(const std::string& name, Builder builder) { templates()[name] = std::move(builder); }

bool Templates::hasTemplate(const std::string& name) { return templates().count(name) > 0; }

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
  auto it = templates().find(name);
  if (it == templates().end()) {
    Debug::LogError("Template '" + name + "' is not registered");
    return nullptr;
  }
  // A builder may return null, which passes through without a log entry. With neither parent nor
  // active scene, the finished tree is destroyed on return.
  std::unique_ptr<GameObject> copy = it->second();
  if (!copy) return nullptr;
  if (parent) return &parent->adoptChild(std::move(copy));
  Scene* scene = SceneManager::activeScene();
  return scene ? &scene->adoptRoot(std::move(copy)) : nullptr;
}

}  // namespace engine
