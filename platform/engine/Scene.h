#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A loaded scene: its name and its root objects, in order.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Engine steps run for its objects only once it is loaded.
  bool isLoaded() const { return loaded_; }

  GameObject& createRoot(std::string name, bool active = true);
  GameObject& adoptRoot(std::unique_ptr<GameObject> root);
  std::unique_ptr<GameObject> releaseRoot(GameObject& root);
  std::size_t rootCount() const { return roots_.size(); }
  GameObject& root(std::size_t index) const { return *roots_[index]; }
  std::size_t indexOf(const GameObject& root) const;

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
