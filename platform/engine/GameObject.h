#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Component;
class Scene;

/// A screen object: a name, a tag, its own active flag, a parent, ordered children, a
/// transform and components. It is active in the hierarchy only when it and all its
/// ancestors are. Objects are owned by their parent, or by their scene when at the root.
class GameObject : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  std::string tag;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  /// Shows or hides the object. Hiding calls the becoming-inactive steps below it and ends
  /// the timed sequences of its components and its descendants'.
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  Scene* scene() const;
  /// True once it belongs to a loaded scene (engine steps run only then).
  bool inWorld() const;
  std::size_t childCount() const { return children_.size(); }
  GameObject& child(std::size_t index) const { return *children_[index]; }
  std::size_t siblingIndex() const;

  /// Creates a child at the end of the children; `active` false creates it hidden.
  GameObject& addChild(std::string name, bool active = true);
  /// Adopts a detached object as the last child.
  GameObject& adoptChild(std::unique_ptr<GameObject> child);
  /// Moves this object under `newParent` (the scene root when null), keeping its world
  /// position when asked.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);

  /// The object at `path` below this one ("ImageBackground/ButtonOK"); inactive ones too.
  GameObject* FindChild(std::string_view path) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  /// The first component of kind T on this object or below, in hierarchy order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  void removeComponent(Component& component);

  /// Visits this object and its descendants depth first; `includeInactive` false skips
  /// hidden subtrees. The visitor may not change the hierarchy.
  void forEach(const std::function<void(GameObject&)>& visit, bool includeInactive = true);

  /// The first active object with this name in the loaded scenes, or null.
  static GameObject* Find(std::string_view name);
  /// Every active object with this tag in the loaded scenes.
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  /// Destroys the object at the end of the frame.
  static void Destroy(GameObject* object);
  /// Keeps the (root) object alive across scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  bool isDestroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  friend class Scene;

  void attachComponent(std::unique_ptr<Component> component);
  std::unique_ptr<GameObject> detach();

  std::string name_;
  Transform transform_{*this};
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  attachComponent(std::move(component));
  return added;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* wanted = dynamic_cast<T*>(component.get())) return wanted;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* own = GetComponent<T>()) return own;
  for (const auto& child : children_) {
    if (!includeInactive && !child->activeSelf()) continue;
    if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  auto* self = const_cast<GameObject*>(this);
  if (!includeInactive && !activeSelf()) return found;
  self->forEach(
      [&found](GameObject& object) {
        for (const auto& component : object.components()) {
          if (auto* wanted = dynamic_cast<T*>(component.get())) found.push_back(wanted);
        }
      },
      includeInactive);
  return found;
}

}  // namespace engine

#include "platform/engine/Component.h"
