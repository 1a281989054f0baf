/*
 * Keeps a scene's ordered list of root objects and owns them through it. createRoot builds an
 * object and passes it to adoptRoot, which ties it to the scene and, once the scene is loaded, has
 * the engine activate it. releaseRoot cuts that tie and hands the ownership to the caller.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::createRoot(std::string name, bool active) {
  auto object = std::make_unique<GameObject>(std::move(name));
  object->activeSelf_ = active;
  return adoptRoot(std::move(object));
}

GameObject& Scene::adoptRoot(std::unique_ptr<GameObject> root) {
  GameObject& adopted = *root;
  adopted.parent_ = nullptr;
  adopted.scene_ = this;
  roots_.push_back(std::move(root));
  if (loaded_ && adopted.activeInHierarchy()) Engine::onActivated(adopted);
  return adopted;
}

std::unique_ptr<GameObject> Scene::releaseRoot(GameObject& root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&root](const auto& held) { return held.get() == &root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> released = std::move(*it);
  roots_.erase(it);
  released->scene_ = nullptr;
  return released;
}

std::size_t Scene::indexOf(const GameObject& root) const {
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i].get() == &root) return i;
  }
  // One past the last index means that the object is not a root here.
  return roots_.size();
}

}  // namespace engine
