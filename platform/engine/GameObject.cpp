/*
 * Keeps the tree of screen objects and tells the engine when a change switches part of it on or
 * off. A parent's children_ or a scene's roots_ owns each placed object, while parent_ and scene_
 * only point back up. Just the root carries scene_, so scene() climbs to it, and a move has to
 * leave one of the two pointers set, not both. SetActive and SetParent measure activity before and
 * after the change and report only a difference. Destruction is passed to Engine as a request.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then components, so that nothing outlives what it points to.
  children_.clear();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* object = this; object; object = object->parent_) {
    if (!object->activeSelf_) return false;
  }
  return true;
}

Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

bool GameObject::inWorld() const {
  Scene* owner = scene();
  return owner && owner->isLoaded();
}

std::size_t GameObject::siblingIndex() const {
  if (parent_) {
    for (std::size_t i = 0; i < parent_->children_.size(); ++i) {
      if (parent_->children_[i].get() == this) return i;
    }
  }
  return scene_ ? scene_->indexOf(*this) : 0;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Read before the flag changes. Showing a child under a hidden parent gives false before and
  // false after, so the engine is not told.
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  if (!inWorld()) return;
  bool isActive = activeInHierarchy();
  if (wasActive && !isActive) Engine::onDeactivated(*this);
  if (!wasActive && isActive) Engine::onActivated(*this);
}

GameObject& GameObject::addChild(std::string name, bool active) {
  auto child = std::make_unique<GameObject>(std::move(name));
  // Set before adoption, so that a child created hidden is not activated on the way.
  child->activeSelf_ = active;
  return adoptChild(std::move(child));
}

GameObject& GameObject::adoptChild(std::unique_ptr<GameObject> child) {
  GameObject& adopted = *child;
  adopted.parent_ = this;
  adopted.scene_ = nullptr;
  children_.push_back(std::move(child));
  if (inWorld() && adopted.activeInHierarchy()) Engine::onActivated(adopted);
  return adopted;
}

std::unique_ptr<GameObject> GameObject::detach() {
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& held) { return held.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
  }
  return scene_ ? scene_->releaseRoot(*this) : nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ && (newParent || scene_)) return;
  for (GameObject* up = newParent; up; up = up->parent_) {
    if (up == this) return;  // never below itself
  }
  Vector3 world = transform_.position();
  Vector3 worldScale = transform_.lossyScale();
  bool wasActive = inWorld() && activeInHierarchy();
  Scene* home = scene();
  // Holding the ownership here keeps this object alive between its two places. Null comes back for
  // an object that nothing owns, and the move is then dropped.
  std::unique_ptr<GameObject> self = detach();
  if (!self) return;
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    Scene* target = home ? home : SceneManager::activeScene();
    if (!target) return;
    scene_ = target;
    target->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    Vector3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vector3{1, 1, 1};
    // World scale 2 under a parent scaled 4 gives local 0.5; a parent scale of 0 keeps the world
    // value rather than dividing by zero.
    auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.localScale = {ratio(worldScale.x, parentScale.x), ratio(worldScale.y, parentScale.y),
                             ratio(worldScale.z, parentScale.z)};
    transform_.setPosition(world);
  }
  bool isActive = inWorld() && activeInHierarchy();
  if (wasActive && !isActive) Engine::onDeactivated(*this);
  if (!wasActive && isActive) Engine::onActivated(*this);
}

// Takes one name per turn: "ImageBackground/ButtonOK" finds ImageBackground, leaves "ButtonOK" as
// the path, then searches below the object found. Empty parts are skipped, and a path without
// names gives null. Among children of equal name only the first is entered, with no return to the
// others.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<GameObject*>(current);
}

void GameObject::attachComponent(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  // In a hidden object or an unloaded scene the component is only stored here, without being
  // awakened.
  if (inWorld() && activeInHierarchy()) Engine::awaken(attached);
}

void GameObject::removeComponent(Component& component) { Engine::requestDestroy(component); }

void GameObject::forEach(const std::function<void(GameObject&)>& visit, bool includeInactive) {
  // Tests the object's own flag only. Find starts at the roots, so by skipping hidden subtrees it
  // meets just the objects active in the hierarchy.
  if (!includeInactive && !activeSelf_) return;
  visit(*this);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEach(visit, includeInactive);
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  Engine::forEachLoadedRoot([&](GameObject& root) {
    if (found) return;
    root.forEach(
        [&](GameObject& object) {
          if (!found && object.name_ == name) found = &object;
        },
        false);
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  Engine::forEachLoadedRoot([&](GameObject& root) {
    root.forEach(
        [&](GameObject& object) {
          if (object.tag == tag) found.push_back(&object);
        },
        false);
  });
  return found;
}

void GameObject::Destroy(GameObject* object) {
  if (object) Engine::requestDestroy(*object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  Scene& persistent = SceneManager::persistentScene();
  if (root->scene_ == &persistent || !root->scene_) return;
  // releaseRoot clears scene_, so the new scene is set after it. The whole tree moves with its
  // root, and the engine is not told of the change.
  std::unique_ptr<GameObject> held = root->scene_->releaseRoot(*root);
  root->scene_ = &persistent;
  persistent.roots_.push_back(std::move(held));
}

}  // namespace engine
